/*
 * Paints the match's sprites with cairo and hands them to PackSheet as one list. MatchSprites
 * draws nothing itself: an entry holds a name, a size and a painter, a closure that gets a cairo
 * context and the width and height to fill, and some entries add a list of four border figures.
 * Plate and the local duel build painters from colours, while Clock, Speaker and Note are called
 * from small lambdas. Inside a painter the call order is the layer order, so later shapes cover
 * earlier ones. Sizes mix shares of w and h with fixed units, so resizing a sprite affects both
 * differently.
 */
#include "tools/content/MatchArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/content/DrawKit.h"

namespace content {
namespace {

// A rounded panel with an outline, a darker lip below and a highlight band on top.
Painter Plate(RGB c, double radius) {
    // The painter runs after Plate has returned, so the colour and radius must be captured by
    // value. At 128 x 96 the lip spans y 5 to 94 and the panel y 2 to 90, which leaves 4 units of
    // lip showing below. The lip has to come first, or it would cover the panel.
    return [=](cairo_t* cr, double w, double h) {
        RoundRect(cr, 2, 5, w - 4, h - 7, radius);
        SetColor(cr, Darker(c, 0.35));
        cairo_fill(cr);
        RoundRect(cr, 2, 2, w - 4, h - 8, radius);
        Flat(cr, c, 3);
        // The highlight starts 6 units inside the panel's left edge and takes 38% of its height:
        // (96 - 8) * 0.38 is about 33. At 0.7 opacity the panel's own colour still shows through.
        RoundRect(cr, 8, 6, w - 16, (h - 8) * 0.38, radius * 0.6);
        SetColor(cr, Lighter(c, 0.25), 0.7);
        cairo_fill(cr);
    };
}

// The centre sits 3 units below the middle to make room for the button on top. At 96 x 96 that
// gives a centre of (48, 51) and a radius of 42, so the rim runs from y 9 to 93.
void Clock(cairo_t* cr, double w, double h, RGB face, RGB rim) {
    const double cx = w / 2, cy = h / 2 + 3, r = std::min(w, h) / 2 - 6;
    // The button spans y 3 to 13 at that size, and its lower 4 units lie under the rim. It is
    // drawn before the rim so that the rim hides the joint.
    cairo_rectangle(cr, cx - r * 0.18, cy - r - 6, r * 0.36, 10);
    Flat(cr, rim, 2);
    Circle(cr, cx, cy, r);
    Flat(cr, rim, 3);
    Circle(cr, cx, cy, r * 0.8);
    SetColor(cr, face);
    cairo_fill(cr);
    SetColor(cr, Darker(rim, 0.3));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.12);
    // Both hands start again at the centre as separate subpaths, so one stroke draws them with the
    // same pen and the round caps meet in the middle. At radius 42 the upright hand is about 23
    // units long.
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.55);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.4, cy + r * 0.1);
    cairo_stroke(cr);
}

// The cone is a closed outline shared by both states; only what stands to the right of it depends
// on `on`. The pen width is set before the branch because the waves and the cross both use it.
void Speaker(cairo_t* cr, double w, double h, bool on) {
    cairo_move_to(cr, w * 0.18, h * 0.38);
    cairo_line_to(cr, w * 0.34, h * 0.38);
    cairo_line_to(cr, w * 0.55, h * 0.2);
    cairo_line_to(cr, w * 0.55, h * 0.8);
    cairo_line_to(cr, w * 0.34, h * 0.62);
    cairo_line_to(cr, w * 0.18, h * 0.62);
    cairo_close_path(cr);
    Flat(cr, Hex(0xFFFFFF), 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, w * 0.07);
    if (on) {
        SetColor(cr, Hex(0xFFFFFF));
        // The waves are arcs about the cone's wide end, open to the right by about 51 degrees up
        // and down. Each is stroked by itself, because cairo_arc joins a current point to the
        // arc's start with a straight line.
        cairo_arc(cr, w * 0.55, h * 0.5, w * 0.16, -PI / 3.5, PI / 3.5);
        cairo_stroke(cr);
        cairo_arc(cr, w * 0.55, h * 0.5, w * 0.3, -PI / 3.5, PI / 3.5);
        cairo_stroke(cr);
    } else {
        // The cross is two subpaths in one stroke and fills about the same space as the waves,
        // from 0.66 to 0.86 of the width, so the icon keeps its balance when toggled.
        SetColor(cr, Hex(0xE53935));
        cairo_move_to(cr, w * 0.66, h * 0.36);
        cairo_line_to(cr, w * 0.86, h * 0.64);
        cairo_move_to(cr, w * 0.86, h * 0.36);
        cairo_line_to(cr, w * 0.66, h * 0.64);
        cairo_stroke(cr);
    }
}

