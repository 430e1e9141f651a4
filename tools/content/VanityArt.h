#pragma once
// What the estate's screens need beyond the vanity drawings: the texts of the vanity popups and
// the main screen's estate button, and the icons of the estate and quests buttons (drawn into the
// ui_icons atlas).

#include <cairo/cairo.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace content {

// Key, English, Russian.
const std::vector<std::array<const char*, 3>>& VanityTexts();

using VanityIconPainter = std::function<void(cairo_t*, double w, double h)>;
// Name and painter of each icon, drawn at 96 x 96.
const std::vector<std::pair<std::string, VanityIconPainter>>& VanityIcons();

}  // namespace content
