/*
 * Builds the list of sprites for leagues, quests, the daily bonus and the shop, plus a small text
 * table. ProgressionSprites stores names, sizes and callbacks; the drawing happens later, when a
 * callback gets a cairo context and a size. Small painters are combined into larger ones: Lit
 * gives most shapes their gradient and outline, CoinShape serves both the goal icon and the shop
 * piles, and LeagueBadge also fills the league-change figures. Painters work back to front and
 * mostly consume their path, so the next shape starts from an empty one.
 */
#include "tools/content/ProgressionArt.h"

#include <algorithm>
#include <cmath>

#include "tools/content/DrawKit.h"

namespace content {

namespace {

// Fills the current path lit from the top left (lighter there, a little darker at the bottom
// right) and draws its one outline.
void Lit(cairo_t* cr, RGB c, double line) {
    // The gradient runs along the diagonal of the path's bounding box, so the plain colour falls
    // on the box's centre whatever the size. A path must have been built before the call; the
    // final stroke clears it, and the round line join stays set on the context.
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_pattern_t* light = cairo_pattern_create_linear(x0, y0, x1, y1);
    const RGB top = Lighter(c, 0.35), bottom = Darker(c, 0.15);
    cairo_pattern_add_color_stop_rgb(light, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(light, 0.5, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(light, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, light);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(light);
    SetColor(cr, Darker(c, 0.5));
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// The gloss where the light falls: a soft white oval towards the top left.
void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.6) {
    // A unit circle with a unit gradient is scaled to rx by ry, so fade and shape stretch
    // together. The fill has to come before cairo_restore, which also brings back the caller's
    // source. Neither radius may be zero, as cairo puts a context with a singular matrix into an
    // error state.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    Circle(cr, 0, 0, 1);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// The soft shadow on the ground under what stands, a little to the right (the light is top left).
void GroundShadow(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // Same scaled unit circle as in Gloss, but with a middle stop: the opacity falls from 0.38 to
    // 0.16 over the first 70% of the radius, then to 0 at the rim. The centre moves right by 8% of
    // rx, about 3.5 px for a radius of 44.
    cairo_save(cr);
    cairo_translate(cr, cx + rx * 0.08, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.2, 0.12, 0.05, 0.38);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 0.2, 0.12, 0.05, 0.16);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.2, 0.12, 0.05, 0);
    cairo_set_source(cr, g);
    Circle(cr, 0, 0, 1);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// A card or row: a darker lip under a lit body with a gloss band along its top edge. `glow` rings
// the body in white (the one standing out: today, the current rung).
void Card(cairo_t* cr, double w, double h, RGB c, double radius, bool glow = false) {
    // For a height of 96 the lip covers y 7 to 93 and the body y 3 to 88, which leaves 5 px of lip
    // visible below.
    RoundRect(cr, 3, 7, w - 6, h - 10, radius);
    SetColor(cr, Darker(c, 0.3));
    cairo_fill(cr);
    RoundRect(cr, 3, 3, w - 6, h - 11, radius);
    Lit(cr, c, 3);
    if (glow) {
        // The ring lies 5 px inside the body on all four sides, and its corner radius is smaller
        // by the same 5 to stay parallel to the body's corner. A card that glows therefore needs a
        // radius above 5.
        RoundRect(cr, 8, 8, w - 16, h - 21, radius - 5);
        SetColor(cr, Hex(0xFFFFFF), 0.85);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    RoundRect(cr, 12, 9, w * 0.55, 9, 4.5);
    SetColor(cr, Hex(0xFFFFFF), 0.45);
    cairo_fill(cr);
}

// Layers from back to front: a dark edge shifted down by 12% of r, the lit disc, a paler inner
// disc, the star and the gloss. The outline is 9% of the radius but at least 1.5 px: r = 30 gives
// 2.7, while r = 10 would give 0.9 and is raised to 1.5.
void CoinShape(cairo_t* cr, double cx, double cy, double r) {
    Circle(cr, cx, cy + r * 0.12, r);
    SetColor(cr, Hex(0xB26A00));
    cairo_fill(cr);
    Circle(cr, cx, cy, r);
    Lit(cr, Hex(0xFFC107), std::max(1.5, r * 0.09));
    Circle(cr, cx, cy, r * 0.66);
    SetColor(cr, Hex(0xFFD54F));
    cairo_fill(cr);
    Star(cr, cx, cy, r * 0.4, r * 0.19);
    SetColor(cr, Hex(0xFFA000));
    cairo_fill(cr);
    Gloss(cr, cx - r * 0.38, cy - r * 0.42, r * 0.32, r * 0.2, 0.8);
}

// Only builds the closed path, leaving the painting to the caller, so LeagueBadge can use it for
// both the body and the inset panel. The top rises to a point at the middle, and the shoulders sit
// 9% of the height lower.
void ShieldPath(cairo_t* cr, double x, double y, double w, double h) {
    cairo_move_to(cr, x + w / 2, y);
    cairo_curve_to(cr, x + w * 0.7, y + h * 0.09, x + w * 0.86, y + h * 0.09, x + w, y + h * 0.09);
    cairo_curve_to(cr, x + w, y + h * 0.55, x + w * 0.8, y + h * 0.82, x + w / 2, y + h);
    cairo_curve_to(cr, x + w * 0.2, y + h * 0.82, x, y + h * 0.55, x, y + h * 0.09);
    cairo_curve_to(cr, x + w * 0.14, y + h * 0.09, x + w * 0.3, y + h * 0.09, x + w / 2, y);
    cairo_close_path(cr);
}

// A wing beside a badge: `side` -1 on the left, 1 on the right.
void Wing(cairo_t* cr, double cx, double cy, double s, int side, RGB c) {
    // Horizontal offsets are multiplied by side, so one set of numbers draws both wings as mirror
    // images. (cx, cy) is the middle of the root, which is s tall.
    cairo_move_to(cr, cx, cy - s * 0.5);
    cairo_curve_to(cr, cx + side * s * 0.9, cy - s * 0.9, cx + side * s * 1.3, cy - s * 0.3,
                   cx + side * s * 1.35, cy - s * 0.75);
    cairo_curve_to(cr, cx + side * s * 1.4, cy + s * 0.1, cx + side * s, cy + s * 0.6, cx, cy + s * 0.5);
    cairo_close_path(cr);
    Lit(cr, c, 3);
    SetColor(cr, Darker(c, 0.35));
    cairo_set_line_width(cr, 2);
    // Two feather lines, stroked over the lit wing. They start at 0.25 and 0.5 of s from the root
    // and lean outwards to 0.75 and 1.05.
    for (int i = 1; i <= 2; ++i) {
        cairo_move_to(cr, cx + side * s * 0.25 * i, cy + s * 0.35);
        cairo_line_to(cr, cx + side * s * (0.45 + 0.3 * i), cy - s * 0.2);
        cairo_stroke(cr);
    }
}

// s is half the width. The middle peak rises to 0.6 of s above the centre and the outer two to
// 0.3; the gems are painted last, on the band below the valleys.
void Crown(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s, cy + s * 0.45);
    cairo_line_to(cr, cx - s, cy - s * 0.3);
    cairo_line_to(cr, cx - s * 0.5, cy + s * 0.05);
    cairo_line_to(cr, cx, cy - s * 0.6);
    cairo_line_to(cr, cx + s * 0.5, cy + s * 0.05);
    cairo_line_to(cr, cx + s, cy - s * 0.3);
    cairo_line_to(cr, cx + s, cy + s * 0.45);
    cairo_close_path(cr);
    Lit(cr, Hex(0xFFC107), 3);
    for (double x : {-0.5, 0.0, 0.5}) {
        Circle(cr, cx + x * s, cy + s * 0.2, s * 0.12);
        SetColor(cr, Hex(0xE53935));
        cairo_fill(cr);
    }
}

// The ladder's badge of rung `rung` (0 the lowest): a shield of the rung's metal, more stars the
// higher the rung, wings from the fourth rung and a crown from the fifth.
void LeagueBadge(cairo_t* cr, double w, double h, int rung) {
    // The colours repeat after seven rungs: rung 7 gets the first metal again, though it still has
    // wings and crown. The rung must not be negative, because the remainder would then index
    // before the array.
    static const RGB metals[] = {Hex(0xCD7F32), Hex(0xB0BEC5), Hex(0xFFC107), Hex(0x26A69A),
                                 Hex(0x42A5F5), Hex(0xAB47BC), Hex(0xEF5350)};
    const RGB metal = metals[rung % 7];
    GroundShadow(cr, w / 2, h - 9, w * 0.34, 7);
    // On a 128 by 144 sprite the shield is about 79 by 101, with its left edge at x 24 and its top
    // at y 19. The other parts are placed from these four values.
    const double sw = w * 0.62, sh = h * 0.7, sx = (w - sw) / 2, sy = h * 0.13;
    // The wings come before the shield, which covers their roots; these sit 4 px inside its edges.
    if (rung >= 3) {
        Wing(cr, sx + 4, sy + sh * 0.4, sw * 0.38, -1, Lighter(metal, 0.45));
        Wing(cr, sx + sw - 4, sy + sh * 0.4, sw * 0.38, 1, Lighter(metal, 0.45));
    }
    ShieldPath(cr, sx, sy, sw, sh);
    Lit(cr, metal, 4);
    ShieldPath(cr, sx + sw * 0.14, sy + sh * 0.11, sw * 0.72, sh * 0.76);
    SetColor(cr, Darker(metal, 0.18));
    cairo_fill(cr);
    // Rungs 0, 1 and 2 show one, two and three stars, and higher rungs stay at three. The row is
    // centred: with three stars the offsets are -1, 0 and 1 steps, with two -0.5 and 0.5. A lone
    // star is drawn larger, and in a row of three the outer ones hang a little lower.
    const int stars = std::min(rung + 1, 3);
    for (int i = 0; i < stars; ++i) {
        const double x = w / 2 + (i - (stars - 1) / 2.0) * sw * 0.27;
        const double y = sy + sh * (stars == 3 && i != 1 ? 0.5 : 0.44);
        Star(cr, x, y, sw * (stars == 1 ? 0.22 : 0.14), sw * (stars == 1 ? 0.1 : 0.065));
        Lit(cr, Hex(0xFFF59D), 2);
    }
    // Drawn after the shield so that the crown's base overlaps the shield's top point. On a 144 px
    // sprite the base ends near y 28 and the shield starts near y 19.
    if (rung >= 4) Crown(cr, w / 2, sy - 1, sw * 0.3);
    Gloss(cr, sx + sw * 0.3, sy + sh * 0.25, sw * 0.18, sh * 0.12);
}

// The medal of places 1 to 3 on the leaderboard, with a light face for the place number.
void PlaceMedal(cairo_t* cr, double w, double h, RGB metal) {
    // The disc is centred above the middle to leave room for the ribbon tails below it.
    const double cx = w / 2, cy = h * 0.42, r = w * 0.36;
    // The tails are mirrored through side and painted before the disc, which hides where they
    // cross at the top. The left one is red and the right one blue.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx + side * r * 0.2, cy + r * 0.5);
        cairo_line_to(cr, cx + side * r * 0.85, h - 4);
        cairo_line_to(cr, cx + side * r * 0.5, h - 12);
        cairo_line_to(cr, cx + side * r * 0.25, h - 2);
        cairo_line_to(cr, cx - side * r * 0.25, cy + r * 0.7);
        cairo_close_path(cr);
        Lit(cr, side < 0 ? Hex(0xE53935) : Hex(0x1E88E5), 2);
    }
    Circle(cr, cx, cy, r);
    Lit(cr, metal, 3);
    Circle(cr, cx, cy, r * 0.74);
    SetColor(cr, Lighter(metal, 0.55));
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(metal, 0.25));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Gloss(cr, cx - r * 0.45, cy - r * 0.5, r * 0.3, r * 0.18, 0.7);
}

// An upward arrow as one polygon. It reaches s above the centre and 0.8 of s below, with a head
// 1.6 of s wide and a shaft of 0.64.
void Arrow(cairo_t* cr, double cx, double cy, double s, RGB c) {
    cairo_move_to(cr, cx, cy - s);
    cairo_line_to(cr, cx + s * 0.8, cy - s * 0.1);
    cairo_line_to(cr, cx + s * 0.32, cy - s * 0.1);
    cairo_line_to(cr, cx + s * 0.32, cy + s * 0.8);
    cairo_line_to(cr, cx - s * 0.32, cy + s * 0.8);
    cairo_line_to(cr, cx - s * 0.32, cy - s * 0.1);
    cairo_line_to(cr, cx - s * 0.8, cy - s * 0.1);
    cairo_close_path(cr);
    Lit(cr, c, 4);
}

// Four points with an inner radius of only 28% of the outer one, which gives thin, glint-like
// rays.
void Sparkle(cairo_t* cr, double x, double y, double s, RGB c = Hex(0xFFFFFF)) {
    Star(cr, x, y, s, s * 0.28, 4);
    SetColor(cr, c, 0.95);
    cairo_fill(cr);
}

// The league-change popup's figure: the badge moving up a rung, or staying.
void LeagueChange(cairo_t* cr, double w, double h, bool up) {
    // The badge is drawn in the middle 60% of the width by shifting the origin, so LeagueBadge
    // needs no offset of its own. Its rung is a fixed sample, 2 when moving up and 1 when staying,
    // and does not depend on the player's league.
    cairo_save(cr);
    cairo_translate(cr, w * 0.2, 0);
    LeagueBadge(cr, w * 0.6, h, up ? 2 : 1);
    cairo_restore(cr);
    if (up) {
        Arrow(cr, w * 0.8, h * 0.4, h * 0.24, Hex(0x66BB6A));
        Sparkle(cr, w * 0.16, h * 0.2, 18, Hex(0xFFB300));
        Sparkle(cr, w * 0.88, h * 0.08, 12, Hex(0xFFB300));
        Sparkle(cr, w * 0.1, h * 0.6, 10, Hex(0xFFB300));
    } else {
        // A round arrow: the same rung again next period.
        const double cx = w * 0.8, cy = h * 0.45, r = h * 0.14;
        // The arc sweeps from -36 to 243 degrees, clockwise on screen, and leaves a gap of 81
        // degrees at the top. cairo_new_sub_path keeps a line from being drawn from any earlier
        // point to its start.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r, -PI * 0.2, PI * 1.35);
        // The same arc is stroked at 15 px in the dark shade and at 9 px in the light one, which
        // leaves a 3 px outline on both sides. The first stroke must preserve the path for the
        // second.
        cairo_set_line_width(cr, 15);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColor(cr, Darker(Hex(0x42A5F5), 0.5));
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 9);
        SetColor(cr, Hex(0x42A5F5));
        cairo_stroke(cr);
        // Finds the arc's starting point, where the head is attached. On a 300 by 260 sprite that
        // is about (269, 96). The head's offsets and the line widths are fixed pixels, so they do
        // not grow with the sprite.
        const double ax = cx + r * std::cos(-PI * 0.2), ay = cy + r * std::sin(-PI * 0.2);
        cairo_move_to(cr, ax - 14, ay - 4);
        cairo_line_to(cr, ax + 14, ay - 8);
        cairo_line_to(cr, ax + 6, ay + 16);
        cairo_close_path(cr);
        Lit(cr, Hex(0x42A5F5), 3);
    }
}

// Paints sky, rays and hills in that order; the hills cover the lower ends of the rays.
void Backdrop(cairo_t* cr, double w, double h) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.2, 0.5, 0.84);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.55, 0.8, 0.95);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // Rays from the top left, where the light comes from.
    for (int i = 0; i < 9; ++i) {
        // Nine wedges, 9.9 degrees apart and about 4 wide, from 3.6 to 86.8 degrees, so they stay
        // inside the corner's right angle. Their sides are twice the height long: 960 px on the
        // 270 by 480 sprite, whose diagonal is 551. A sprite wider than about 1.7 times its height
        // would show their ends.
        const double a = PI * 0.02 + i * PI * 0.055;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 2 * h * std::cos(a), 2 * h * std::sin(a));
        cairo_line_to(cr, 2 * h * std::cos(a + PI * 0.022), 2 * h * std::sin(a + PI * 0.022));
        cairo_close_path(cr);
        SetColor(cr, Hex(0xFFFFFF), 0.07);
        cairo_fill(cr);
    }
    // Hills at the foot.
    cairo_move_to(cr, 0, h * 0.9);
    cairo_curve_to(cr, w * 0.3, h * 0.84, w * 0.6, h * 0.95, w, h * 0.86);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x7CB342));
    cairo_fill(cr);
}

