/*
 * Paints the pictures of the win and lose results with cairo, packs them into one atlas, and
 * builds the keyframe animations that move them as JSON. Each painter receives a context and the
 * sprite's size, and places its shapes mostly as fractions of that size, later shapes covering
 * earlier ones. ResultSprites ties painters to names and sizes, and DrawResultAtlas packs that
 * list. BuildResultAnimations assembles a start and an idle clip per figure through Key and Clip.
 * Its names repeat the sprite names, so the two lists have to change together.
 */
#include "tools/content/ResultArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/content/DrawKit.h"

namespace content {
namespace {

using Json = nlohmann::json;

// A rounded cream panel with a darker lip and a highlight band.
void Panel(cairo_t* cr, double w, double h) {
    // The lip is painted first and ends lower than the face: at h = 200 it reaches 197 and the
    // face 189, which leaves a strip of 8 showing under the panel, less the outline.
    RoundRect(cr, 3, 8, w - 6, h - 11, 36);
    SetColor(cr, Hex(0xC9A57A));
    cairo_fill(cr);
    RoundRect(cr, 3, 3, w - 6, h - 14, 36);
    Outlined(cr, Hex(0xFFF6E0), 5);
    RoundRect(cr, 16, 14, w - 32, 26, 13);
    SetColor(cr, Hex(0xFFFFFF), 0.5);
    cairo_fill(cr);
}

void Line(cairo_t* cr, double w, double h) {
    // The radius is half the height of the inset shape, so the ends are half circles: h = 60 gives
    // a shape 56 high with radius 28.
    RoundRect(cr, 2, 2, w - 4, h - 4, h / 2 - 2);
    Outlined(cr, Hex(0xF6DFA6), 3);
}

void Sunburst(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = w / 2;
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.6, 0.95);
    cairo_pattern_add_color_stop_rgba(glow, 0.55, 1, 0.78, 0.25, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.7, 0.2, 0);
    // Sixteen wedges, each PI / 16 wide and starting 2 * PI / 16 apart, so rays and gaps are
    // equally wide at 11.25 degrees. The glow reaches alpha 0 at the radius, which hides the arc
    // ends of the wedges.
    for (int i = 0; i < 16; ++i) {
        const double a = i * 2 * PI / 16;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a, a + PI / 16);
        cairo_close_path(cr);
    }
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // Scatters 24 sparks by fixed arithmetic, so each run draws the same picture. The angle steps
    // by 2.4 radians, about 137.5 degrees, which keeps neighbours in the sequence apart. For i = 3
    // the fraction of 1.11 is 0.11, which puts the spark at 0.366 of the radius with size 6.
    for (int i = 0; i < 24; ++i) {
        const double a = i * 2.4, d = r * (0.3 + 0.6 * std::fmod(i * 0.37, 1.0));
        const double x = cx + d * std::cos(a), y = cy + d * std::sin(a), s = 6 + (i % 3) * 3;
        cairo_move_to(cr, x, y - s);
        cairo_line_to(cr, x + s / 3, y - s / 3);
        cairo_line_to(cr, x + s, y);
        cairo_line_to(cr, x + s / 3, y + s / 3);
        cairo_line_to(cr, x, y + s);
        cairo_line_to(cr, x - s / 3, y + s / 3);
        cairo_line_to(cr, x - s, y);
        cairo_line_to(cr, x - s / 3, y - s / 3);
        cairo_close_path(cr);
    }
    SetColor(cr, Hex(0xFFFFFF), 0.85);
    cairo_fill(cr);
}

