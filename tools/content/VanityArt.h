#pragma once
// What the estate's screens need beyond the vanity drawings: the texts of the vanity popups and
// the main screen's estate button, and the icons of the estate and quests buttons (drawn into the
// ui_icons atlas).

#include <cairo/cairo.h>

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace content {

// Key, English, Russian.
const std::vector<std::array<const char*, 3>>& VanityTexts();

using VanityIconPainter = std::function<void(cairo_t*, double w, double h)>;
// Name and painter of each icon, drawn at 96 x 96.
const std::vector<std::pair<std::string, VanityIconPainter>>& VanityIcons();

// The upgrade's drawings (ui_vanity atlas): the builders' repair kit (a scaffold, a hammer, a
// traffic cone, a hard hat) and the sparkle its particles fly.
struct VanityUpgradeSprite {
    std::string name;
    int w, h;
    VanityIconPainter paint;
};
const std::vector<VanityUpgradeSprite>& VanityUpgradeSprites();

// The estate's animations (engine/anim format, main bundle): "repair_kit_animation" with the clips
// in_, idle_ and out_ of each kit size (small, medium, big), keyed on the parts Scaffold, Hammer,
// Cone and Helmet in a kit of REPAIR_KIT_SIZE units standing on the object's base line; and
// "pet_animation" with "idle" (sitting still) and "action" (a hop), keyed on the pet's Body (its
// pivot at its feet).
constexpr double REPAIR_KIT_SIZE = 300;
std::vector<std::pair<std::string, nlohmann::json>> BuildVanityAnimations();

}  // namespace content