// --- goal icons ---------------------------------------------------------------------------------

void Magnifier(cairo_t* cr, double cx, double cy, double r) {
    // The handle is stroked twice along one line, dark and then lighter, which leaves an outline
    // of 6% of r. It goes first so that the rim covers its round upper end.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx + r * 0.35, cy + r * 0.35);
    cairo_line_to(cr, cx + r * 0.95, cy + r * 0.95);
    cairo_set_line_width(cr, r * 0.36);
    SetColor(cr, Darker(Hex(0x8D6E63), 0.5));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, r * 0.24);
    SetColor(cr, Hex(0x8D6E63));
    cairo_stroke(cr);
    // The lens sits up and to the left of the given centre by 10% of r, balancing the handle on
    // the other side. The glass is a second, smaller disc over the rim.
    Circle(cr, cx - r * 0.1, cy - r * 0.1, r * 0.62);
    Lit(cr, Hex(0x90A4AE), 3);
    Circle(cr, cx - r * 0.1, cy - r * 0.1, r * 0.46);
    Lit(cr, Hex(0xB3E5FC), 2);
    Gloss(cr, cx - r * 0.3, cy - r * 0.3, r * 0.2, r * 0.12, 0.9);
}

// The frame is 2r wide and 1.56r high, and the scene inside it runs from -0.8 to 0.8 of r across
// and -0.6 to 0.6 down.
void Picture(cairo_t* cr, double cx, double cy, double r) {
    RoundRect(cr, cx - r, cy - r * 0.78, 2 * r, 1.56 * r, 6);
    Lit(cr, Hex(0xA1887F), 3);
    cairo_rectangle(cr, cx - r * 0.8, cy - r * 0.6, 1.6 * r, 1.2 * r);
    SetColor(cr, Hex(0x81D4FA));
    cairo_fill(cr);
    Circle(cr, cx + r * 0.4, cy - r * 0.28, r * 0.16);
    SetColor(cr, Hex(0xFFEE58));
    cairo_fill(cr);
    // The hills end on the corners of the sky rectangle, so they fill its foot without spilling
    // onto the frame. If the rectangle changes, these points must follow.
    cairo_move_to(cr, cx - r * 0.8, cy + r * 0.6);
    cairo_line_to(cr, cx - r * 0.25, cy - r * 0.05);
    cairo_line_to(cr, cx + r * 0.15, cy + r * 0.3);
    cairo_line_to(cr, cx + r * 0.45, cy + r * 0.05);
    cairo_line_to(cr, cx + r * 0.8, cy + r * 0.6);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x66BB6A));
    cairo_fill(cr);
    // A tick: the picture is done.
    Circle(cr, cx + r * 0.72, cy + r * 0.6, r * 0.34);
    Lit(cr, Hex(0x43A047), 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx + r * 0.56, cy + r * 0.6);
    cairo_line_to(cr, cx + r * 0.68, cy + r * 0.73);
    cairo_line_to(cr, cx + r * 0.9, cy + r * 0.46);
    SetColor(cr, Hex(0xFFFFFF));
    cairo_set_line_width(cr, r * 0.11);
    cairo_stroke(cr);
}

