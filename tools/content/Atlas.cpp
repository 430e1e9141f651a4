/*
 * Draws the pictures of several sprite atlases in code with cairo and packs each set into one
 * sheet with a PNG and a JSON description. The sprite-list functions return names, sizes, borders
 * and painters, where a painter is a callable that draws into a box whose origin is its own top
 * left corner. PackSheet passes the sizes to LayOutSheet, runs the painters at the positions it
 * gets back, then encodes the image and the sorted description. DrawAtlases runs this for four
 * sheets, adds a second name for part of the map sheet, and appends two atlases made elsewhere.
 * DrawSingle takes the other path and renders one sprite from the common list as a PNG of its own.
 */
#include "tools/content/Atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

#include "tools/content/DrawKit.h"
#include "tools/content/EstateArt.h"
#include "tools/content/MatchArt.h"
#include "tools/content/ProfileArt.h"
#include "tools/content/ProgressionArt.h"
#include "tools/content/ResultArt.h"
#include "tools/content/Rng.h"
#include "tools/content/TitleArt.h"
#include "tools/content/TutorialArt.h"
#include "tools/content/VanityArt.h"

namespace content {

namespace {

// The colour and shape are captured by value because the painter runs long after this call has
// returned. The darker shape drawn first stays visible below the face as a lower edge. In the
// round form at 112 by 112 it is centred at y 59 with radius 53, so it ends exactly at 112.
Painter Button(RGB c, bool round) {
    return [c, round](cairo_t* cr, double w, double h) {
        if (round) {
            Circle(cr, w / 2, h / 2 + 3, w / 2 - 3);
            SetColor(cr, Darker(c, 0.35));
            cairo_fill(cr);
            Circle(cr, w / 2, h / 2 - 1, w / 2 - 4);
            Flat(cr, c, 2);
            // The colour is set before cairo_save, so the restore below does not undo it and the
            // highlight is filled with it.
            SetColor(cr, Lighter(c, 0.35));
            cairo_save(cr);
            cairo_translate(cr, w / 2, h * 0.32);
            cairo_scale(cr, 1, 0.45);
            Circle(cr, 0, 0, w * 0.3);
            // Cairo stores path points already transformed, and the path is not part of the saved
            // state. The squashed circle therefore keeps its shape after the restore and can still
            // be filled.
            cairo_restore(cr);
            cairo_fill(cr);
        } else {
            RoundRect(cr, 2, 6, w - 4, h - 8, 18);
            SetColor(cr, Darker(c, 0.35));
            cairo_fill(cr);
            RoundRect(cr, 2, 2, w - 4, h - 10, 18);
            Flat(cr, c, 2);
            RoundRect(cr, 10, 7, w - 20, (h - 10) * 0.4, 10);
            SetColor(cr, Lighter(c, 0.3));
            cairo_fill(cr);
        }
    };
}

// A painter for a rounded box inset by 2 on every side. The outline flag picks between Flat and a
// bare fill; the arguments are copied into the painter, which outlives this call.
Painter Panel(RGB c, double radius, bool outline) {
    return [=](cairo_t* cr, double w, double h) {
        RoundRect(cr, 2, 2, w - 4, h - 4, radius);
        if (outline)
            Flat(cr, c, 4);
        else {
            SetColor(cr, c);
            cairo_fill(cr);
        }
    };
}

// Layers from back to front: a dark disc shifted down by 0.08 r as the rim, the face, a lighter
// inner disc and a star. The rim reaches 1.08 r below the centre, so a caller must leave more room
// below than above.
void CoinShape(cairo_t* cr, double cx, double cy, double r) {
    Circle(cr, cx, cy + r * 0.08, r);
    SetColor(cr, Hex(0xC77C02));
    cairo_fill(cr);
    Circle(cr, cx, cy, r);
    Flat(cr, Hex(0xFFC107), r * 0.08);
    Circle(cr, cx, cy, r * 0.68);
    SetColor(cr, Hex(0xFFD54F));
    cairo_fill(cr);
    Star(cr, cx, cy, r * 0.42, r * 0.2);
    SetColor(cr, Hex(0xFFA000));
    cairo_fill(cr);
}

// The round line join set here stays on the context afterwards. PackSheet's save and restore
// around each painter keeps it from reaching the next sprite.
void StarShape(cairo_t* cr, double cx, double cy, double r) {
    Star(cr, cx, cy + r * 0.06, r, r * 0.48);
    SetColor(cr, Hex(0xE09500));
    cairo_fill(cr);
    Star(cr, cx, cy, r, r * 0.48);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Flat(cr, Hex(0xFFD600), r * 0.07);
    Star(cr, cx - r * 0.08, cy - r * 0.1, r * 0.45, r * 0.2);
    SetColor(cr, Hex(0xFFF59D));
    cairo_fill(cr);
}

// The centre given is that of the disc, not of the whole shape: the ribbon rises to 1.6 r above
// it, while the disc reaches r below. In the 96 pixel medal icon r is 28.8 and cy 59.52, so the
// ribbon starts near y 13 and the disc ends near y 88. The disc is drawn after the ribbon and
// hides its lower end.
void MedalShape(cairo_t* cr, double cx, double cy, double r, RGB metal) {
    SetColor(cr, Hex(0x1E88E5));
    cairo_move_to(cr, cx - r * 0.6, cy - r * 1.6);
    cairo_line_to(cr, cx - r * 0.1, cy - r * 0.6);
    cairo_line_to(cr, cx + r * 0.1, cy - r * 0.6);
    cairo_line_to(cr, cx + r * 0.6, cy - r * 1.6);
    cairo_close_path(cr);
    Flat(cr, Hex(0xE53935), 2);
    Circle(cr, cx, cy, r);
    Flat(cr, metal, r * 0.08);
    Star(cr, cx, cy, r * 0.55, r * 0.25);
    SetColor(cr, Lighter(metal, 0.45));
    cairo_fill(cr);
}

// The index counts from 0 and must not be negative, since it selects array entries through a
// remainder. Background, fur and ears all derive from it, so an index gives the same face on each
// run.
void Avatar(cairo_t* cr, double w, double h, int index) {
    const RGB backs[] = {Hex(0x4FC3F7), Hex(0xAED581), Hex(0xFFB74D),
                         Hex(0xF06292), Hex(0x9575CD), Hex(0x4DB6AC)};
    const RGB furs[] = {Hex(0xFF8A65), Hex(0x8D6E63), Hex(0xFFFFFF),
                        Hex(0x616161), Hex(0xFFD54F), Hex(0xBCAAA4)};
    RoundRect(cr, 3, 3, w - 6, h - 6, 22);
    Flat(cr, backs[index % 6], 4);
    // Because 5 and 6 share no factor, the six backgrounds get six different furs: indexes 0 to 5
    // pick furs 1, 0, 5, 4, 3 and 2.
    RGB fur = furs[(index * 5 + 1) % 6];
    int ears = index % 3;
    double cx = w / 2, cy = h * 0.56, r = w * 0.3;
    // Ears are drawn before the head so that the head's disc covers where they join it.
    if (ears == 0) {  // pointed
        for (int s : {-1, 1}) {
            cairo_move_to(cr, cx + s * r * 0.9, cy - r * 0.2);
            cairo_line_to(cr, cx + s * r * 0.75, cy - r * 1.35);
            cairo_line_to(cr, cx + s * r * 0.2, cy - r * 0.8);
            cairo_close_path(cr);
            Flat(cr, fur);
        }
    } else if (ears == 1) {  // round
        Circle(cr, cx - r * 0.8, cy - r * 0.85, r * 0.38);
        Circle(cr, cx + r * 0.8, cy - r * 0.85, r * 0.38);
        Flat(cr, fur);
    } else {  // long
        for (int s : {-1, 1}) {
            cairo_save(cr);
            cairo_translate(cr, cx + s * r * 0.45, cy - r * 1.2);
            cairo_scale(cr, 0.35, 1);
            Circle(cr, 0, 0, r * 0.8);
            // The restore comes before Flat so that only the path is squeezed to 0.35 of its
            // width. Cairo shapes its pen by the transform in force when it strokes, so an outline
            // drawn under the scale would be thinner at the sides.
            cairo_restore(cr);
            Flat(cr, fur);
        }
    }
    Circle(cr, cx, cy, r);
    Flat(cr, fur);
    SetColor(cr, Hex(0x212121));
    Circle(cr, cx - r * 0.38, cy - r * 0.1, r * 0.12);
    Circle(cr, cx + r * 0.38, cy - r * 0.1, r * 0.12);
    cairo_fill(cr);
    SetColor(cr, Hex(0xF48FB1));
    Circle(cr, cx, cy + r * 0.25, r * 0.12);
    cairo_fill(cr);
    // Colours repeat after 6 indexes and ears after 3, so index 6 has the same face as index 0 and
    // the hat is what tells them apart. Index 12 looks exactly like index 6, which leaves twelve
    // distinct avatars. The hat's colour is three entries away from the background's, so the two
    // differ.
    if (index >= 6) {  // a hat for the second half of the set
        RoundRect(cr, cx - r * 0.7, cy - r * 1.25, r * 1.4, r * 0.45, 6);
        Flat(cr, backs[(index + 3) % 6]);
    }
}

// Shapes are sized from r, which is 0.4 of the width, around the centre of the box. A type outside
// 1 to 7, including 0, falls to the coin stack.
void QuestIcon(cairo_t* cr, double w, double h, int type) {
    double cx = w / 2, cy = h / 2, r = w * 0.4;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (type) {
        case 1:  // find differences: magnifier
            Circle(cr, cx - r * 0.15, cy - r * 0.15, r * 0.6);
            Flat(cr, Hex(0xB3E5FC), 6);
            cairo_set_line_width(cr, 12);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            SetColor(cr, Hex(0x5D4037));
            // The handle begins at the lens rim: on the diagonal the rim lies at -0.15 r + 0.6 r *
            // 0.707, about 0.27 r from the centre, and the handle starts at 0.3 r.
            cairo_move_to(cr, cx + r * 0.3, cy + r * 0.3);
            cairo_line_to(cr, cx + r * 0.85, cy + r * 0.85);
            cairo_stroke(cr);
            break;
        case 2:  // complete pictures: framed landscape
            RoundRect(cr, cx - r, cy - r * 0.8, 2 * r, 1.6 * r, 6);
            Flat(cr, Hex(0x81D4FA), 5);
            cairo_move_to(cr, cx - r + 4, cy + r * 0.75);
            cairo_line_to(cr, cx - r * 0.3, cy);
            cairo_line_to(cr, cx + r * 0.2, cy + r * 0.4);
            cairo_line_to(cr, cx + r * 0.5, cy + r * 0.1);
            cairo_line_to(cr, cx + r - 4, cy + r * 0.75);
            cairo_close_path(cr);
            Flat(cr, Hex(0x66BB6A), 2);
            break;
        case 3:
            MedalShape(cr, cx, cy + r * 0.3, r * 0.6, Hex(0xFFC107));
            break;
        case 4:
            StarShape(cr, cx, cy, r);
            break;
        case 5:  // complete levels: flag
            cairo_set_line_width(cr, 8);
            SetColor(cr, Hex(0x5D4037));
            cairo_move_to(cr, cx - r * 0.6, cy + r);
            cairo_line_to(cr, cx - r * 0.6, cy - r);
            cairo_stroke(cr);
            cairo_move_to(cr, cx - r * 0.55, cy - r);
            cairo_curve_to(cr, cx, cy - r * 1.2, cx + r * 0.3, cy - r * 0.6, cx + r, cy - r * 0.8);
            cairo_line_to(cr, cx + r, cy - r * 0.1);
            cairo_curve_to(cr, cx + r * 0.3, cy + r * 0.1, cx, cy - r * 0.5, cx - r * 0.55, cy - r * 0.3);
            cairo_close_path(cr);
            Flat(cr, Hex(0xE53935), 3);
            break;
        case 6:  // use hints: bulb
            Circle(cr, cx, cy - r * 0.25, r * 0.62);
            Flat(cr, Hex(0xFFEE58), 5);
            RoundRect(cr, cx - r * 0.3, cy + r * 0.35, r * 0.6, r * 0.5, 5);
            Flat(cr, Hex(0x90A4AE), 3);
            break;
        case 7:  // watch video ads: screen with play
            RoundRect(cr, cx - r, cy - r * 0.7, 2 * r, 1.4 * r, 10);
            Flat(cr, Hex(0x7E57C2), 5);
            cairo_move_to(cr, cx - r * 0.25, cy - r * 0.4);
            cairo_line_to(cr, cx + r * 0.45, cy);
            cairo_line_to(cr, cx - r * 0.25, cy + r * 0.4);
            cairo_close_path(cr);
            SetColor(cr, Hex(0xFFFFFF));
            cairo_fill(cr);
            break;
        default:  // collect coins: a stack
            // The coins step right by 0.45 r and up by 0.2 r, from the lower left to the upper
            // right. Later coins overlap earlier ones.
            for (int i = 0; i < 3; ++i)
                CoinShape(cr, cx + (i - 1) * r * 0.45, cy + r * 0.25 - i * r * 0.2, r * 0.5);
            break;
    }
}

// Builds the whole list anew on each call without painting anything. Names are the keys of the
// finished atlas, and Common also looks up "white" and "diff_frame" here, so renaming either one
// means changing its lookup too. The optional four numbers at the end of an entry are the border
// that PackSheet copies into the sprite's description.
std::vector<SheetSprite> CommonSprites() {
    std::vector<SheetSprite> s;
    const std::pair<const char*, std::uint32_t> colors[] = {
        {"green", 0x43A047}, {"grey", 0x9E9E9E},   {"blue", 0x1E88E5},  {"orange", 0xFB8C00},
        {"red", 0xE53935},   {"yellow", 0xFDD835}, {"purple", 0x8E24AA}};
    for (auto [name, hex] : colors) {
        // Each colour yields two sprites, for example button_round_green and button_green. The
        // first has no border numbers of its own, the second does.
        s.push_back({std::string("button_round_") + name, 112, 112, Button(Hex(hex), true)});
        s.push_back({std::string("button_") + name, 128, 80, Button(Hex(hex), false), {24, 24, 24, 32}});
    }
    s.push_back({"white",
                 16,
                 16,
                 [](cairo_t* cr, double w, double h) {
                     cairo_rectangle(cr, 0, 0, w, h);
                     SetColor(cr, Hex(0xFFFFFF));
                     cairo_fill(cr);
                 },
                 {4, 4, 4, 4}});
    // A green ring inside a white one on the same circle. Strokes of 14 and 8 leave 3 units of
    // white on either side of the green. The radius is 56 at size 128, so the white ring's outer
    // edge is at 63 of the 64 available.
    s.push_back({"diff_frame", 128, 128, [](cairo_t* cr, double w, double) {
                     Circle(cr, w / 2, w / 2, w / 2 - 8);
                     SetColor(cr, Hex(0xFFFFFF));
                     cairo_set_line_width(cr, 14);
                     cairo_stroke(cr);
                     // The circle has to be built again because cairo_stroke clears the path it
                     // has drawn.
                     Circle(cr, w / 2, w / 2, w / 2 - 8);
                     SetColor(cr, Hex(0x43E04A));
                     cairo_set_line_width(cr, 8);
                     cairo_stroke(cr);
                 }});
    s.push_back({"popup_background", 160, 160, Panel(Hex(0xFFF8E1), 36, true), {48, 48, 48, 48}});
    s.push_back({"panel_background", 96, 96, Panel(Hex(0xFFE0B2), 22, true), {28, 28, 28, 28}});
    s.push_back({"panel_light", 96, 96, Panel(Hex(0xFFFFFF), 22, false), {28, 28, 28, 28}});
    s.push_back({"tutorial_hand", 170, 210, PaintTutorialHand});
    s.push_back({"tutorial_tap_ring", 170, 170, PaintTutorialTapRing});
    s.push_back({"tutorial_arrow", 110, 130, PaintTutorialArrow});
    s.push_back({"panel_dark", 96, 96, Panel(Hex(0x5D4037), 22, false), {28, 28, 28, 28}});
    s.push_back({"panel_blue", 96, 96, Panel(Hex(0x81D4FA), 22, true), {28, 28, 28, 28}});
    s.push_back({"header_ribbon",
                 256,
                 72,
                 [](cairo_t* cr, double w, double h) {
                     cairo_move_to(cr, 4, 10);
                     cairo_line_to(cr, w - 4, 10);
                     // The notch tips lie 24 units in from the ends, inside the 40 given as border
                     // on both sides.
                     cairo_line_to(cr, w - 24, h / 2 + 4);
                     cairo_line_to(cr, w - 4, h - 4);
                     cairo_line_to(cr, 4, h - 4);
                     cairo_line_to(cr, 24, h / 2 + 4);
                     cairo_close_path(cr);
                     Flat(cr, Hex(0xE53935), 3);
                 },
                 {40, 0, 40, 0}});
    // The track and the fill share size, corner radius and border, so the fill keeps to the
    // track's outline. Change them together.
    s.push_back({"progress_bar_bg", 64, 32, Panel(Hex(0x6D4C41), 14, false), {16, 0, 16, 0}});
    s.push_back({"progress_bar_fill", 64, 32, Panel(Hex(0x7CB342), 14, false), {16, 0, 16, 0}});
    s.push_back({"shadow",
                 16,
                 16,
                 [](cairo_t* cr, double w, double h) {
                     cairo_rectangle(cr, 0, 0, w, h);
                     cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
                     cairo_fill(cr);
                 },
                 {4, 4, 4, 4}});
    s.push_back({"tooltip_bubble",
                 96,
                 72,
                 [](cairo_t* cr, double w, double h) {
                     RoundRect(cr, 3, 3, w - 6, h - 20, 18);
                     // The tail goes into the same path as the bubble. At height 72 the bubble
                     // ends at y 55 and the tail starts at 54, so the two overlap by one unit
                     // instead of leaving a gap.
                     cairo_move_to(cr, w / 2 - 10, h - 18);
                     cairo_line_to(cr, w / 2, h - 4);
                     cairo_line_to(cr, w / 2 + 10, h - 18);
                     Flat(cr, Hex(0xFFFFFF), 3);
                 },
                 {24, 24, 24, 28}});
    s.push_back({"icon_close", 72, 72, [](cairo_t* cr, double w, double h) {
                     Circle(cr, w / 2, h / 2, w / 2 - 4);
                     Flat(cr, Hex(0xE53935), 3);
                     SetColor(cr, Hex(0xFFFFFF));
                     cairo_set_line_width(cr, 8);
                     cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                     cairo_move_to(cr, w * 0.33, h * 0.33);
                     cairo_line_to(cr, w * 0.67, h * 0.67);
                     cairo_move_to(cr, w * 0.67, h * 0.33);
                     cairo_line_to(cr, w * 0.33, h * 0.67);
                     cairo_stroke(cr);
                 }});
    s.push_back({"icon_check", 72, 72, [](cairo_t* cr, double w, double h) {
                     Circle(cr, w / 2, h / 2, w / 2 - 4);
                     Flat(cr, Hex(0x43A047), 3);
                     SetColor(cr, Hex(0xFFFFFF));
                     cairo_set_line_width(cr, 8);
                     cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                     cairo_move_to(cr, w * 0.28, h * 0.52);
                     cairo_line_to(cr, w * 0.45, h * 0.68);
                     cairo_line_to(cr, w * 0.72, h * 0.34);
                     cairo_stroke(cr);
                 }});
    s.push_back({"icon_lock", 72, 72, [](cairo_t* cr, double w, double h) {
                     // Cairo's angles grow from the right towards the bottom, as y points down, so
                     // PI to 2 * PI is the upper half of the circle. The body drawn next starts at
                     // the same height as the arc's ends.
                     cairo_arc(cr, w / 2, h * 0.42, w * 0.2, PI, 2 * PI);
                     SetColor(cr, Hex(0x757575));
                     cairo_set_line_width(cr, 8);
                     cairo_stroke(cr);
                     RoundRect(cr, w * 0.2, h * 0.42, w * 0.6, h * 0.48, 8);
                     Flat(cr, Hex(0xFFB300), 3);
                 }});
    s.push_back({"icon_timer", 72, 72, [](cairo_t* cr, double w, double h) {
                     Circle(cr, w / 2, h / 2 + 3, w / 2 - 8);
                     Flat(cr, Hex(0xFFFFFF), 5);
                     SetColor(cr, Hex(0x424242));
                     cairo_set_line_width(cr, 5);
                     cairo_move_to(cr, w / 2, h / 2 + 3);
                     cairo_line_to(cr, w / 2, h * 0.28);
                     cairo_move_to(cr, w / 2, h / 2 + 3);
                     cairo_line_to(cr, w * 0.68, h / 2 + 3);
                     cairo_stroke(cr);
                 }});
    s.push_back({"icon_settings", 72, 72, [](cairo_t* cr, double w, double h) {
                     // Eight points with an inner radius close to the outer one, 0.33 against 0.45
                     // of the width, turn the star into a cog.
                     Star(cr, w / 2, h / 2, w * 0.45, w * 0.33, 8);
                     Flat(cr, Hex(0x78909C), 3);
                     Circle(cr, w / 2, h / 2, w * 0.14);
                     SetColor(cr, Hex(0xECEFF1));
                     cairo_fill(cr);
                 }});
    s.push_back({"curtain_panel",
                 128,
                 256,
                 [](cairo_t* cr, double w, double h) {
                     cairo_rectangle(cr, 0, 0, w, h);
                     SetColor(cr, Hex(0x3949AB));
                     cairo_fill(cr);
                     for (int i = 0; i < 4; ++i) {
                         cairo_rectangle(cr, w * (0.1 + 0.22 * i), 0, w * 0.06, h);
                         SetColor(cr, Hex(0x303F9F));
                         cairo_fill(cr);
                     }
                 },
                 {16, 16, 16, 16}});
    s.push_back({"logo", 512, 512, DrawLogo});
    s.push_back({"splash_background", SPLASH_WIDTH, SPLASH_HEIGHT, DrawSplashBackground});
    s.push_back({"icon_hint", 72, 72, [](cairo_t* cr, double w, double h) { QuestIcon(cr, w, h, 6); }});
    for (const ProfileSprite& p : ProfileSprites())
        s.push_back({p.name, p.w, p.h, p.paint, {p.border[0], p.border[1], p.border[2], p.border[3]}});
    return s;
}

// Combines fixed icons with those the options ask for. Names taken from the options are used as
// given, so a duplicate there produces two sprites of one name in the sheet.
std::vector<SheetSprite> IconSprites(const ArtOptions& o) {
    std::vector<SheetSprite> s;
    // These three painters are shared by several entries: "icon_soft" and "coin" show the same
    // picture, as do "icon_hard" and "star". PackSheet still draws one copy per name.
    auto coin = [](cairo_t* cr, double w, double h) { CoinShape(cr, w / 2, h / 2 - 2, w * 0.42); };
    auto star = [](cairo_t* cr, double w, double h) { StarShape(cr, w / 2, h / 2, w * 0.46); };
    auto medal = [](cairo_t* cr, double w, double h) {
        MedalShape(cr, w / 2, h * 0.62, w * 0.3, Hex(0xFFC107));
    };
    for (const auto& [name, paint] : VanityIcons()) s.push_back({name, 96, 96, paint});
    s.push_back({"icon_soft", 96, 96, coin});
    s.push_back({"coin", 96, 96, coin});
    s.push_back({"icon_hard", 96, 96, star});
    s.push_back({"star", 96, 96, star});
    s.push_back({"star_empty", 96, 96, [](cairo_t* cr, double w, double h) {
                     Star(cr, w / 2, h / 2, w * 0.46, w * 0.22);
                     cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                     Flat(cr, Hex(0x8D6E63), 3);
                 }});
    s.push_back({"icon_medal", 96, 96, medal});
    // Names count from 1 while Avatar counts from 0, so icon_element_1 is avatar 0 and
    // icon_element_7 is the first with a hat. A count of zero or less adds none.
    for (int i = 1; i <= o.iconsMaxCount; ++i)
        s.push_back({"icon_element_" + std::to_string(i), 128, 128,
                     [i](cairo_t* cr, double w, double h) { Avatar(cr, w, h, i - 1); }});
    // The league badges, goal icons, cards, rows and coin piles of the progression screens and the
    // shop.
    for (const ProgressionSprite& p : ProgressionSprites(o.leagues))
        s.push_back({p.name, p.w, p.h, p.paint, {p.border[0], p.border[1], p.border[2], p.border[3]}});
    // The number affects only the name and the colour, and is not written on the badge: 50 and
    // above is red, 30 to 49 orange, anything lower green. So 30 gives an orange "30_discount".
    for (int d : o.discounts)
        s.push_back({std::to_string(d) + "_discount", 112, 112, [d](cairo_t* cr, double w, double h) {
                         RGB c = d >= 50 ? Hex(0xE53935) : d >= 30 ? Hex(0xFB8C00) : Hex(0x43A047);
                         Star(cr, w / 2, h / 2, w * 0.47, w * 0.38, 14);
                         cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                         Flat(cr, c, 3);
                         Circle(cr, w / 2, h / 2, w * 0.3);
                         SetColor(cr, Lighter(c, 0.25));
                         cairo_fill(cr);
                     }});
    // Each promo name gets the same picture of three coins, so the painter does not need to
    // capture the name.
    for (const auto& p : o.promoSprites)
        s.push_back({p, 256, 128, [](cairo_t* cr, double w, double h) {
                         RoundRect(cr, 3, 3, w - 6, h - 6, 20);
                         Flat(cr, Hex(0x7E57C2), 4);
                         for (int k = 0; k < 3; ++k) CoinShape(cr, w * (0.25 + 0.25 * k), h * 0.55, h * 0.22);
                     }});
    // The order matters: the position in this list is the number of quarter turns applied to an
    // arrow that points up. With y pointing down a positive turn is clockwise, so entry 1 points
    // right, 2 down and 3 left.
    const char* arrows[] = {"arrow_up", "arrow_right", "arrow_down", "arrow_left"};
    for (int a = 0; a < 4; ++a)
        s.push_back({arrows[a], 96, 96, [a](cairo_t* cr, double w, double h) {
                         cairo_save(cr);
                         cairo_translate(cr, w / 2, h / 2);
                         cairo_rotate(cr, a * PI / 2);
                         cairo_move_to(cr, 0, -h * 0.42);
                         cairo_line_to(cr, w * 0.4, 0);
                         cairo_line_to(cr, w * 0.16, 0);
                         cairo_line_to(cr, w * 0.16, h * 0.42);
                         cairo_line_to(cr, -w * 0.16, h * 0.42);
                         cairo_line_to(cr, -w * 0.16, 0);
                         cairo_line_to(cr, -w * 0.4, 0);
                         cairo_close_path(cr);
                         cairo_restore(cr);
                         cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                         Flat(cr, Hex(0xFFC107), 4);
                     }});
    return s;
}

// Puts the upgrade sprites first, then one sprite for each id in the options. The id alone decides
// what is drawn: its numbers pick type and grade, and its ending picks the framed icon or the full
// picture.
std::vector<SheetSprite> VanitySprites(const ArtOptions& o) {
    std::vector<SheetSprite> s;
    for (const auto& u : VanityUpgradeSprites()) s.push_back({u.name, u.w, u.h, u.paint});
    for (const auto& id : o.vanitySprites) {
        // ids: vanity_{type}_{grade} and vanity_{type}_{grade}_icon
        int type = 0, grade = 1;
        // Scanning stops at the first mismatch, so "vanity_3_2_icon" gives type 3 and grade 2 and
        // the ending is ignored. A number that cannot be read leaves its default, type 0 or grade
        // 1.
        std::sscanf(id.c_str(), "vanity_%d_%d", &type, &grade);
        // The length test comes first because size() - 5 would wrap around for a shorter id, and
        // substr would then throw.
        bool icon = id.size() > 5 && id.substr(id.size() - 5) == "_icon";
        int size = icon ? 96 : 192;
        s.push_back({id, size, size, [type, grade, icon](cairo_t* cr, double w, double h) {
                         if (icon) {
                             RoundRect(cr, 2, 2, w - 4, h - 4, 18);
                             Flat(cr, Hex(0xFFF3E0), 3);
                             cairo_save(cr);
                             cairo_translate(cr, w * 0.08, h * 0.08);
                             DrawVanityGrade(cr, w * 0.84, h * 0.84, type, grade);
                             cairo_restore(cr);
                             // One star per grade, placed from the right edge leftwards every 14
                             // units: at width 96 grade 2 has stars at x 82 and 68.
                             for (int i = 0; i < grade; ++i) {
                                 Star(cr, w - 14 - i * 14, 14, 7, 3);
                                 Flat(cr, Hex(0xFFD600), 1.5);
                             }
                         } else {
                             DrawVanityGrade(cr, w, h, type, grade);
                         }
                     }});
    }
    return s;
}

// DrawAtlases searches the packed sheet for the name "map_art", so the two must agree.
std::vector<SheetSprite> MapSprites() {
    std::vector<SheetSprite> s;
    s.push_back({"map_art", MAP_ART_WIDTH, MAP_ART_HEIGHT, DrawMapArt});
    s.push_back({"map_plot", 192, 128, [](cairo_t* cr, double w, double h) {
                     cairo_save(cr);
                     cairo_translate(cr, w / 2, h / 2);
                     cairo_scale(cr, 1, 0.6);
                     Circle(cr, 0, 0, w * 0.46);
                     cairo_restore(cr);
                     Flat(cr, Hex(0xA1887F), 4);
                 }});
    return s;
}

// Renders one sprite on a surface of exactly its size, with no padding and no description. The
// context is destroyed before encoding, so drawing has ended when the pixels are read.
Bytes DrawSingle(const SheetSprite& d) {
    Surface surface = MakeSurface(d.w, d.h);
    cairo_t* cr = cairo_create(surface.get());
    d.paint(cr, d.w, d.h);
    cairo_destroy(cr);
    return EncodePng(surface.get());
}

// Returns a copy, since the list is a temporary that is gone after the loop. An unknown name gives
// a default SheetSprite without a picture from the list, so callers must pass a name that
// CommonSprites holds.
SheetSprite Common(const std::string& name) {
    for (auto& d : CommonSprites())
        if (d.name == name) return d;
    return {};
}

}  // namespace

// The map sheet must be the last one in the vector while it is being extended, because the code
// reaches it through back(). The two ready-made atlases are appended only after that.
std::vector<AtlasImage> DrawAtlases(const ArtOptions& options) {
    std::vector<AtlasImage> atlases;
    atlases.push_back(PackSheet("ui_common", CommonSprites()));
    atlases.push_back(PackSheet("ui_icons", IconSprites(options)));
    atlases.push_back(PackSheet("ui_vanity", VanitySprites(options)));
    atlases.push_back(PackSheet("map", MapSprites()));
    // The ground is the middle of the map's art: the same pixels, named on their own.
    for (const engine::SpriteRect& r : std::vector<engine::SpriteRect>(atlases.back().atlas.sprites))
        if (r.name == "map_art") {
            // Copying the entry keeps its other fields, such as the border; only the name and
            // rectangle change. The offset is added to where the packer put the art, so the new
            // rectangle follows the art wherever it lands. The PNG stays as it is.
            engine::SpriteRect ground = r;
            ground.name = "map_ground";
            ground.x += MAP_BLEED_X;
            ground.y += MAP_BLEED_Y;
            ground.w = MAP_GROUND_WIDTH;
            ground.h = MAP_GROUND_HEIGHT;
            atlases.back().atlas.sprites.push_back(ground);
        }
    AtlasImage& map = atlases.back();
    // PackSheet sorted the list and wrote the JSON before map_ground existed, so both steps are
    // repeated here. Without them the JSON would lack the new name.
    std::sort(map.atlas.sprites.begin(), map.atlas.sprites.end(),
              [](const engine::SpriteRect& a, const engine::SpriteRect& b) { return a.name < b.name; });
    const std::string mapJson = map.atlas.ToJson().dump(1) + "\n";
    // This is the last use of the reference: the push_back on the next line may reallocate the
    // vector and leave it dangling.
    map.json.assign(mapJson.begin(), mapJson.end());
    atlases.push_back(DrawMatchAtlas());
    atlases.push_back(DrawResultAtlas());
    return atlases;
}

// Tries a range of widths, lays out the rectangles for each and returns the layout with the
// smallest area. Positions come back in the order of the input, whatever order they were placed
// in, so a caller can pair them by index. An empty list with pad 2 gives a sheet of 1 by 2.
SheetLayout LayOutSheet(const std::vector<std::pair<int, int>>& sizes, int pad, int maxWidth) {
    // Each rectangle takes its size plus one padding; the sheet's inner area starts one padding in.
    // Tallest first (then widest, then in the order given), each set where its top ends lowest on
    // the skyline of what stands, then leftmost.
    std::vector<std::size_t> order(sizes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return sizes[a].second != sizes[b].second ? sizes[a].second > sizes[b].second
                                                  : sizes[a].first > sizes[b].first;
    });
    int widest = 1;
    long long area = 0;
    for (const auto& [w, h] : sizes) {
        // With at least this width even the widest rectangle fits at x 0, which is why the search
        // in layOut finds a place for each one.
        widest = std::max(widest, w + 2 * pad);
        area += static_cast<long long>(w + pad) * (h + pad);
    }
    // One flat stretch of the skyline. The segments run from left to right without gaps and
    // together span the inner width. A top is the y below which the stretch is free, measured from
    // 0 in the inner area; pad is added only when a position is stored.
    struct Segment {
        int x, width, top;
    };
    // With pad 2 and width 22, sizes 10x10 and 6x4 become 12x12 and 8x6 in an inner width of 20.
    // The first goes to (2, 2) and leaves segments {0, 12, 12} and {12, 8, 0}. The second would
    // end at 18 from x 0 but at 6 from x 12, so it goes to (14, 2). The sheet is 12 + 2 = 14 high.
    const auto layOut = [&](int width, SheetLayout& out) {
        const int inner = width - pad;
        std::vector<Segment> skyline{{0, inner, 0}};
        out.width = width;
        out.at.assign(sizes.size(), {0, 0});
        int bottom = 0;
        for (std::size_t i : order) {
            const int w = sizes[i].first + pad, h = sizes[i].second + pad;
            int bestTop = std::numeric_limits<int>::max(), bestX = 0;
            std::size_t bestSegment = 0;
            for (std::size_t s = 0; s < skyline.size(); ++s) {
                const int x = skyline[s].x;
                // Segments are ordered by x, so once one start is too far right the later ones are
                // as well.
                if (x + w > inner) break;
                int top = 0;
                // A rectangle may span several segments and has to clear the one reaching furthest
                // down. Free space left beneath it over the others is not used again.
                for (std::size_t k = s; k < skyline.size() && skyline[k].x < x + w; ++k)
                    top = std::max(top, skyline[k].top);
                // The strict comparison keeps the earlier, leftmost start when two end equally
                // low.
                if (top + h < bestTop) {
                    bestTop = top + h;
                    bestX = x;
                    bestSegment = s;
                }
            }
            const int y = bestTop - h;
            out.at[i] = {bestX + pad, y + pad};
            bottom = std::max(bottom, bestTop);
            // The new segment replaces what it covers; a segment it covers in part keeps the rest.
            std::size_t k = bestSegment;
            while (k < skyline.size() && skyline[k].x + skyline[k].width <= bestX + w) ++k;
            // In the example above at width 30 the second segment is {12, 16, 0} and the new
            // rectangle covers x 12 to 20. The cut is 8, which leaves {20, 8, 0}. The erased
            // widths plus the cut add up to w, so the skyline stays without gaps.
            if (k < skyline.size() && skyline[k].x < bestX + w) {
                const int cut = bestX + w - skyline[k].x;
                skyline[k].x += cut;
                skyline[k].width -= cut;
            }
            skyline.erase(skyline.begin() + static_cast<std::ptrdiff_t>(bestSegment),
                          skyline.begin() + static_cast<std::ptrdiff_t>(k));
            skyline.insert(skyline.begin() + static_cast<std::ptrdiff_t>(bestSegment), {bestX, w, bestTop});
            // Neighbours of one height become one segment.
            for (std::size_t m = 0; m + 1 < skyline.size();) {
                if (skyline[m].top == skyline[m + 1].top) {
                    skyline[m].width += skyline[m + 1].width;
                    skyline.erase(skyline.begin() + static_cast<std::ptrdiff_t>(m + 1));
                } else {
                    ++m;
                }
            }
        }
        out.height = bottom + pad;
    };
    SheetLayout best;
    long long bestArea = std::numeric_limits<long long>::max();
    // Widths narrower than the square root of the area would only make tall sheets; start there.
    int first = std::max(widest, static_cast<int>(std::sqrt(static_cast<double>(area)) * 0.5));
    // Capping the start at the loop's upper limit makes sure that at least one width is tried, so
    // best is filled. A rectangle wider than maxWidth raises that limit, and the sheet then
    // exceeds maxWidth.
    first = std::min(first, std::max(widest, maxWidth));
    // For the sizes 10x10 and 6x4 with pad 2 the search starts at 14, where they stack to 14 by
    // 20, an area of 280. Width 22 puts them side by side at 22 by 14, an area of 308, so 14 wins.
    // On equal areas the narrower sheet is kept.
    for (int width = first; width <= std::max(widest, maxWidth); width += 8) {
        SheetLayout layout;
        layOut(width, layout);
        const long long a = static_cast<long long>(layout.width) * layout.height;
        if (a < bestArea) {
            bestArea = a;
            best = std::move(layout);
        }
    }
    return best;
}