void Storm(cairo_t* cr, double w, double h) {
    cairo_pattern_t* dusk = cairo_pattern_create_radial(w / 2, h * 0.55, 0, w / 2, h * 0.55, w / 2);
    cairo_pattern_add_color_stop_rgba(dusk, 0, 0.35, 0.38, 0.55, 0.85);
    cairo_pattern_add_color_stop_rgba(dusk, 1, 0.2, 0.2, 0.32, 0);
    cairo_arc(cr, w / 2, h * 0.55, w / 2, 0, 2 * PI);
    cairo_set_source(cr, dusk);
    cairo_fill(cr);
    cairo_pattern_destroy(dusk);
    // Centre x, centre y and radius of each puff. The radius is a fraction of the width, so the
    // puffs stay round in a sprite that is not square.
    const double puffs[][3] = {{0.22, 0.28, 0.13}, {0.38, 0.22, 0.16}, {0.56, 0.24, 0.15}, {0.74, 0.29, 0.13},
                               {0.3, 0.34, 0.12},  {0.5, 0.35, 0.14},  {0.68, 0.35, 0.12}};
    // The outline first, the fill over it: one cloud, not a heap of rings.
    auto puffPath = [&](double grow) {
        // Each circle opens its own sub-path, otherwise cairo would draw a line from the end of
        // one circle to the start of the next.
        for (const auto& p : puffs) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, p[0] * w, p[1] * h, p[2] * w + grow, 0, 2 * PI);
        }
    };
    puffPath(4);
    SetColor(cr, Hex(0x3C4054));
    cairo_fill(cr);
    puffPath(0);
    SetColor(cr, Hex(0x5B6178));
    cairo_fill(cr);
    // Lights each puff from the upper left. The offset is about 0.39 of the radius and the size
    // 0.45, so a highlight reaches 0.84 at most and stays within its puff. They are filled as one
    // path, so overlaps do not double the 0.7 alpha.
    for (const auto& p : puffs) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, p[0] * w - p[2] * w * 0.25, p[1] * h - p[2] * w * 0.3, p[2] * w * 0.45, 0, 2 * PI);
    }
    SetColor(cr, Hex(0x747B96), 0.7);
    cairo_fill(cr);
    // Spreads the rain by fixed steps instead of random numbers. For i = 2 the fractions 0.236 and
    // 0.74 put a streak at about 0.315 of the width and 0.746 of the height.
    for (int i = 0; i < 30; ++i) {
        const double x = w * (0.15 + 0.7 * std::fmod(i * 0.618, 1.0)),
                     y = h * (0.45 + 0.4 * std::fmod(i * 0.37, 1.0));
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - 6, y + 22);
    }
    SetColor(cr, Hex(0xA9B8E0), 0.7);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