// The ribbon narrows downwards and ends 10% of r above the centre. The disc, painted later, starts
// at 35% above it and so hides the ribbon's lower end.
void GoalMedal(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx - r * 0.55, cy - r * 1.05);
    cairo_line_to(cr, cx - r * 0.05, cy - r * 0.1);
    cairo_line_to(cr, cx + r * 0.05, cy - r * 0.1);
    cairo_line_to(cr, cx + r * 0.55, cy - r * 1.05);
    cairo_close_path(cr);
    Lit(cr, Hex(0xE53935), 2.5);
    Circle(cr, cx, cy + r * 0.25, r * 0.6);
    Lit(cr, Hex(0xFFC107), 3);
    Star(cr, cx, cy + r * 0.25, r * 0.34, r * 0.15);
    SetColor(cr, Hex(0xFFF59D));
    cairo_fill(cr);
    Gloss(cr, cx - r * 0.25, cy, r * 0.18, r * 0.1, 0.8);
}

// The inner radius is nearly half the outer one, which gives a plumper star than those on the
// coins and medals.
void GoalStar(cairo_t* cr, double cx, double cy, double r) {
    Star(cr, cx, cy, r, r * 0.48);
    Lit(cr, Hex(0xFFD600), 3);
    Gloss(cr, cx - r * 0.25, cy - r * 0.25, r * 0.25, r * 0.14, 0.8);
}