// The two stems and the slanted beam are one open line, drawn first so that the heads cover the
// stems' lower ends. The first head reaches 0.32 + 1.3 * 0.09 = 0.437 of the width, past its stem
// at 0.4.
void Note(cairo_t* cr, double w, double h, bool on) {
    const RGB white = Hex(0xFFFFFF);
    cairo_set_line_width(cr, w * 0.07);
    SetColor(cr, white);
    cairo_move_to(cr, w * 0.4, h * 0.72);
    cairo_line_to(cr, w * 0.4, h * 0.22);
    cairo_line_to(cr, w * 0.74, h * 0.16);
    cairo_line_to(cr, w * 0.74, h * 0.64);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, w * 0.32, h * 0.74);
    // The scale applies while the circle's path is built and is undone before painting. The head
    // becomes an ellipse 1.3 times as wide as high, while a line stroked afterwards keeps an even
    // width all round.
    cairo_scale(cr, 1.3, 1);
    Circle(cr, 0, 0, w * 0.09);
    cairo_restore(cr);
    Flat(cr, white, 2);
    cairo_save(cr);
    cairo_translate(cr, w * 0.66, h * 0.66);
    cairo_scale(cr, 1.3, 1);
    Circle(cr, 0, 0, w * 0.09);
    cairo_restore(cr);
    Flat(cr, white, 2);
    // The bar goes over the finished note from corner to corner, with a thicker pen than the stems
    // (0.09 against 0.07 of the width) so that it stands out from them.
    if (!on) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, w * 0.09);
        SetColor(cr, Hex(0xE53935));
        cairo_move_to(cr, w * 0.16, h * 0.16);
        cairo_line_to(cr, w * 0.86, h * 0.86);
        cairo_stroke(cr);
    }
}