Painter Cup(RGB metal, bool cracked) {
    // The metal and the flag are captured by value, because the painter is called after Cup has
    // returned and its parameters are gone.
    return [metal, cracked](cairo_t* cr, double w, double h) {
        // The handles.
        cairo_set_line_width(cr, w * 0.07);
        SetColor(cr, Darker(metal, 0.2));
        // Cairo's y axis points down, so this arc runs from the bottom over the left side to the
        // top. The stroke clears the path, which keeps the two handles from being joined by a
        // line.
        cairo_arc(cr, w * 0.22, h * 0.3, w * 0.14, PI * 0.5, PI * 1.5);
        cairo_stroke(cr);
        cairo_arc(cr, w * 0.78, h * 0.3, w * 0.14, -PI * 0.5, PI * 0.5);
        cairo_stroke(cr);
        // The bowl.
        cairo_move_to(cr, w * 0.2, h * 0.1);
        cairo_line_to(cr, w * 0.8, h * 0.1);
        cairo_curve_to(cr, w * 0.8, h * 0.45, w * 0.65, h * 0.58, w * 0.55, h * 0.6);
        cairo_line_to(cr, w * 0.45, h * 0.6);
        cairo_curve_to(cr, w * 0.35, h * 0.58, w * 0.2, h * 0.45, w * 0.2, h * 0.1);
        cairo_close_path(cr);
        Outlined(cr, metal, 5);
        // The stem and the base.
        cairo_rectangle(cr, w * 0.44, h * 0.6, w * 0.12, h * 0.16);
        Outlined(cr, Darker(metal, 0.1), 4);
        RoundRect(cr, w * 0.26, h * 0.76, w * 0.48, h * 0.1, 8);
        Outlined(cr, metal, 4);
        RoundRect(cr, w * 0.2, h * 0.86, w * 0.6, h * 0.11, 8);
        Outlined(cr, Hex(0x7B4A2D), 4);
        // The shine.
        cairo_move_to(cr, w * 0.3, h * 0.15);
        cairo_curve_to(cr, w * 0.3, h * 0.35, w * 0.36, h * 0.45, w * 0.42, h * 0.5);
        SetColor(cr, Lighter(metal, 0.6), 0.8);
        cairo_set_line_width(cr, w * 0.04);
        cairo_stroke(cr);
        // The crack takes the place of the star. It starts on the rim at 0.1 of the height and
        // comes after the shine, so that it stays dark across it.
        if (cracked) {
            cairo_move_to(cr, w * 0.58, h * 0.1);
            cairo_line_to(cr, w * 0.52, h * 0.22);
            cairo_line_to(cr, w * 0.6, h * 0.3);
            cairo_line_to(cr, w * 0.5, h * 0.44);
            SetColor(cr, Darker(metal, 0.6));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        } else {
            // A star on the bowl.
            cairo_new_sub_path(cr);
            // Ten points at steps of 36 degrees, starting straight up, with even ones as tips and
            // odd ones as notches. At w = 300 the tips lie 33 from the centre and the notches 15.
            for (int i = 0; i < 10; ++i) {
                const double a = -PI / 2 + i * PI / 5, r = i % 2 ? w * 0.05 : w * 0.11;
                const double x = w * 0.5 + r * std::cos(a), y = h * 0.3 + r * std::sin(a);
                i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
            Outlined(cr, Hex(0xFFF3B0), 3);
        }
    };
}

void House(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, w * 0.18, h * 0.45, w * 0.64, h * 0.5);
    Outlined(cr, Hex(0xF2D7A6), 4);
    // The roof comes after the walls because its eaves, at 0.5 of the height, have to cover the
    // top edge of the walls at 0.45.
    cairo_move_to(cr, w * 0.08, h * 0.5);
    cairo_line_to(cr, w * 0.5, h * 0.1);
    cairo_line_to(cr, w * 0.92, h * 0.5);
    cairo_close_path(cr);
    Outlined(cr, Hex(0xD9534F), 4);
    // The chimney's foot at 0.34 of the height meets the right slope, which passes 0.338 at the
    // chimney's outer edge (x = 0.75). Moving it further right would leave it hanging in the air.
    cairo_rectangle(cr, w * 0.66, h * 0.14, w * 0.09, h * 0.2);
    Outlined(cr, Hex(0x8D6E63), 3);
    RoundRect(cr, w * 0.42, h * 0.66, w * 0.16, h * 0.29, 8);
    Outlined(cr, Hex(0x8D5A3B), 3);
    // With a width of 0.13 the windows span 0.25 to 0.38 and 0.62 to 0.75, mirrored about the
    // middle and clear of the door between 0.42 and 0.58.
    for (double x : {0.25, 0.62}) {
        cairo_rectangle(cr, w * x, h * 0.56, w * 0.13, h * 0.13);
        Outlined(cr, Hex(0xFFE58A), 3);
    }
}

void League(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, w * 0.5, h * 0.04);
    cairo_line_to(cr, w * 0.9, h * 0.18);
    cairo_curve_to(cr, w * 0.9, h * 0.6, w * 0.7, h * 0.85, w * 0.5, h * 0.96);
    cairo_curve_to(cr, w * 0.3, h * 0.85, w * 0.1, h * 0.6, w * 0.1, h * 0.18);
    cairo_close_path(cr);
    Outlined(cr, Hex(0x5C7CFA), 5);
    cairo_new_sub_path(cr);
    // The same walk as the star in Cup, with tips at 0.24 of the width and notches at 0.1.
    for (int i = 0; i < 10; ++i) {
        const double a = -PI / 2 + i * PI / 5, r = i % 2 ? w * 0.1 : w * 0.24;
        const double x = w * 0.5 + r * std::cos(a), y = h * 0.45 + r * std::sin(a);
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    Outlined(cr, Hex(0xFFD54F), 4);
}

void Lightning(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, w * 0.62, h * 0.02);
    cairo_line_to(cr, w * 0.18, h * 0.52);
    cairo_line_to(cr, w * 0.46, h * 0.52);
    cairo_line_to(cr, w * 0.3, h * 0.98);
    cairo_line_to(cr, w * 0.86, h * 0.4);
    cairo_line_to(cr, w * 0.56, h * 0.4);
    cairo_line_to(cr, w * 0.78, h * 0.02);
    cairo_close_path(cr);
    Outlined(cr, Hex(0xFFF176), 4);
}

