#pragma once
// The states of a grade row of the vanity list: the grade shown now, an owned one that can be
// shown instead, one further than the next, and the next one, for sale.

#include <cstdint>

enum class VanityItemUpgradePanelType : std::int32_t { Current = 1, Previous = 2, Future = 3, Upgrade = 4 };