// The pole's right edge and the cloth's left edge share the offset of 0.58 of r, so the two meet
// without a gap. The cloth is 0.75 of r high at both ends, and its two long edges wave alike.
void Flag(cairo_t* cr, double cx, double cy, double r) {
    RoundRect(cr, cx - r * 0.72, cy - r, r * 0.14, r * 1.95, 3);
    Lit(cr, Hex(0x8D6E63), 2);
    cairo_move_to(cr, cx - r * 0.58, cy - r * 0.95);
    cairo_curve_to(cr, cx - r * 0.1, cy - r * 1.15, cx + r * 0.3, cy - r * 0.6, cx + r * 0.9, cy - r * 0.85);
    cairo_line_to(cr, cx + r * 0.9, cy - r * 0.1);
    cairo_curve_to(cr, cx + r * 0.3, cy + r * 0.1, cx - r * 0.1, cy - r * 0.4, cx - r * 0.58, cy - r * 0.2);
    cairo_close_path(cr);
    Lit(cr, Hex(0xE53935), 3);
    Star(cr, cx + r * 0.15, cy - r * 0.5, r * 0.2, r * 0.09);
    SetColor(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
}

void Bulb(cairo_t* cr, double cx, double cy, double r) {
    // The socket goes first and the glass overlaps it slightly: the bulb reaches 0.40 of r below
    // the centre and the socket starts at 0.35.
    RoundRect(cr, cx - r * 0.3, cy + r * 0.35, r * 0.6, r * 0.5, 5);
    Lit(cr, Hex(0x90A4AE), 2.5);
    Circle(cr, cx, cy - r * 0.22, r * 0.62);
    Lit(cr, Hex(0xFFEE58), 3);
    Gloss(cr, cx - r * 0.25, cy - r * 0.45, r * 0.22, r * 0.14, 0.9);
    // Collects three short rays in one path, at -153, -90 and -27 degrees around the bulb's
    // centre; the middle one points straight up. They start at 0.8 of r, clear of the bulb's
    // radius of 0.62, and the one stroke after the loop paints them together.
    for (int i = 0; i < 3; ++i) {
        const double a = -PI * 0.85 + i * PI * 0.35;
        cairo_move_to(cr, cx + r * 0.8 * std::cos(a), cy - r * 0.22 + r * 0.8 * std::sin(a));
        cairo_line_to(cr, cx + r * 1.0 * std::cos(a), cy - r * 0.22 + r * 1.0 * std::sin(a));
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 4);
    SetColor(cr, Hex(0xFBC02D));
    cairo_stroke(cr);
}

void Screen(cairo_t* cr, double cx, double cy, double r) {
    RoundRect(cr, cx - r, cy - r * 0.72, 2 * r, 1.44 * r, 10);
    Lit(cr, Hex(0x7E57C2), 3);
    Circle(cr, cx, cy, r * 0.42);
    Lit(cr, Hex(0xFFFFFF), 2);
    // The triangle reaches further right than left, from -0.13 to 0.25 of r, which puts its
    // centroid almost on the circle's centre and makes it look centred.
    cairo_move_to(cr, cx - r * 0.13, cy - r * 0.22);
    cairo_line_to(cr, cx + r * 0.25, cy);
    cairo_line_to(cr, cx - r * 0.13, cy + r * 0.22);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x7E57C2));
    cairo_fill(cr);
}

