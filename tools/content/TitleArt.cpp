/*
 * Paints two pictures as layered cairo vector drawings: a logo with a round badge above the name,
 * and a seaside splash background. Both entry points save the context, scale fixed design
 * coordinates to the requested size, paint from back to front and restore the context. They share
 * the dove and wave helpers. A wave is only left as a path, so the caller closes it down into a
 * body of water or strokes it as a crest. Paint order matters, because the water hides the lower
 * part of each sun.
 */
#include "tools/content/TitleArt.h"

#include <algorithm>
#include <cmath>

#include "tools/content/DrawKit.h"
#include "tools/content/Raster.h"
#include "tools/content/Rng.h"

namespace content {

namespace {

// The letter size is derived from this text's measured width, so a longer name gets smaller
// letters instead of overflowing. The text must have visible ink, since that width is a divisor.
constexpr const char* TITLE = "Dovetide";

// A dove in flight, wings up, facing right, about 2 x 1 units of `size`.
void Dove(cairo_t* cr, double x, double y, double size, RGB body) {
    // Saving does not set aside the current path, so the caller must have no path pending or it
    // would be filled in the body colour too.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, size, size);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -0.9, 0.1);
    cairo_curve_to(cr, -0.5, -0.05, 0.3, -0.1, 0.75, -0.05);
    cairo_curve_to(cr, 0.95, -0.06, 1.0, 0.05, 0.9, 0.12);
    cairo_curve_to(cr, 0.5, 0.3, -0.3, 0.35, -0.9, 0.1);
    cairo_close_path(cr);
    cairo_move_to(cr, -0.85, 0.08);
    cairo_line_to(cr, -1.25, -0.1);
    cairo_line_to(cr, -1.15, 0.25);
    cairo_close_path(cr);
    // The wing's base at y = 0 lies inside the body, so the two merge into one silhouette under
    // the single fill.
    cairo_move_to(cr, -0.2, 0.0);
    cairo_curve_to(cr, -0.5, -0.5, -0.3, -0.9, 0.1, -1.0);
    cairo_curve_to(cr, 0.05, -0.6, 0.2, -0.3, 0.3, 0.0);
    cairo_close_path(cr);
    SetColor(cr, body);
    cairo_fill(cr);
    cairo_move_to(cr, 0.95, -0.02);
    cairo_line_to(cr, 1.12, 0.04);
    cairo_line_to(cr, 0.93, 0.08);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xFFB300));
    cairo_fill(cr);
    Circle(cr, 0.78, -0.01, 0.04);
    SetColor(cr, Hex(0x1B2A4A));
    cairo_fill(cr);
    cairo_restore(cr);
}

// Leaves an open path from x = 0, sampled every 4 units, and neither fills nor strokes it. A
// larger phase shifts the wave to the left.
void Waves(cairo_t* cr, double w, double y, double amp, double length, double phase) {
    cairo_move_to(cr, 0, y);
    for (double x = 0; x <= w + 1; x += 4)
        cairo_line_to(cr, x, y + amp * std::sin((x + phase) / length * 2 * PI));
}

}  // namespace

