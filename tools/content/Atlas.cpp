#include "tools/content/Atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "tools/content/EstateArt.h"
#include "tools/content/MatchArt.h"
#include "tools/content/ProfileArt.h"
#include "tools/content/ResultArt.h"
#include "tools/content/Rng.h"
#include "tools/content/TitleArt.h"
#include "tools/content/VanityArt.h"

namespace content {

namespace {

constexpr double PI = 3.14159265358979323846;

using Painter = std::function<void(cairo_t*, double w, double h)>;

struct SpriteDef {
    std::string name;
    int w, h;
    Painter paint;
    int border[4] = {0, 0, 0, 0};
};

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
    cairo_arc(cr, x + r, y + r, r, PI, 3 * PI / 2);
    cairo_close_path(cr);
}

void Circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * PI);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = -PI / 2 + i * PI / points;
        double r = i % 2 ? inner : outer;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Flat fill with a darker outline.
void Flat(cairo_t* cr, RGB fill, double line = 3) {
    SetColor(cr, fill);
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(fill, 0.4));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

Painter Button(RGB c, bool round) {
    return [c, round](cairo_t* cr, double w, double h) {
        if (round) {
            Circle(cr, w / 2, h / 2 + 3, w / 2 - 3);
            SetColor(cr, Darker(c, 0.35));
            cairo_fill(cr);
            Circle(cr, w / 2, h / 2 - 1, w / 2 - 4);
            Flat(cr, c, 2);
            SetColor(cr, Lighter(c, 0.35));
            cairo_save(cr);
            cairo_translate(cr, w / 2, h * 0.32);
            cairo_scale(cr, 1, 0.45);
            Circle(cr, 0, 0, w * 0.3);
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

void Shield(cairo_t* cr, double w, double h, RGB c, int level) {
    cairo_move_to(cr, w / 2, 4);
    cairo_curve_to(cr, w * 0.7, h * 0.12, w * 0.85, h * 0.12, w - 6, h * 0.12);
    cairo_curve_to(cr, w - 6, h * 0.55, w * 0.8, h * 0.8, w / 2, h - 4);
    cairo_curve_to(cr, w * 0.2, h * 0.8, 6, h * 0.55, 6, h * 0.12);
    cairo_curve_to(cr, w * 0.15, h * 0.12, w * 0.3, h * 0.12, w / 2, 4);
    cairo_close_path(cr);
    Flat(cr, c, 5);
    cairo_move_to(cr, w / 2, 18);
    cairo_curve_to(cr, w * 0.68, h * 0.2, w * 0.78, h * 0.2, w - 20, h * 0.2);
    cairo_curve_to(cr, w - 20, h * 0.52, w * 0.75, h * 0.72, w / 2, h - 20);
    cairo_curve_to(cr, w * 0.25, h * 0.72, 20, h * 0.52, 20, h * 0.2);
    cairo_curve_to(cr, w * 0.22, h * 0.2, w * 0.32, h * 0.2, w / 2, 18);
    cairo_close_path(cr);
    SetColor(cr, Lighter(c, 0.3));
    cairo_fill(cr);
    for (int i = 0; i < level; ++i) {
        double sx = w / 2 + (i - (level - 1) / 2.0) * w * 0.18;
        Star(cr, sx, h * 0.46, w * 0.1, w * 0.045);
        Flat(cr, Hex(0xFFFFFF), 1.5);
    }
}

void Avatar(cairo_t* cr, double w, double h, int index) {
    const RGB backs[] = {Hex(0x4FC3F7), Hex(0xAED581), Hex(0xFFB74D),
                         Hex(0xF06292), Hex(0x9575CD), Hex(0x4DB6AC)};
    const RGB furs[] = {Hex(0xFF8A65), Hex(0x8D6E63), Hex(0xFFFFFF),
                        Hex(0x616161), Hex(0xFFD54F), Hex(0xBCAAA4)};
    RoundRect(cr, 3, 3, w - 6, h - 6, 22);
    Flat(cr, backs[index % 6], 4);
    RGB fur = furs[(index * 5 + 1) % 6];
    int ears = index % 3;
    double cx = w / 2, cy = h * 0.56, r = w * 0.3;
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
    if (index >= 6) {  // a hat for the second half of the set
        RoundRect(cr, cx - r * 0.7, cy - r * 1.25, r * 1.4, r * 0.45, 6);
        Flat(cr, backs[(index + 3) % 6]);
    }
}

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
            for (int i = 0; i < 3; ++i)
                CoinShape(cr, cx + (i - 1) * r * 0.45, cy + r * 0.25 - i * r * 0.2, r * 0.5);
            break;
    }
}

std::vector<SpriteDef> CommonSprites() {
    std::vector<SpriteDef> s;
    const std::pair<const char*, std::uint32_t> colors[] = {
        {"green", 0x43A047}, {"grey", 0x9E9E9E},   {"blue", 0x1E88E5},  {"orange", 0xFB8C00},
        {"red", 0xE53935},   {"yellow", 0xFDD835}, {"purple", 0x8E24AA}};
    for (auto [name, hex] : colors) {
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
    s.push_back({"diff_frame", 128, 128, [](cairo_t* cr, double w, double) {
                     Circle(cr, w / 2, w / 2, w / 2 - 8);
                     SetColor(cr, Hex(0xFFFFFF));
                     cairo_set_line_width(cr, 14);
                     cairo_stroke(cr);
                     Circle(cr, w / 2, w / 2, w / 2 - 8);
                     SetColor(cr, Hex(0x43E04A));
                     cairo_set_line_width(cr, 8);
                     cairo_stroke(cr);
                 }});
    s.push_back({"popup_background", 160, 160, Panel(Hex(0xFFF8E1), 36, true), {48, 48, 48, 48}});
    s.push_back({"panel_background", 96, 96, Panel(Hex(0xFFE0B2), 22, true), {28, 28, 28, 28}});
    s.push_back({"panel_light", 96, 96, Panel(Hex(0xFFFFFF), 22, false), {28, 28, 28, 28}});
    s.push_back({"panel_dark", 96, 96, Panel(Hex(0x5D4037), 22, false), {28, 28, 28, 28}});
    s.push_back({"panel_blue", 96, 96, Panel(Hex(0x81D4FA), 22, true), {28, 28, 28, 28}});
    s.push_back({"header_ribbon",
                 256,
                 72,
                 [](cairo_t* cr, double w, double h) {
                     cairo_move_to(cr, 4, 10);
                     cairo_line_to(cr, w - 4, 10);
                     cairo_line_to(cr, w - 24, h / 2 + 4);
                     cairo_line_to(cr, w - 4, h - 4);
                     cairo_line_to(cr, 4, h - 4);
                     cairo_line_to(cr, 24, h / 2 + 4);
                     cairo_close_path(cr);
                     Flat(cr, Hex(0xE53935), 3);
                 },
                 {40, 0, 40, 0}});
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

std::vector<SpriteDef> IconSprites(const ArtOptions& o) {
    std::vector<SpriteDef> s;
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
    s.push_back({"medal", 96, 96, medal});
    s.push_back({"icon_medal", 96, 96, medal});
    for (int i = 1; i <= 4; ++i)
        s.push_back({"coins_pile_" + std::to_string(i), 160, 128, [i](cairo_t* cr, double w, double h) {
                         int n = 2 + i * 2;
                         for (int k = 0; k < n; ++k) {
                             double x = w / 2 + ((k % 4) - 1.5) * w * 0.18;
                             double y = h * 0.72 - (k / 4) * h * 0.22;
                             CoinShape(cr, x, y, w * 0.16);
                         }
                     }});
    const char* quest[] = {"find_differences_icon", "complete_pictures_icon", "collect_medals_icon",
                           "collect_stars_icon",    "complete_levels_icon",   "use_hints_icon",
                           "watch_video_ads_icon",  "collect_coins_icon"};
    for (int t = 1; t <= 8; ++t)
        s.push_back(
            {quest[t - 1], 112, 112, [t](cairo_t* cr, double w, double h) { QuestIcon(cr, w, h, t); }});
    for (int i = 1; i <= o.iconsMaxCount; ++i)
        s.push_back({"icon_element_" + std::to_string(i), 128, 128,
                     [i](cairo_t* cr, double w, double h) { Avatar(cr, w, h, i - 1); }});
    const RGB metals[] = {Hex(0xCD7F32), Hex(0xB0BEC5), Hex(0xFFC107), Hex(0x26A69A),
                          Hex(0x42A5F5), Hex(0xAB47BC), Hex(0xEF5350)};
    for (std::size_t i = 0; i < o.leagues.size(); ++i)
        s.push_back({o.leagues[i], 128, 144, [i, metals](cairo_t* cr, double w, double h) {
                         Shield(cr, w, h, metals[i % 7], static_cast<int>(i % 3) + 1);
                     }});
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
    for (const auto& p : o.promoSprites)
        s.push_back({p, 256, 128, [](cairo_t* cr, double w, double h) {
                         RoundRect(cr, 3, 3, w - 6, h - 6, 20);
                         Flat(cr, Hex(0x7E57C2), 4);
                         for (int k = 0; k < 3; ++k) CoinShape(cr, w * (0.25 + 0.25 * k), h * 0.55, h * 0.22);
                     }});
    s.push_back({"tutorial_hand", 128, 144, [](cairo_t* cr, double w, double h) {
                     cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                     // pointing finger up, palm below
                     RoundRect(cr, w * 0.38, 6, w * 0.2, h * 0.55, w * 0.1);
                     Flat(cr, Hex(0xFFCCBC), 4);
                     RoundRect(cr, w * 0.22, h * 0.42, w * 0.6, h * 0.5, w * 0.18);
                     Flat(cr, Hex(0xFFCCBC), 4);
                     RoundRect(cr, w * 0.3, h * 0.86, w * 0.44, h * 0.12, 6);
                     Flat(cr, Hex(0x1E88E5), 3);
                 }});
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

std::vector<SpriteDef> VanitySprites(const ArtOptions& o) {
    std::vector<SpriteDef> s;
    for (const auto& u : VanityUpgradeSprites()) s.push_back({u.name, u.w, u.h, u.paint});
    for (const auto& id : o.vanitySprites) {
        // ids: vanity_{type}_{grade} and vanity_{type}_{grade}_icon
        int type = 0, grade = 1;
        std::sscanf(id.c_str(), "vanity_%d_%d", &type, &grade);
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

std::vector<SpriteDef> MapSprites() {
    std::vector<SpriteDef> s;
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

AtlasImage Pack(const std::string& name, std::vector<SpriteDef> defs, int width) {
    constexpr int PAD = 2;
    // tallest first, then by name: a stable, deterministic shelf packing
    std::sort(defs.begin(), defs.end(), [](const SpriteDef& a, const SpriteDef& b) {
        return a.h != b.h ? a.h > b.h : a.name < b.name;
    });
    // The sheet is at least as wide as its widest sprite with its padding.
    for (const auto& d : defs) {
        while (d.w + 2 * PAD > width) width *= 2;
    }
    int x = PAD, y = PAD, shelf = 0;
    AtlasImage out;
    out.name = name;
    out.atlas.name = name;
    out.atlas.textureEntry = name + ".png";
    for (const auto& d : defs) {
        if (x + d.w + PAD > width) {
            x = PAD;
            y += shelf + PAD;
            shelf = 0;
        }
        engine::SpriteRect r;
        r.name = d.name;
        r.x = x;
        r.y = y;
        r.w = d.w;
        r.h = d.h;
        for (int i = 0; i < 4; ++i) r.border[i] = d.border[i];
        out.atlas.sprites.push_back(r);
        x += d.w + PAD;
        shelf = std::max(shelf, d.h);
    }
    int height = 1;
    while (height < y + shelf + PAD) height *= 2;
    out.atlas.width = width;
    out.atlas.height = height;
    Surface surface = MakeSurface(width, height);
    cairo_t* cr = cairo_create(surface.get());
    for (std::size_t i = 0; i < defs.size(); ++i) {
        const auto& r = out.atlas.sprites[i];
        cairo_save(cr);
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_clip(cr);
        cairo_translate(cr, r.x, r.y);
        defs[i].paint(cr, r.w, r.h);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    out.png = EncodePng(surface.get());
    std::sort(out.atlas.sprites.begin(), out.atlas.sprites.end(),
              [](const engine::SpriteRect& a, const engine::SpriteRect& b) { return a.name < b.name; });
    std::string json = out.atlas.ToJson().dump(1) + "\n";
    out.json.assign(json.begin(), json.end());
    return out;
}

Bytes DrawSingle(const SpriteDef& d) {
    Surface surface = MakeSurface(d.w, d.h);
    cairo_t* cr = cairo_create(surface.get());
    d.paint(cr, d.w, d.h);
    cairo_destroy(cr);
    return EncodePng(surface.get());
}

SpriteDef Common(const std::string& name) {
    for (auto& d : CommonSprites())
        if (d.name == name) return d;
    return {};
}

}  // namespace

std::vector<AtlasImage> DrawAtlases(const ArtOptions& options) {
    std::vector<AtlasImage> atlases;
    atlases.push_back(Pack("ui_common", CommonSprites(), 1024));
    atlases.push_back(Pack("ui_icons", IconSprites(options), 1024));
    atlases.push_back(Pack("ui_vanity", VanitySprites(options), 1024));
    atlases.push_back(Pack("map", MapSprites(), 1024));
    // The ground is the middle of the map's art: the same pixels, named on their own.
    for (const engine::SpriteRect& r : std::vector<engine::SpriteRect>(atlases.back().atlas.sprites))
        if (r.name == "map_art") {
            engine::SpriteRect ground = r;
            ground.name = "map_ground";
            ground.x += MAP_BLEED_X;
            ground.y += MAP_BLEED_Y;
            ground.w = MAP_GROUND_WIDTH;
            ground.h = MAP_GROUND_HEIGHT;
            atlases.back().atlas.sprites.push_back(ground);
        }
    AtlasImage& map = atlases.back();
    std::sort(map.atlas.sprites.begin(), map.atlas.sprites.end(),
              [](const engine::SpriteRect& a, const engine::SpriteRect& b) { return a.name < b.name; });
    const std::string mapJson = map.atlas.ToJson().dump(1) + "\n";
    map.json.assign(mapJson.begin(), mapJson.end());
    atlases.push_back(DrawMatchAtlas());
    atlases.push_back(DrawResultAtlas());
    return atlases;
}

Bytes DrawFrameSprite() {
    return DrawSingle(Common("diff_frame"));
}
Bytes DrawWhiteSprite() {
    return DrawSingle(Common("white"));
}

}  // namespace content
