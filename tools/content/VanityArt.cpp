/*
 * Supplies the content for upgrading the estate: its label texts, an icon, the painters of the
 * repair kit's sprites, and the keyframes that move the kit and the pet. The sprites and icons are
 * tables that pair a name with a painter, so a caller can go through them without knowing the
 * drawings. The keyframes depend on the sprites' sizes and on each other: for every kit size an
 * "in" clip ends in the pose where "idle" begins, and "out" starts from that pose again.
 */
#include "tools/content/VanityArt.h"

#include <algorithm>
#include <cmath>

#include "tools/content/DrawKit.h"
#include "tools/content/EstateArt.h"
#include "tools/content/Raster.h"

namespace content {

// Each row is a key, the English text and the Russian text; the table is built once, on the first
// call.
const std::vector<std::array<const char*, 3>>& VanityTexts() {
    static const std::vector<std::array<const char*, 3>> texts = {
        {"estate_label", "Estate", "Поместье"},
        {"vanity_max_level", "Fully upgraded!", "Улучшено полностью!"},
    };
    return texts;
}

namespace {

// The house of the second grade, as the estate's sign.
void EstateIcon(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    // Leaves a margin of 4 % at the left and right and 6 % at the top and bottom, since 0.06 +
    // 0.88 = 0.94.
    cairo_translate(cr, w * 0.04, h * 0.06);
    DrawVanityGrade(cr, w * 0.92, h * 0.88, 1, 2);
    cairo_restore(cr);
}

// Only adds the box to the path; nothing shows until the caller outlines it.
void Box(cairo_t* cr, double x, double y, double w, double h) {
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, x, y, w, h);
}

// A highlight along the top and left edges of a box: the light comes from the top left.
void Lit(cairo_t* cr, double x, double y, double w, double h, RGB fill) {
    // Both strips go into one path and are filled once, so the corner where they overlap is no
    // more opaque than the rest. The minimum of 2 takes over when a side is shorter than about 11,
    // where 18 % would be too thin. Sides must be longer than 6 for the inset to work.
    SetColor(cr, Lighter(fill, 0.45), 0.8);
    cairo_rectangle(cr, x + 3, y + 3, w - 6, std::max(2.0, h * 0.18));
    cairo_rectangle(cr, x + 3, y + 3, std::max(2.0, w * 0.18), h - 6);
    cairo_fill(cr);
}

void Scaffold(cairo_t* cr, double w, double h) {
    const RGB wood = Hex(0xC8944F), plank = Hex(0xE0B36A);
    const double pole = w * 0.12;
    // the braces behind, then the poles, then the planks
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, Darker(wood, 0.45));
    cairo_set_line_width(cr, pole * 0.6);
    cairo_move_to(cr, pole, h * 0.92);
    cairo_line_to(cr, w - pole, h * 0.5);
    cairo_move_to(cr, pole, h * 0.48);
    cairo_line_to(cr, w - pole, h * 0.1);
    cairo_stroke(cr);
    // The same braces again, narrower, over the dark ones: stroking clears the path, so it has to
    // be built anew. At a width of 120 the dark line is 8.64 wide and this one 5.04, which leaves
    // a rim of 1.8 on each side.
    SetColor(cr, wood);
    cairo_set_line_width(cr, pole * 0.35);
    cairo_move_to(cr, pole, h * 0.92);
    cairo_line_to(cr, w - pole, h * 0.5);
    cairo_move_to(cr, pole, h * 0.48);
    cairo_line_to(cr, w - pole, h * 0.1);
    cairo_stroke(cr);
    // The poles are centred on the braces' ends and hide them. At a width of 120 they start at 7.2
    // and 98.4 and are 14.4 wide, so both sides keep a margin of 7.2.
    for (double x : {pole * 0.5, w - pole * 1.5}) {
        Box(cr, x, 4, pole, h - 6);
        Outlined(cr, wood, 3);
        Lit(cr, x, 4, pole, h - 6, wood);
    }
    for (double y : {h * 0.06, h * 0.46}) {
        Box(cr, 2, y, w - 4, h * 0.09);
        Outlined(cr, plank, 3);
        Lit(cr, 2, y, w - 4, h * 0.09, plank);
    }
}