// The upper coin is painted last, so it lies in front of the two below.
void CoinStack(cairo_t* cr, double cx, double cy, double r) {
    CoinShape(cr, cx - r * 0.42, cy + r * 0.3, r * 0.5);
    CoinShape(cr, cx + r * 0.42, cy + r * 0.3, r * 0.5);
    CoinShape(cr, cx, cy - r * 0.2, r * 0.55);
}

// The icon of quest goal type `type` (1 to 8), standing on its shadow.
void GoalIcon(cairo_t* cr, double w, double h, int type) {
    // Shared frame for the goal painters: on a 112 px sprite the centre is (56, 51.5) and r is
    // 40.3. The centre is a little above the middle to leave room for the shadow near the bottom.
    const double cx = w / 2, cy = h * 0.46, r = w * 0.36;
    GroundShadow(cr, cx, h - 10, w * 0.32, 6);
    // The cases must stay in the order of the goals names in ProgressionSprites. Type 8 is handled
    // by the default, which also catches a number outside 1 to 8.
    switch (type) {
        case 1:
            Magnifier(cr, cx, cy, r);
            break;
        case 2:
            Picture(cr, cx, cy, r);
            break;
        case 3:
            GoalMedal(cr, cx, cy, r);
            break;
        case 4:
            GoalStar(cr, cx, cy, r);
            break;
        case 5:
            Flag(cr, cx, cy, r);
            break;
        case 6:
            Bulb(cr, cx, cy, r);
            break;
        case 7:
            Screen(cr, cx, cy, r);
            break;
        default:
            CoinStack(cr, cx, cy, r);
            break;
    }
}