// A white four-pointed sparkle with a soft glow (tinted by the effects that use it).
void Sparkle(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2;
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, w / 2);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.8);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_arc(cr, cx, cy, w / 2, 0, 2 * PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_move_to(cr, cx, 0);
    // Both control points of each curve coincide close to the centre, which pulls the sides
    // inwards and leaves thin tips. At size 48 the first side runs from (24, 0) to (48, 24)
    // through (29.16, 18.84).
    cairo_curve_to(cr, cx + w * 0.06, cy - h * 0.06, cx + w * 0.06, cy - h * 0.06, w, cy);
    cairo_curve_to(cr, cx + w * 0.06, cy + h * 0.06, cx + w * 0.06, cy + h * 0.06, cx, h);
    cairo_curve_to(cr, cx - w * 0.06, cy + h * 0.06, cx - w * 0.06, cy + h * 0.06, 0, cy);
    cairo_curve_to(cr, cx - w * 0.06, cy - h * 0.06, cx - w * 0.06, cy - h * 0.06, cx, 0);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
}

// The whole cup and the cracked one come from one painter factory and share a size. The panel, the
// line and the sparkle have no animation below.
std::vector<SheetSprite> ResultSprites() {
    return {
        {"result_panel", 200, 200, Panel, {48, 48, 48, 48}},
        {"result_line", 120, 60, Line, {28, 28, 28, 28}},
        {"result_win_bg", 512, 512, Sunburst},
        {"result_lose_bg", 512, 512, Storm},
        {"result_cup", 300, 340, Cup(Hex(0xFFC83D), false)},
        {"result_cup_broken", 300, 340, Cup(Hex(0xA4A9B8), true)},
        {"result_house", 280, 280, House},
        {"result_league", 220, 240, League},
        {"result_lightning", 140, 280, Lightning},
        {"sparkle", 48, 48, Sparkle},
    };
}

Json Key(double time, Json value, const char* curve = nullptr) {
    Json k = {{"time", time}, {"value", std::move(value)}};
    // Without a curve the field is left out altogether, not written as null.
    if (curve) k["curve"] = curve;
    return k;
}

Json Clip(const std::string& part, Json tracks, Json events = Json::array()) {
    // A braced list becomes a JSON object when each element is a pair starting with a string, so
    // the tracks end up keyed by the part's name. Lists of Key results become arrays, since their
    // elements are objects. A clip without events carries no "events" field.
    Json clip = {{"parts", {{part, std::move(tracks)}}}};
    if (!events.empty()) clip["events"] = std::move(events);
    return clip;
}

}  // namespace

AtlasImage DrawResultAtlas() {
    return PackSheet("ui_result", ResultSprites());
}