// Sizes, positions and sprites are matched by index, so the description list may be sorted only
// after the drawing loop. Names are not checked for duplicates.
AtlasImage PackSheet(const std::string& name, const std::vector<SheetSprite>& sprites) {
    constexpr int PAD = 2;
    std::vector<std::pair<int, int>> sizes;
    sizes.reserve(sprites.size());
    for (const auto& d : sprites) sizes.emplace_back(d.w, d.h);
    const SheetLayout layout = LayOutSheet(sizes, PAD);
    AtlasImage out;
    out.name = name;
    out.atlas.name = name;
    out.atlas.textureEntry = name + ".png";
    out.atlas.width = layout.width;
    out.atlas.height = layout.height;
    Surface surface = MakeSurface(layout.width, layout.height);
    cairo_t* cr = cairo_create(surface.get());
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const auto& d = sprites[i];
        engine::SpriteRect r;
        r.name = d.name;
        r.x = layout.at[i].first;
        r.y = layout.at[i].second;
        r.w = d.w;
        r.h = d.h;
        for (int k = 0; k < 4; ++k) r.border[k] = d.border[k];
        out.atlas.sprites.push_back(r);
        cairo_save(cr);
        // The rectangle is in sheet coordinates, so the clip must come before the translate. It
        // stops a painter from drawing over its neighbours.
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_clip(cr);
        cairo_translate(cr, r.x, r.y);
        d.paint(cr, r.w, r.h);
        // Drops the clip, the offset and whatever line or colour settings the painter left. The
        // current path is not part of that state, so a painter has to use up its path, or the
        // remainder would join the next sprite's clip.
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    out.png = EncodePng(surface.get());
    std::sort(out.atlas.sprites.begin(), out.atlas.sprites.end(),
              [](const engine::SpriteRect& a, const engine::SpriteRect& b) { return a.name < b.name; });
    // Written after the sort, so the text lists sprites by name, and adding a sprite does not
    // reorder the others.
    const std::string json = out.atlas.ToJson().dump(1) + "\n";
    out.json.assign(json.begin(), json.end());
    return out;
}

// This and DrawWhiteSprite give the same pictures that the ui_common sheet holds, as separate PNG
// files without padding. A change to the entry in CommonSprites alters both.
Bytes DrawFrameSprite() {
    return DrawSingle(Common("diff_frame"));
}
Bytes DrawWhiteSprite() {
    return DrawSingle(Common("white"));
}

}  // namespace content
