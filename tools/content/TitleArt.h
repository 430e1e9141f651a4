#pragma once
// The title art: the game's logo (an emblem over the name "Dovetide") and the splash screen's
// full-bleed background, a seaside dawn whose lower part stays dark enough for white text.

#include <cairo/cairo.h>

namespace content {

// The splash background's size (a 540 x 960 window's pixels; the screen stretches it over the
// 1080 x 1920 reference canvas).
constexpr int SPLASH_WIDTH = 540;
constexpr int SPLASH_HEIGHT = 960;
// Where the splash's loading block (progress bar and its label) and menu buttons sit, in the
// background's pixels: the part that has to carry white text at a contrast of 4.5:1 or more.
struct SplashArea {
    int x, y, w, h;
};
inline constexpr SplashArea SPLASH_TEXT_AREA{30, 600, 480, 330};
constexpr double MIN_TEXT_CONTRAST = 4.5;

void DrawLogo(cairo_t* cr, double w, double h);
void DrawSplashBackground(cairo_t* cr, double w, double h);

}  // namespace content