// Within a figure, a track present in both clips starts its idle with the value the start clip
// ends on, and each idle track ends as it began (a turn of -360 is the same angle). Keep both when
// editing keys, or the figure jumps at the change of clips or when the idle repeats.
std::vector<std::pair<std::string, Json>> BuildResultAnimations() {
    std::vector<std::pair<std::string, Json>> out;
    auto add = [&out](const std::string& sprite, Json start, Json idle) {
        out.emplace_back(sprite + "_animation",
                         Json{{"clips", {{"start", std::move(start)}, {"idle", std::move(idle)}}}});
    };
    // Figures are keyed by their node names: Background, Cup, House, League, Lightning.
    add("result_win_bg",
        Clip("Background", {{"alpha", {Key(0, 0), Key(0.6, 1)}}, {"scale", {Key(0, 0.6), Key(0.6, 1.0)}}}),
        Clip("Background", {{"rotation", {Key(0, 0), Key(12, -360)}}, {"alpha", {Key(0, 1)}}}));
    // Scale and rotation share their key times, so the swing to 8 degrees falls together with the
    // overshoot to 1.25, and both come to rest at 1.0.
    add("result_cup",
        Clip("Cup", {{"scale", {Key(0, 0), Key(0.5, 1.25), Key(0.8, 0.95), Key(1.0, 1.0)}},
                     {"rotation", {Key(0, -20), Key(0.5, 8), Key(0.8, -3), Key(1.0, 0)}}}),
        Clip("Cup", {{"scale", {Key(0, 1.0), Key(1, 1.04), Key(2, 1.0)}}, {"rotation", {Key(0, 0)}}}));
    // The house passes its resting y of -120 by 20, swings back 10 too far and settles. It is
    // fully visible at 0.3, before it arrives at 0.4.
    add("result_house",
        Clip("House", {{"position",
                        {Key(0, Json::array({-250, -320})), Key(0.4, Json::array({-250, -100})),
                         Key(0.6, Json::array({-250, -130})), Key(0.8, Json::array({-250, -120}))}},
                       {"alpha", {Key(0, 0), Key(0.3, 1)}}}),
        Clip("House", {{"alpha", {Key(0, 1)}}}));
    // The half turn ends at 0.5, between the scale's peak at 0.35 and its rest at 0.6, so the
    // badge is upright before it stops shrinking.
    add("result_league",
        Clip("League", {{"scale", {Key(0, 0), Key(0.35, 1.3), Key(0.6, 1.0)}},
                        {"rotation", {Key(0, 180), Key(0.5, 0)}}}),
        Clip("League", {{"scale", {Key(0, 1.0), Key(0.8, 1.08), Key(1.6, 1.0)}}}));
    add("result_lose_bg", Clip("Background", {{"alpha", {Key(0, 0), Key(0.8, 1)}}}),
        Clip("Background",
             {{"position",
               {Key(0, Json::array({0, 0})), Key(3, Json::array({14, 0})), Key(6, Json::array({0, 0}))}}}));
    // The cracked cup drops in and shakes as the lightning strikes: the "lightning" events.
    Json strikes = Json::array();
    // These times also appear in the cup's tracks below: the colour turns yellowish at 0.6 and
    // 1.1, and the sideways jolts follow at 0.65 and 1.15. Shift them together, or flash and shake
    // no longer match the events.
    for (double t : {0.6, 1.1})
        strikes.push_back({{"time", t}, {"name", "lightning"}, {"int", 0}, {"float", 0}, {"string", ""}});
    // The cup rests at x = 20, not 0, so its shakes are measured from there: 6 and 34 are 14 to
    // either side, 8 and 32 are 12. It lands at y = 0 at 0.6, just as the first strike comes.
    add("result_cup_broken",
        Clip(
            "Cup",
            {{"position",
              {Key(0, Json::array({20, 400})), Key(0.45, Json::array({20, -20})),
               Key(0.6, Json::array({20, 0})), Key(0.65, Json::array({6, 0})), Key(0.7, Json::array({34, 0})),
               Key(0.75, Json::array({20, 0})), Key(1.15, Json::array({8, 0})),
               Key(1.2, Json::array({32, 0})), Key(1.3, Json::array({20, 0}))}},
             {"color",
              {Key(0, Json::array({1, 1, 1})), Key(0.6, Json::array({1.0, 1.0, 0.7})),
               Key(0.75, Json::array({1, 1, 1})), Key(1.1, Json::array({1.0, 1.0, 0.7})),
               Key(1.3, Json::array({1, 1, 1}))}}},
            strikes),
        Clip("Cup", {{"position",
                      {Key(0, Json::array({20, 0})), Key(1.5, Json::array({20, -8})),
                       Key(3, Json::array({20, 0}))}}}));
    // Two flickers in a cycle of 3.2. The key at 1.6 repeats the value 1 to hold the bolt bright:
    // without it the alpha would sink slowly from 0.16 to the dip at 1.7.
    add("result_lightning", Clip("Lightning", {{"alpha", {Key(0, 1)}}}),
        Clip("Lightning", {{"alpha",
                            {Key(0, 1), Key(0.08, 0.2), Key(0.16, 1), Key(1.6, 1), Key(1.7, 0.1), Key(1.8, 1),
                             Key(3.2, 1)}}}));
    return out;
}

}  // namespace content