// The design is a 512-unit square anchored at the origin and scaled by the shorter side: at 1024 x
// 512 the scale is 1 and the right half stays untouched.
void DrawLogo(cairo_t* cr, double w, double h) {
    double s = std::min(w, h) / 512.0;
    cairo_save(cr);
    cairo_scale(cr, s, s);
    // the emblem: a round badge with the sea, the sun and a dove
    double cx = 256, cy = 170, r = 150;
    Circle(cr, cx, cy + 6, r + 16);
    cairo_set_source_rgba(cr, 0.05, 0.1, 0.25, 0.35);
    cairo_fill(cr);
    Circle(cr, cx, cy, r + 14);
    SetColor(cr, Hex(0x13315E));
    cairo_fill(cr);
    Circle(cr, cx, cy, r + 6);
    SetColor(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
    // The clip keeps sky, sun and sea inside the disc. It has to be undone before the name is
    // drawn, which lies wholly below the circle.
    cairo_save(cr);
    Circle(cr, cx, cy, r);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, cy - r, 512, 2 * r);
    FillGradient(cr, cy - r, cy + r * 0.2, Hex(0x6EC6F5), Hex(0xFFE2A8));
    Circle(cr, cx + 55, cy + 30, 48);
    SetColor(cr, Hex(0xFFC94A));
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        Waves(cr, 512, cy + 36 + i * 34, 10 - i * 2, 90 - i * 10, i * 40);
        cairo_line_to(cr, 512, cy + r + 10);
        cairo_line_to(cr, 0, cy + r + 10);
        cairo_close_path(cr);
        const RGB seas[] = {Hex(0x3BA7D9), Hex(0x2580C3), Hex(0x1A5FA3)};
        SetColor(cr, seas[i]);
        cairo_fill(cr);
        // The fill used up the path, so the wave is built again with the same arguments. Left open
        // this time, it strokes the crest without the sides and bottom.
        Waves(cr, 512, cy + 36 + i * 34, 10 - i * 2, 90 - i * 10, i * 40);
        SetColor(cr, Hex(0xFFFFFF), 0.8);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    Dove(cr, cx - 20, cy - 30, 78, Hex(0xFFFFFF));
    cairo_save(cr);
    Circle(cr, cx, cy, r);
    SetColor(cr, Hex(0x13315E));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);

    // the name, in bold rounded letters: a dark outline, a gold fill with a light top
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 100);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, TITLE, &ext);
    // A first measurement at size 100 gives the factor that makes the name 452 units wide, leaving
    // 30 on each side for outline and shadow. A width of 565 would give size 80.
    double size = 100 * 452 / ext.width;
    cairo_set_font_size(cr, size);
    // Measured again because the centring and the gradient below need the extents at the final
    // size.
    cairo_text_extents(cr, TITLE, &ext);
    // Subtracting the bearings centres the ink rather than the text origin. With height 60 and
    // y_bearing -58, ty is 448 and the ink runs from 390 to 450, centred on 420.
    double tx = 256 - ext.width / 2 - ext.x_bearing, ty = 420 - ext.height / 2 - ext.y_bearing;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, tx + 4, ty + 8);
    cairo_text_path(cr, TITLE);
    cairo_set_source_rgba(cr, 0.05, 0.1, 0.25, 0.45);
    cairo_set_line_width(cr, 22);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_move_to(cr, tx, ty);
    cairo_text_path(cr, TITLE);
    SetColor(cr, Hex(0x13315E));
    cairo_set_line_width(cr, 20);
    // Strokes straddle the letter edge, so the 20-wide one shows 10 units outside and the 7-wide
    // white one 3.5. The gold fill comes last to cover their inner halves, and the path is
    // preserved until then.
    cairo_stroke_preserve(cr);
    SetColor(cr, Hex(0xFFFFFF));
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* gold =
        cairo_pattern_create_linear(0, ty + ext.y_bearing, 0, ty + ext.y_bearing + ext.height);
    cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.92, 0.55);
    cairo_pattern_add_color_stop_rgb(gold, 0.55, 1.0, 0.74, 0.18);
    cairo_pattern_add_color_stop_rgb(gold, 1, 0.96, 0.52, 0.08);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
    cairo_restore(cr);
}

