#pragma once
// The art and texts of the progression screens and the shop: the league ladder's badges (one per
// rung) and rung cards, the leaderboard's rows (the player's own row apart) and the medals of the
// first three places, the league screen's backdrop, the league-change popup's figures and reward
// card, the quest calendar's days and the goal icons (one per goal type), the daily bonus's day
// cards (taken, today, to come), and the shop's pack card, coin piles of growing size, promotion
// banner, discount badge and users'-choice ribbon.
//
// House style: one darker outline per shape, light from the top left (a gradient and a gloss on
// that side), and a soft ground shadow under what stands (badges, icons, piles). The sprites join
// the icon atlas of the "ui" bundle; cards and rows are nine-sliced.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tools/content/Raster.h"

namespace content {

struct ProgressionSprite {
    std::string name;
    int w, h;
    std::function<void(cairo_t*, double w, double h)> paint;
    std::array<int, 4> border{0, 0, 0, 0};
};

// `leagues`: the resource ids of the ladder's badges, lowest rung first.
std::vector<ProgressionSprite> ProgressionSprites(const std::vector<std::string>& leagues);
// Key, English, Russian.
const std::vector<std::array<const char*, 3>>& ProgressionTexts();

}  // namespace content