// The order of the entries is the order PackSheet receives them in. Painters capture by value what
// they take from here, since they are used after this function has returned and its locals are
// gone.
std::vector<SheetSprite> MatchSprites() {
    std::vector<SheetSprite> s;
    const RGB wood = Hex(0x7B4F38), cream = Hex(0xFFF3DC);
    // Stretched over the whole screen, whatever its shape: a soft light from the top, no pattern
    // that stretching would smear.
    s.push_back({"game_background", 64, 64, [=](cairo_t* cr, double w, double h) {
                     cairo_pattern_t* light = cairo_pattern_create_linear(0, 0, 0, h);
                     const RGB top = Hex(0xFBEDD0), bottom = Hex(0xF1DCB2);
                     cairo_pattern_add_color_stop_rgb(light, 0, top.r, top.g, top.b);
                     cairo_pattern_add_color_stop_rgb(light, 1, bottom.r, bottom.g, bottom.b);
                     cairo_rectangle(cr, 0, 0, w, h);
                     // The context takes its own reference to the pattern, so destroying it after
                     // the fill only gives up ours; leaving that out would leak one pattern per
                     // drawing.
                     cairo_set_source(cr, light);
                     cairo_fill(cr);
                     cairo_pattern_destroy(light);
                 }});
    s.push_back({"game_header",
                 96,
                 96,
                 [=](cairo_t* cr, double w, double h) {
                     cairo_rectangle(cr, 0, 0, w, h);
                     SetColor(cr, wood);
                     cairo_fill(cr);
                     // The grooves lie at y 20, 44 and 68, each 2 high. With border figures of 20
                     // on a height of 96, the middle runs from 20 to 76, so the grooves are inside
                     // it while the light top edge (0 to 6) and the dark bottom edge (86 to 96)
                     // are outside.
                     for (int i = 0; i < 3; ++i) {
                         cairo_rectangle(cr, 0, 20 + i * 24, w, 2);
                         SetColor(cr, Darker(wood, 0.12));
                         cairo_fill(cr);
                     }
                     cairo_rectangle(cr, 0, h - 10, w, 10);
                     SetColor(cr, Darker(wood, 0.35));
                     cairo_fill(cr);
                     cairo_rectangle(cr, 0, 0, w, 6);
                     SetColor(cr, Lighter(wood, 0.2));
                     cairo_fill(cr);
                 },
                 {20, 20, 20, 20}});
    s.push_back({"picture_frame",
                 96,
                 96,
                 [=](cairo_t* cr, double w, double h) {
                     RoundRect(cr, 1, 1, w - 2, h - 2, 18);
                     Flat(cr, Darker(wood, 0.1), 2);
                     // A thin light line inside the frame's edge. Its corners end at 6 + 12 = 18
                     // and the outer ones at 1 + 18 = 19, both within the border figure of 24,
                     // which therefore has to grow if a radius does.
                     RoundRect(cr, 6, 6, w - 12, h - 12, 12);
                     SetColor(cr, Lighter(wood, 0.15));
                     cairo_set_line_width(cr, 2);
                     cairo_stroke(cr);
                 },
                 {24, 24, 24, 24}});
    s.push_back({"timer_clock", 96, 96,
                 [](cairo_t* cr, double w, double h) { Clock(cr, w, h, Hex(0xFFFFFF), Hex(0xFFB300)); }});
    s.push_back({"dot_empty", 32, 32, [](cairo_t* cr, double w, double) {
                     Circle(cr, w / 2, w / 2, w / 2 - 4);
                     SetColor(cr, Hex(0x000000), 0.22);
                     // The path is kept so that the same circle can be outlined. The radius of 12
                     // plus half the pen reaches 13 of the 16 units available, which keeps the
                     // edge from being cut off.
                     cairo_fill_preserve(cr);
                     SetColor(cr, Hex(0xFFFFFF), 0.55);
                     cairo_set_line_width(cr, 2);
                     cairo_stroke(cr);
                 }});
    s.push_back({"dot_found", 32, 32, [](cairo_t* cr, double w, double) {
                     Circle(cr, w / 2, w / 2, w / 2 - 4);
                     Flat(cr, Hex(0x66DD44), 2);
                     Circle(cr, w / 2 - 3, w / 2 - 3, w / 5);
                     SetColor(cr, Hex(0xDDFFCC));
                     cairo_fill(cr);
                 }});
    // The plates share one painter and differ in colour, size and radius. Their corners end at 2 +
    // 26 = 28, or 32 for the largest radius of 30, inside the border figure of 36.
    s.push_back({"score_panel_win", 128, 96, Plate(Hex(0x5DAE3C), 26), {36, 36, 36, 36}});
    s.push_back({"score_panel_lose", 128, 96, Plate(Hex(0xD9534F), 26), {36, 36, 36, 36}});
    s.push_back({"score_panel_bot", 128, 96, Plate(Hex(0x8E7CC3), 26), {36, 36, 36, 36}});
    s.push_back({"progress_win", 128, 80, Plate(Hex(0x4CAF50), 30), {36, 36, 36, 36}});
    s.push_back({"progress_lose", 128, 80, Plate(Hex(0xE57373), 30), {36, 36, 36, 36}});
    s.push_back({"hint_button", 128, 96, Plate(Hex(0xFB8C00), 28), {36, 36, 36, 36}});
    s.push_back({"avatar_frame", 128, 128, [](cairo_t* cr, double w, double) {
                     // The light ring covers radii 53.5 to 62.5 and the dark one 60.5 to 63.5, so
                     // the dark ring overlaps the light one's edge without a gap and still fits in
                     // 64. Nothing is painted inside the rings.
                     Circle(cr, w / 2, w / 2, w / 2 - 6);
                     SetColor(cr, Hex(0xFFF3DC));
                     cairo_set_line_width(cr, 9);
                     cairo_stroke(cr);
                     Circle(cr, w / 2, w / 2, w / 2 - 2);
                     SetColor(cr, Hex(0x6D4C41));
                     cairo_set_line_width(cr, 3);
                     cairo_stroke(cr);
                 }});
    s.push_back({"medal_counter", 96, 96, [](cairo_t* cr, double w, double h) {
                     SetColor(cr, Hex(0x1E88E5));
                     // The ribbon narrows downwards and ends at half the height. The disc drawn
                     // next starts at 0.62 - 0.32 = 0.3 of the height, so it covers the ribbon's
                     // lower end.
                     cairo_move_to(cr, w * 0.3, 4);
                     cairo_line_to(cr, w * 0.45, h * 0.5);
                     cairo_line_to(cr, w * 0.55, h * 0.5);
                     cairo_line_to(cr, w * 0.7, 4);
                     cairo_close_path(cr);
                     cairo_fill(cr);
                     Circle(cr, w / 2, h * 0.62, w * 0.32);
                     Flat(cr, Hex(0xFFC107), 3);
                     Star(cr, w / 2, h * 0.62, w * 0.18, w * 0.08);
                     SetColor(cr, Hex(0xFFF59D));
                     cairo_fill(cr);
                 }});
    s.push_back({"icon_quests", 96, 96, [](cairo_t* cr, double w, double h) {
                     RoundRect(cr, w * 0.2, h * 0.12, w * 0.6, h * 0.78, 8);
                     Flat(cr, Hex(0xFFF8E1), 3);
                     cairo_set_line_width(cr, 5);
                     cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                     // Three rows, 0.18 of the height apart, each a tick and a line of text. The
                     // last tick's lowest point is 0.37 + 0.36 = 0.73, above the sheet's end at
                     // 0.9.
                     for (int i = 0; i < 3; ++i) {
                         SetColor(cr, Hex(0x43A047));
                         cairo_move_to(cr, w * 0.3, h * (0.32 + 0.18 * i));
                         cairo_line_to(cr, w * 0.36, h * (0.37 + 0.18 * i));
                         cairo_line_to(cr, w * 0.44, h * (0.27 + 0.18 * i));
                         cairo_stroke(cr);
                         SetColor(cr, Hex(0x8D6E63));
                         cairo_move_to(cr, w * 0.52, h * (0.33 + 0.18 * i));
                         cairo_line_to(cr, w * 0.7, h * (0.33 + 0.18 * i));
                         cairo_stroke(cr);
                     }
                 }});
    s.push_back({"complete_glow", 128, 128, [](cairo_t* cr, double w, double h) {
                     // The outer radius is 0.72 * 128, about 92, just past the corner distance of
                     // about 90.5. The fade therefore runs right to the corners and never falls
                     // below an opacity of 0.25, so the whole square is tinted.
                     cairo_pattern_t* p =
                         cairo_pattern_create_radial(w / 2, h / 2, 4, w / 2, h / 2, w * 0.72);
                     cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.85, 0.7);
                     cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.7, 0.25);
                     cairo_rectangle(cr, 0, 0, w, h);
                     cairo_set_source(cr, p);
                     cairo_fill(cr);
                     cairo_pattern_destroy(p);
                 }});
    s.push_back({"check_mark", 192, 192, [](cairo_t* cr, double w, double h) {
                     Circle(cr, w / 2, h / 2 + 5, w / 2 - 8);
                     SetColor(cr, Hex(0x2E7D32));
                     cairo_fill(cr);
                     Circle(cr, w / 2, h / 2, w / 2 - 8);
                     Flat(cr, Hex(0x66BB6A), 5);
                     cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                     cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                     cairo_move_to(cr, w * 0.28, h * 0.52);
                     cairo_line_to(cr, w * 0.44, h * 0.68);
                     cairo_line_to(cr, w * 0.74, h * 0.34);
                     SetColor(cr, Hex(0x1B5E20));
                     cairo_set_line_width(cr, w * 0.13);
                     // The tick is stroked twice along one kept path: first dark at 0.13 of the
                     // width, then white at 0.08. At 192 this leaves a dark edge of about 4.8
                     // units on both sides.
                     cairo_stroke_preserve(cr);
                     SetColor(cr, Hex(0xFFFFFF));
                     cairo_set_line_width(cr, w * 0.08);
                     cairo_stroke(cr);
                 }});
    s.push_back({"star_bar_bg",
                 96,
                 40,
                 [](cairo_t* cr, double w, double h) {
                     // The ends are half circles of radius (40 - 4) / 2 = 18, which finish at x =
                     // 20, exactly the border figure. Changing the height changes the radius, and
                     // the figure has to follow.
                     RoundRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
                     Flat(cr, Hex(0x5D4037), 2);
                 },
                 {20, 0, 20, 0}});
    s.push_back({"star_bar_fill", 96, 40, [](cairo_t* cr, double w, double h) {
                     // Inset by 5 where the bar's background is inset by 2, so at the same size 3
                     // units of background stay visible around the fill.
                     RoundRect(cr, 5, 5, w - 10, h - 10, (h - 10) / 2);
                     SetColor(cr, Hex(0xFFC107));
                     cairo_fill(cr);
                     RoundRect(cr, 10, 8, w - 20, (h - 16) * 0.4, 4);
                     SetColor(cr, Hex(0xFFECB3));
                     cairo_fill(cr);
                 }});
    s.push_back({"gameplay_star", 96, 96, [](cairo_t* cr, double w, double h) {
                     // The same star 3 units lower in a darker colour goes first and shows as a
                     // shadow below the main one. The small pale star, shifted up and left, is the
                     // highlight.
                     Star(cr, w / 2, h / 2 + 3, w * 0.45, w * 0.22);
                     SetColor(cr, Hex(0xE09500));
                     cairo_fill(cr);
                     Star(cr, w / 2, h / 2, w * 0.45, w * 0.22);
                     cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                     Flat(cr, Hex(0xFFD600), 3);
                     Star(cr, w / 2 - 4, h / 2 - 5, w * 0.2, w * 0.09);
                     SetColor(cr, Hex(0xFFF59D));
                     cairo_fill(cr);
                 }});
    s.push_back(
        {"settings_sounds_on", 96, 96, [](cairo_t* cr, double w, double h) { Speaker(cr, w, h, true); }});
    s.push_back(
        {"settings_sounds_off", 96, 96, [](cairo_t* cr, double w, double h) { Speaker(cr, w, h, false); }});
    s.push_back({"settings_music_on", 96, 96, [](cairo_t* cr, double w, double h) { Note(cr, w, h, true); }});
    s.push_back(
        {"settings_music_off", 96, 96, [](cairo_t* cr, double w, double h) { Note(cr, w, h, false); }});
    s.push_back({"settings_leave", 96, 96, [](cairo_t* cr, double w, double h) {
                     RoundRect(cr, w * 0.18, h * 0.16, w * 0.4, h * 0.68, 6);
                     Flat(cr, Hex(0xFFFFFF), 3);
                     cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                     cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                     SetColor(cr, Hex(0xE53935));
                     cairo_set_line_width(cr, w * 0.09);
                     cairo_move_to(cr, w * 0.42, h * 0.5);
                     cairo_line_to(cr, w * 0.84, h * 0.5);
                     // The arrow head is one bent line, so the round join shapes its tip; the
                     // shaft ends at the same point and disappears into it.
                     cairo_move_to(cr, w * 0.7, h * 0.36);
                     cairo_line_to(cr, w * 0.84, h * 0.5);
                     cairo_line_to(cr, w * 0.7, h * 0.64);
                     cairo_stroke(cr);
                 }});
    // Makes a popup background from a top and a bottom colour. The inner lambda copies both, as
    // the parameters are gone by the time the painter runs.
    auto duel = [](RGB top, RGB bottom) {
        return [=](cairo_t* cr, double w, double h) {
            RoundRect(cr, 2, 2, w - 4, h - 4, 36);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
            cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
            cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            // Safe to release before the stroke, because the context holds its own reference until
            // SetColor replaces the source.
            cairo_pattern_destroy(p);
            SetColor(cr, Darker(bottom, 0.45));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            RoundRect(cr, 12, 12, w - 24, h - 24, 28);
            SetColor(cr, Hex(0xFFFFFF), 0.5);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        };
    };
    s.push_back({"duel_back", 160, 160, duel(Hex(0xFFF8E1), Hex(0xFFD59A)), {48, 48, 48, 48}});
    s.push_back({"duel_back_rare", 160, 160, duel(Hex(0xE3E8FF), Hex(0x9FA8DA)), {48, 48, 48, 48}});
    s.push_back({"penalty_popup", 160, 160, duel(Hex(0xFFF8E1), Hex(0xFFCDD2)), {48, 48, 48, 48}});
    s.push_back({"icon_pictures", 96, 96, [=](cairo_t* cr, double w, double h) {
                     // Counts down so that the back card, moved 12 right and 10 up, is drawn first
                     // and the front card overlaps it.
                     for (int i = 1; i >= 0; --i) {
                         RoundRect(cr, w * 0.14 + i * 12, h * 0.2 - i * 10, w * 0.6, h * 0.5, 6);
                         Flat(cr, i ? Hex(0xBBDEFB) : Hex(0x90CAF9), 3);
                     }
                     Circle(cr, w * 0.32, h * 0.44, w * 0.06);
                     SetColor(cr, Hex(0xFFEB3B));
                     cairo_fill(cr);
                     cairo_move_to(cr, w * 0.18, h * 0.66);
                     cairo_line_to(cr, w * 0.4, h * 0.46);
                     cairo_line_to(cr, w * 0.7, h * 0.66);
                     cairo_close_path(cr);
                     SetColor(cr, Hex(0x66BB6A));
                     cairo_fill(cr);
                 }});
    s.push_back({"icon_differences", 96, 96, [](cairo_t* cr, double w, double h) {
                     Circle(cr, w * 0.42, h * 0.42, w * 0.26);
                     SetColor(cr, Hex(0xFFFFFF), 0.6);
                     cairo_fill_preserve(cr);
                     SetColor(cr, Hex(0x6D4C41));
                     cairo_set_line_width(cr, w * 0.08);
                     cairo_stroke(cr);
                     cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                     cairo_set_line_width(cr, w * 0.13);
                     // The handle starts about 0.28 of the width from the lens's centre, within
                     // the ring's band of 0.22 to 0.30, so its round end merges with the ring and
                     // stays out of the glass.
                     cairo_move_to(cr, w * 0.62, h * 0.62);
                     cairo_line_to(cr, w * 0.84, h * 0.84);
                     cairo_stroke(cr);
                 }});
    (void)cream;
    return s;
}

}  // namespace

AtlasImage DrawMatchAtlas() {
    return PackSheet("ui_match", MatchSprites());
}

}  // namespace content