// --- the shop -----------------------------------------------------------------------------------

// A pile of coins, rows from the ground up; bigger packs have more rows and wider ones.
void CoinPile(cairo_t* cr, double w, double h, const std::vector<int>& rows) {
    // Coins a little smaller the wider the pile, so that the widest still fits.
    const double r = std::min(30.0, (w - 24) / (1.6 * rows.front() + 0.4)), step = r * 1.6, rise = r * 1.05;
    // The divisor above is the ground row's width in radii: n coins spaced 1.6 apart take 1.6 n +
    // 0.4. Seven coins in 240 px give 216 / 11.6 = 18.6 px, while two would give 60 and are capped
    // at 30. The list must not be empty, and its first row has to be the widest for the others to
    // fit across.
    const double base = h - 24;
    GroundShadow(cr, w / 2, base + r * 0.9, rows.front() * step * 0.55 + r, 8);
    // Rows are painted from the ground up, so a higher row covers the tops of the one below.
    // Centring does the stacking: a row of three stands at -1, 0 and 1 steps and a row of two at
    // -0.5 and 0.5, over the gaps.
    for (std::size_t line = 0; line < rows.size(); ++line) {
        const int n = rows[line];
        for (int i = 0; i < n; ++i) {
            const double x = w / 2 + (i - (n - 1) / 2.0) * step;
            CoinShape(cr, x, base - static_cast<double>(line) * rise, r);
        }
    }
}

void PromoBanner(cairo_t* cr, double w, double h) {
    const RGB pink = Hex(0xD81B60);
    // The folded tails behind the band.
    for (int side : {-1, 1}) {
        const double x = side < 0 ? 4 : w - 4, inner = side < 0 ? 52 : w - 52;
        cairo_move_to(cr, x, h * 0.3);
        cairo_line_to(cr, inner, h * 0.3);
        cairo_line_to(cr, inner, h * 0.86);
        cairo_line_to(cr, x, h * 0.86);
        cairo_line_to(cr, x - side * -18, h * 0.58);
        cairo_close_path(cr);
        Lit(cr, Darker(pink, 0.25), 3);
    }
    // The lip ends at y 118 and the band at y 111 on a 150 px sprite, so a darker edge shows below
    // the band.
    RoundRect(cr, 30, 10, w - 60, h * 0.72, 14);
    SetColor(cr, Darker(pink, 0.35));
    cairo_fill(cr);
    RoundRect(cr, 30, 6, w - 60, h * 0.7, 14);
    Lit(cr, pink, 3);
    RoundRect(cr, 42, 14, w - 84, h * 0.7 - 16, 9);
    SetColor(cr, Hex(0xFFFFFF), 0.55);
    cairo_set_line_width(cr, 2.5);
    // The temporary array lives until the call returns, and cairo keeps its own copy of the dash
    // lengths.
    cairo_set_dash(cr, std::array<double, 2>{8, 6}.data(), 2, 0);
    cairo_stroke(cr);
    // The dash pattern stays on the context until changed; without this reset, later strokes on it
    // would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    RoundRect(cr, 44, 12, w * 0.35, 8, 4);
    SetColor(cr, Hex(0xFFFFFF), 0.45);
    cairo_fill(cr);
    Sparkle(cr, 46, 18, 12);
    Sparkle(cr, w - 46, h * 0.62, 10);
}

