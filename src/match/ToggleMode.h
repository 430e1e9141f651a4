#pragma once
// How a window toggle shows its panel: by a fill (MASK) or by scaling it (SCALE).

enum class ToggleMode { MASK = 0, SCALE = 1 };