// Width and height scale separately, so the scene always fills the target but stretches when the
// proportions differ from the design size.
void DrawSplashBackground(cairo_t* cr, double w, double h) {
    double s = w / SPLASH_WIDTH;
    cairo_save(cr);
    cairo_scale(cr, s, h / SPLASH_HEIGHT);
    const double W = SPLASH_WIDTH, horizon = 440;
    // a dawn sky with a low sun
    cairo_rectangle(cr, 0, 0, W, horizon + 2);
    FillGradient(cr, 0, horizon, Hex(0x4FA8E8), Hex(0xFFD9A3));
    cairo_pattern_t* glow = cairo_pattern_create_radial(360, horizon, 10, 360, horizon, 260);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.7, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.6, 0);
    cairo_rectangle(cr, 0, 0, W, horizon);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    // The context holds its own reference to a source pattern, so this releases only the local
    // one.
    cairo_pattern_destroy(glow);
    Circle(cr, 360, horizon, 62);
    SetColor(cr, Hex(0xFFC94A));
    cairo_fill(cr);
    // The fixed seed repeats the same cloud positions. The specks in the deep water continue this
    // sequence, so changing the number of draws here moves them as well.
    Rng rng(11);
    for (int i = 0; i < 4; ++i) {
        double x = rng.Uniform(20, W - 20), y = rng.Uniform(40, 150);
        // The four puffs share one fill, so their overlaps do not turn more opaque.
        for (int k = 0; k < 4; ++k) Circle(cr, x + k * 22 - 33, y - (k % 2) * 10, 20 - (k % 2) * 2);
        SetColor(cr, Hex(0xFFFFFF), 0.85);
        cairo_fill(cr);
    }
    // the far shore with the estate's houses and a lighthouse
    cairo_move_to(cr, 0, horizon + 2);
    cairo_curve_to(cr, 40, horizon - 60, 150, horizon - 70, 250, horizon + 2);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x5E9C4A));
    cairo_fill(cr);
    // Each row holds the centre x, a vertical offset and the wall colour, which a double stores
    // exactly. The second house has its wall top at 440 - 36 - 8 = 396.
    const double houses[][3] = {{60, 0, 0xF5E6C8}, {110, -8, 0xF5B89A}, {160, 0, 0xB9DCEF}};
    for (const auto& hs : houses) {
        double x = hs[0], y = horizon - 36 + hs[1];
        cairo_rectangle(cr, x - 16, y, 32, 24);
        SetColor(cr, Hex(static_cast<std::uint32_t>(hs[2])));
        cairo_fill(cr);
        cairo_move_to(cr, x - 20, y + 2);
        cairo_line_to(cr, x, y - 16);
        cairo_line_to(cr, x + 20, y + 2);
        cairo_close_path(cr);
        SetColor(cr, Hex(0xB8412F));
        cairo_fill(cr);
    }
    cairo_move_to(cr, 214, horizon - 20);
    cairo_line_to(cr, 220, horizon - 96);
    cairo_line_to(cr, 232, horizon - 96);
    cairo_line_to(cr, 238, horizon - 20);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
    // The stripe widths follow the tower's taper: it is about 16 wide at 70 above the horizon and
    // 20 at 44.
    cairo_rectangle(cr, 218, horizon - 70, 16, 12);
    cairo_rectangle(cr, 216, horizon - 44, 20, 12);
    SetColor(cr, Hex(0xD32F2F));
    cairo_fill(cr);
    // the sea in three bands of waves, darker towards the viewer
    const RGB seas[] = {Hex(0x5CB8E0), Hex(0x3A96D0), Hex(0x2673B8), Hex(0x1C5798)};
    // Baselines fall at 440, 484, 528 and 572. Each band is filled to the bottom edge and the next
    // one paints over it, so the order must stay far to near.
    for (int i = 0; i < 4; ++i) {
        double y = horizon + i * 44;
        Waves(cr, W, y, 5 + i * 2, 70 + i * 20, i * 37);
        cairo_line_to(cr, W, SPLASH_HEIGHT);
        cairo_line_to(cr, 0, SPLASH_HEIGHT);
        cairo_close_path(cr);
        SetColor(cr, seas[i]);
        cairo_fill(cr);
        Waves(cr, W, y, 5 + i * 2, 70 + i * 20, i * 37);
        SetColor(cr, Hex(0xFFFFFF), 0.55);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    // the deep water where the loading block and the buttons sit: dark enough for white text
    Waves(cr, W, 568, 10, 180, 20);
    cairo_line_to(cr, W, SPLASH_HEIGHT);
    cairo_line_to(cr, 0, SPLASH_HEIGHT);
    cairo_close_path(cr);
    // The gradient starts at 558, the highest crest of a wave centred on 568 with amplitude 10.
    FillGradient(cr, 558, SPLASH_HEIGHT, Hex(0x123A70), Hex(0x081A3A));
    Waves(cr, W, 568, 10, 180, 20);
    SetColor(cr, Hex(0xBFE6FF), 0.7);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int i = 0; i < 40; ++i) {
        Circle(cr, rng.Uniform(0, W), rng.Uniform(620, SPLASH_HEIGHT), rng.Uniform(2, 6));
        SetColor(cr, Hex(0x2A5C9A), 0.5);
        cairo_fill(cr);
    }
    // doves over the water
    Dove(cr, 80, 250, 22, Hex(0xFFFFFF));
    Dove(cr, 450, 200, 16, Hex(0xFFFFFF));
    Dove(cr, 140, 340, 13, Hex(0xFFFFFF));
    cairo_restore(cr);
}

}  // namespace content