// The same 14-pointed star is drawn twice, the dark copy 3 px lower as a drop. At 130 px its
// lowest reach is 65 + 3 + 61.1 = 129.1, so a larger radius or shift would be cut at the edge.
void DiscountBadge(cairo_t* cr, double w, double h) {
    Star(cr, w / 2, h / 2 + 3, w * 0.47, w * 0.39, 14);
    SetColor(cr, Hex(0x8E1B1B));
    cairo_fill(cr);
    Star(cr, w / 2, h / 2, w * 0.47, w * 0.39, 14);
    Lit(cr, Hex(0xE53935), 3);
    Circle(cr, w / 2, h / 2, w * 0.32);
    SetColor(cr, Hex(0xEF5350));
    cairo_fill(cr);
    Gloss(cr, w * 0.36, h * 0.32, w * 0.14, h * 0.08, 0.6);
}

// One closed outline with a notch at both ends, where the middle point is drawn in by 14 px. The
// light strip starts at x 22, past the notch that ends at 16.
void Ribbon(cairo_t* cr, double w, double h) {
    const RGB blue = Hex(0x1E88E5);
    cairo_move_to(cr, 2, 4);
    cairo_line_to(cr, w - 2, 4);
    cairo_line_to(cr, w - 16, h / 2);
    cairo_line_to(cr, w - 2, h - 4);
    cairo_line_to(cr, 2, h - 4);
    cairo_line_to(cr, 16, h / 2);
    cairo_close_path(cr);
    Lit(cr, blue, 3);
    cairo_rectangle(cr, 22, 9, w - 44, 5);
    SetColor(cr, Hex(0xFFFFFF), 0.4);
    cairo_fill(cr);
}

}  // namespace