void Hammer(cairo_t* cr, double w, double h) {
    const RGB handle = Hex(0x8D5A2B), steel = Hex(0x90A4AE);
    // the handle from the bottom centre up; the head across its top
    RoundRect(cr, w * 0.43, h * 0.28, w * 0.14, h * 0.7, w * 0.06);
    Outlined(cr, handle, 3);
    SetColor(cr, Lighter(handle, 0.4), 0.8);
    cairo_rectangle(cr, w * 0.455, h * 0.32, w * 0.035, h * 0.6);
    cairo_fill(cr);
    // Drawn after the handle, whose top 4 % of the height it covers, so no gap shows between them.
    RoundRect(cr, w * 0.14, h * 0.06, w * 0.72, h * 0.26, w * 0.05);
    Outlined(cr, steel, 3);
    Lit(cr, w * 0.14, h * 0.06, w * 0.72, h * 0.26, steel);
}

void Cone(cairo_t* cr, double w, double h) {
    const RGB orange = Hex(0xFF7043);
    RoundRect(cr, w * 0.04, h * 0.82, w * 0.92, h * 0.15, 4);
    Outlined(cr, orange, 3);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, w * 0.42, h * 0.04);
    cairo_line_to(cr, w * 0.58, h * 0.04);
    cairo_line_to(cr, w * 0.84, h * 0.84);
    cairo_line_to(cr, w * 0.16, h * 0.84);
    cairo_close_path(cr);
    Outlined(cr, orange, 3);
    // The white band follows the cone's slant and stays just inside its edge: at 0.34 of the
    // height the edge is at 0.3225 of the width and the band starts at 0.33. Changing the cone's
    // corners means moving these too.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, w * 0.33, h * 0.34);
    cairo_line_to(cr, w * 0.67, h * 0.34);
    cairo_line_to(cr, w * 0.74, h * 0.54);
    cairo_line_to(cr, w * 0.26, h * 0.54);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xFAFAFA));
    cairo_fill(cr);
    SetColor(cr, Lighter(orange, 0.45), 0.8);
    cairo_move_to(cr, w * 0.44, h * 0.1);
    cairo_line_to(cr, w * 0.3, h * 0.78);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void Helmet(cairo_t* cr, double w, double h) {
    const RGB yellow = Hex(0xFFCA28);
    RoundRect(cr, w * 0.02, h * 0.7, w * 0.96, h * 0.22, h * 0.1);
    Outlined(cr, yellow, 3);
    cairo_new_sub_path(cr);
    // With y pointing down, the angles from PI to 2 PI give the upper half of the circle. The
    // radius comes from the width alone, so the dome fits only while 0.38 w is less than 0.74 h;
    // at 68 x 50 that is 25.84 against 37.
    cairo_arc(cr, w * 0.5, h * 0.74, w * 0.38, PI, 2 * PI);
    cairo_close_path(cr);
    Outlined(cr, yellow, 3);
    SetColor(cr, Lighter(yellow, 0.5), 0.9);
    cairo_new_sub_path(cr);
    cairo_arc(cr, w * 0.4, h * 0.5, w * 0.12, PI * 1.05, PI * 1.6);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void Spark(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = w / 2 - 1;
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.97, 0.8, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.5, 0);
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up just the one from
    // creating it.
    cairo_pattern_destroy(glow);
    cairo_new_sub_path(cr);
    for (int i = 0; i < 8; ++i) {
        // Even steps are tips at 0.95 of the radius and odd ones notches at 0.2, which makes a
        // four-pointed star with its first tip straight up. For w = 40 the tips lie 18.05 from the
        // centre and the notches 3.8.
        const double a = -PI / 2 + i * PI / 4, d = i % 2 ? r * 0.2 : r * 0.95;
        if (i == 0)
            cairo_move_to(cr, cx + d * std::cos(a), cy + d * std::sin(a));
        else
            cairo_line_to(cr, cx + d * std::cos(a), cy + d * std::sin(a));
    }
    cairo_close_path(cr);
    SetColor(cr, Hex(0xFFFDE7));
    cairo_fill(cr);
}

