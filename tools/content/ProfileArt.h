#pragma once
// The art and texts of the player's corner (the profile and settings popups, the avatar editor,
// the rate-us and feedback forms, the rewarded-video popup), in the flat style of the interface
// atlas: rounded shapes, a darker outline, a soft highlight. The sprites join the packaged atlas.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tools/content/Raster.h"

namespace content {

struct ProfileSprite {
    std::string name;
    int w, h;
    std::function<void(cairo_t*, double w, double h)> paint;
    std::array<int, 4> border{0, 0, 0, 0};
};

std::vector<ProfileSprite> ProfileSprites();
// Key, English, Russian.
const std::vector<std::array<const char*, 3>>& ProfileTexts();

}  // namespace content