// A league's position in the list is its rung, so the names must come lowest first; an empty list
// simply gives no league badges. The remaining sprites do not depend on the argument.
std::vector<ProgressionSprite> ProgressionSprites(const std::vector<std::string>& leagues) {
    std::vector<ProgressionSprite> s;
    // The border shared by the stretchable cards. It is wider than their corners, which take 3 px
    // of inset plus a radius of 22, that is 25 px.
    const std::array<int, 4> card{32, 32, 32, 32};
    // Returns a painter for a card of one colour. Colour and glow are copied into the returned
    // callback, which outlives this function.
    auto cardOf = [](RGB c, bool glow = false) {
        return [c, glow](cairo_t* cr, double w, double h) { Card(cr, w, h, c, 22, glow); };
    };

    // Leagues.
    for (std::size_t i = 0; i < leagues.size(); ++i)
        s.push_back({leagues[i], 128, 144,
                     [i](cairo_t* cr, double w, double h) { LeagueBadge(cr, w, h, static_cast<int>(i)); }});
    const RGB places[] = {Hex(0xFFC107), Hex(0xB0BEC5), Hex(0xCD7F32)};
    // The colour is copied into the callback by an init capture, since the places array is gone by
    // the time the sprite is painted. Place 1 takes places[0].
    for (int p = 1; p <= 3; ++p)
        s.push_back({"league_place_" + std::to_string(p), 96, 108,
                     [c = places[p - 1]](cairo_t* cr, double w, double h) { PlaceMedal(cr, w, h, c); }});
    // The glow is turned on for the entries that should stand out from their neighbours, here the
    // current rung and below the player's own row; the others rely on colour alone.
    s.push_back({"league_rung_current", 96, 128, cardOf(Hex(0xFFCA28), true), card});
    s.push_back({"league_rung_past", 96, 128, cardOf(Hex(0x9CCC65)), card});
    s.push_back({"league_rung_locked", 96, 128, cardOf(Hex(0xBCAAA4)), card});
    s.push_back({"league_row", 96, 96, cardOf(Hex(0xFFF3DC)), card});
    s.push_back({"league_row_player", 96, 96, cardOf(Hex(0xFFD54F), true), card});
    s.push_back({"league_reward_card", 96, 128, cardOf(Hex(0xFCE4B8)), card});
    s.push_back({"league_background", 270, 480, Backdrop});
    s.push_back({"league_change_up", 300, 260,
                 [](cairo_t* cr, double w, double h) { LeagueChange(cr, w, h, true); }});
    s.push_back({"league_change_stay", 300, 260,
                 [](cairo_t* cr, double w, double h) { LeagueChange(cr, w, h, false); }});

    // Quests: the calendar's days, the goal panels and the goal icons.
    s.push_back({"quest_day_completed", 96, 120, cardOf(Hex(0x8BC34A)), card});
    s.push_back({"quest_day_current", 96, 120, cardOf(Hex(0xFFCA28), true), card});
    s.push_back({"quest_day_future", 96, 120, cardOf(Hex(0xE3D5C3)), card});
    s.push_back({"quest_goal_panel", 96, 96, cardOf(Hex(0xFBEBD2)), card});
    s.push_back({"quest_goal_done", 96, 96, cardOf(Hex(0xD0EBC0)), card});
    // The order is tied to the numbers in GoalIcon: type t is stored under goals[t - 1], so type 1
    // draws the magnifier as find_differences_icon and type 8 the coins as collect_coins_icon.
    // Reordering only one of the two would put pictures under the wrong names.
    const char* goals[] = {"find_differences_icon", "complete_pictures_icon", "collect_medals_icon",
                           "collect_stars_icon",    "complete_levels_icon",   "use_hints_icon",
                           "watch_video_ads_icon",  "collect_coins_icon"};
    for (int t = 1; t <= 8; ++t)
        s.push_back(
            {goals[t - 1], 112, 112, [t](cairo_t* cr, double w, double h) { GoalIcon(cr, w, h, t); }});

    // The daily bonus: a day taken, today, a day to come.
    s.push_back({"daily_day_taken", 96, 120, cardOf(Hex(0x8BC34A)), card});
    s.push_back({"daily_day_available", 96, 120, cardOf(Hex(0xFFCA28), true), card});
    s.push_back({"daily_day_locked", 96, 120, cardOf(Hex(0xD7CCC8)), card});
    // The calendar's panel is revealed by its fill amount, which a sliced image does not have: drawn
    // whole at half the size the shop shows it.
    s.push_back({"daily_calendar_back", 480, 165, cardOf(Hex(0xFFF1D6))});

    // The shop.
    s.push_back({"shop_pack_back", 128, 160, cardOf(Hex(0xFFE9BF)), {40, 40, 40, 40}});
    // Coins per row from the ground up, as CoinPile expects. The first pack shows 3 coins and the
    // sixth 28. Each row has one coin fewer than the one beneath it, which is what lets the coins
    // sit over the gaps.
    const std::vector<std::vector<int>> piles = {{2, 1},          {3, 2, 1},          {4, 3, 2, 1},
                                                 {5, 4, 3, 2, 1}, {6, 5, 4, 3, 2, 1}, {7, 6, 5, 4, 3, 2, 1}};
    // Names count from 1 while the list counts from 0, so piles[0] becomes coins_pile_1. The rows
    // are copied into the callback because piles is a local.
    for (std::size_t i = 0; i < piles.size(); ++i)
        s.push_back({"coins_pile_" + std::to_string(i + 1), 240, 176,
                     [rows = piles[i]](cairo_t* cr, double w, double h) { CoinPile(cr, w, h, rows); }});
    // The 72 px of border reach past the folded tails, which end 52 px in, and past the left
    // sparkle, which ends at 58.
    s.push_back({"promo_banner", 256, 150, PromoBanner, {72, 40, 72, 44}});
    s.push_back({"discount_badge", 130, 130, DiscountBadge});
    // The dark pill under a balance or a timer.
    s.push_back({"balance_back",
                 96,
                 64,
                 [](cairo_t* cr, double w, double h) {
                     // At 64 px high the radius is 30, half of the 60 px body, so the ends are
                     // full half circles. The fill lets some of the background through, while the
                     // outline stroked over the same path is opaque.
                     RoundRect(cr, 2, 2, w - 4, h - 4, h / 2 - 2);
                     SetColor(cr, Hex(0x4E342E), 0.85);
                     cairo_fill_preserve(cr);
                     SetColor(cr, Hex(0x2B1A14));
                     cairo_set_line_width(cr, 3);
                     cairo_stroke(cr);
                     RoundRect(cr, 14, 7, w * 0.5, 6, 3);
                     SetColor(cr, Hex(0xFFFFFF), 0.25);
                     cairo_fill(cr);
                 },
                 {30, 30, 30, 30}});
    s.push_back({"users_choice_ribbon", 128, 56, Ribbon, {30, 0, 30, 0}});
    return s;
}

// Built once on the first call and kept for the rest of the program, so callers may hold the
// reference. A row is key, English, Russian, told apart by position only.
const std::vector<std::array<const char*, 3>>& ProgressionTexts() {
    static const std::vector<std::array<const char*, 3>> texts = {
        {"purchase_refused", "The store could not grant this pack.", "Магазин не смог выдать этот набор."},
    };
    return texts;
}

}  // namespace content