using Json = nlohmann::json;

Json Key(double time, Json value) {
    return {{"time", time}, {"value", std::move(value)}};
}
// A pair for tracks with two axes: positions, and scales that differ in x and y.
Json At(double x, double y) {
    return Json::array({x, y});
}

}  // namespace

// The scaffold's height of 168 is repeated in the animations as the height at which the hard hat
// rests, so the two have to change together.
const std::vector<VanityUpgradeSprite>& VanityUpgradeSprites() {
    static const std::vector<VanityUpgradeSprite> sprites = {
        {"repair_scaffold", 120, 168, Scaffold}, {"repair_hammer", 72, 84, Hammer},
        {"repair_cone", 52, 64, Cone},           {"repair_helmet", 68, 50, Helmet},
        {"upgrade_spark", 40, 40, Spark},
    };
    return sprites;
}

std::vector<std::pair<std::string, nlohmann::json>> BuildVanityAnimations() {
    // The kit stands on the object's base line: the scaffold on the left, the cone on the right, the
    // hard hat on the scaffold, the hammer over the object. A bigger kit works longer.
    const Json scaffoldAt = At(-105, 0), coneAt = At(110, 0), helmetAt = At(-105, 168),
               hammerAt = At(30, 150);
    Json clips = Json::object();
    // The second number is how many hammer strokes one idle clip holds: 3, 4 or 5, lasting 1.2,
    // 1.6 or 2.0.
    const std::pair<const char*, int> sizes[] = {{"small", 3}, {"medium", 4}, {"big", 5}};
    for (const auto& [size, strokes] : sizes) {
        const std::string name(size);
        // The parts arrive in turn: the scaffold grows from its base and overshoots to 1.08, the
        // cone pops up from 0.15, the hat drops from 300, and the hammer fades in last. The final
        // values are those the idle clip starts from.
        clips["in_" + name] = {
            {"duration", 0.5},
            {"parts",
             {{"Scaffold",
               {{"position", {Key(0, scaffoldAt)}},
                {"scale", {Key(0, At(1, 0)), Key(0.3, At(1, 1.08)), Key(0.45, At(1, 1))}},
                {"alpha", {Key(0, 0), Key(0.15, 1)}}}},
              {"Cone",
               {{"position", {Key(0, coneAt)}},
                {"scale", {Key(0, 0), Key(0.15, 0), Key(0.35, 1.2), Key(0.5, 1)}},
                {"alpha", {Key(0, 1)}}}},
              {"Helmet",
               {{"position", {Key(0, At(-105, 300)), Key(0.2, At(-105, 300)), Key(0.45, helmetAt)}},
                {"alpha", {Key(0, 0), Key(0.2, 0), Key(0.3, 1)}},
                {"rotation", {Key(0, -20), Key(0.45, 0)}}}},
              {"Hammer",
               {{"position", {Key(0, hammerAt)}},
                {"rotation", {Key(0, 20)}},
                {"alpha", {Key(0, 0), Key(0.3, 0), Key(0.5, 1)}}}}}}};
        // each stroke: the hammer lifts, strikes, and comes back; the scaffold and the hat feel it
        Json hammer = Json::array(), hat = Json::array(), scaffold = Json::array();
        const double stroke = 0.4;
        for (int i = 0; i < strokes; ++i) {
            // In the third stroke t is 0.8: the hammer is lifted at 1.0 and strikes at 1.1, and at
            // 1.14 the hat has jumped by 8 and the scaffold is squashed. The hammer's return needs
            // no key here, as the next stroke's first key, or the closing one, brings it back to
            // 20.
            const double t = i * stroke;
            hammer.push_back(Key(t, 20));
            hammer.push_back(Key(t + 0.2, 50));
            hammer.push_back(Key(t + 0.3, -25));
            hat.push_back(Key(t + 0.3, helmetAt));
            hat.push_back(Key(t + 0.34, At(-105, 176)));
            scaffold.push_back(Key(t + 0.3, At(1, 1)));
            scaffold.push_back(Key(t + 0.34, At(1.02, 0.97)));
        }
        const double idle = strokes * stroke;
        // These closing keys put all three parts back at rest exactly at the clip's end, so it can
        // repeat without a jump.
        hammer.push_back(Key(idle, 20));
        hat.push_back(Key(idle, helmetAt));
        scaffold.push_back(Key(idle, At(1, 1)));
        clips["idle_" + name] = {
            {"duration", idle},
            {"parts",
             {{"Scaffold", {{"position", {Key(0, scaffoldAt)}}, {"scale", scaffold}, {"alpha", {Key(0, 1)}}}},
              {"Cone", {{"position", {Key(0, coneAt)}}, {"scale", {Key(0, 1)}}, {"alpha", {Key(0, 1)}}}},
              {"Helmet", {{"position", hat}, {"rotation", {Key(0, 0)}}, {"alpha", {Key(0, 1)}}}},
              {"Hammer", {{"position", {Key(0, hammerAt)}}, {"rotation", hammer}, {"alpha", {Key(0, 1)}}}}}}};
        // Has only the tracks that change. The cone needs no alpha, since it shrinks to nothing.
        clips["out_" + name] = {
            {"duration", 0.45},
            {"parts",
             {{"Scaffold",
               {{"scale", {Key(0, At(1, 1)), Key(0.4, At(1, 0))}}, {"alpha", {Key(0, 1), Key(0.4, 0)}}}},
              {"Cone", {{"scale", {Key(0, 1), Key(0.1, 1.15), Key(0.35, 0)}}}},
              {"Helmet",
               {{"position", {Key(0, helmetAt), Key(0.3, At(-105, 260))}},
                {"alpha", {Key(0, 1), Key(0.3, 0)}}}},
              {"Hammer", {{"rotation", {Key(0, 20), Key(0.3, 90)}}, {"alpha", {Key(0, 1), Key(0.25, 0)}}}}}}};
    }
    // The action is a hop that starts and ends in the idle pose: a crouch at 0.1, the peak of 46
    // at 0.35, a squashed landing at 0.6 and rest from 0.75. The scales widen one axis as they
    // shorten the other, as in 1.1 by 0.9, so the body seems to keep its volume.
    Json pet = {{"clips",
                 {{"idle",
                   // The pet sits still between its hops: a still screen is not drawn again, so a
                   // pet that never stopped moving would keep the whole main screen redrawing.
                   {{"duration", 5.0},
                    {"parts",
                     {{"Body",
                       {{"position", {Key(0, At(0, 0))}},
                        {"rotation", {Key(0, 0)}},
                        {"scale", {Key(0, At(1, 1))}}}}}}}},
                  {"action",
                   {{"duration", 0.8},
                    {"parts",
                     {{"Body",
                       {{"position",
                         {Key(0, At(0, 0)), Key(0.1, At(0, 0)), Key(0.35, At(0, 46)), Key(0.6, At(0, 0)),
                          Key(0.8, At(0, 0))}},
                        {"scale",
                         {Key(0, At(1, 1)), Key(0.1, At(1.1, 0.9)), Key(0.35, At(0.94, 1.08)),
                          Key(0.6, At(1.12, 0.88)), Key(0.75, At(1, 1))}},
                        {"rotation", {Key(0, 0), Key(0.3, -6), Key(0.45, 6), Key(0.6, 0)}}}}}}}}}}};
    return {{"repair_kit_animation", Json{{"clips", clips}}}, {"pet_animation", pet}};
}

const std::vector<std::pair<std::string, VanityIconPainter>>& VanityIcons() {
    static const std::vector<std::pair<std::string, VanityIconPainter>> icons = {
        {"icon_estate", EstateIcon},
    };
    return icons;
}

}  // namespace content
