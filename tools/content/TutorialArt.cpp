/*
 * Paints the tutorial's pointing hand, tap ring and arrow with cairo, each sized from the w and h
 * it is given. RoundRect builds a path and Outline fills and edges it, and the parts are painted
 * back to front so that each covers the outlines beneath it.
 */
#include "tools/content/TutorialArt.h"

#include <algorithm>
#include <cmath>

#include "tools/content/Raster.h"

namespace content {
namespace {

constexpr double PI = 3.14159265358979323846;

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limiting the radius to half of the shorter side keeps the corner arcs from overlapping; a
    // larger value simply gives fully round ends.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
    cairo_arc(cr, x + r, y + r, r, PI, 3 * PI / 2);
    cairo_close_path(cr);
}

void Outline(cairo_t* cr, RGB fill, double line) {
    SetColor(cr, fill);
    // The path is kept for the stroke, which is centred on the edge, so half of the line's width
    // lies outside the shape.
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(fill, 0.5));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

}  // namespace

void PaintTutorialHand(cairo_t* cr, double w, double h) {
    const RGB skin = Hex(0xFFD2AE), sleeve = Hex(0x1E88E5);
    const double line = std::max(3.0, w / 42);
    const double tipX = w * 0.3, finger = w * 0.2;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The sleeve, behind the hand.
    RoundRect(cr, w * 0.34, h * 0.8, w * 0.6, h * 0.18, 14);
    Outline(cr, sleeve, line);
    // The folded fingers and the palm.
    RoundRect(cr, tipX - finger * 0.62, h * 0.42, w * 0.92 - (tipX - finger * 0.62), h * 0.42, w * 0.16);
    Outline(cr, skin, line);
    for (int i = 0; i < 3; ++i) {
        // The three fingers start at 0.41, 0.58 and 0.75 of the width, so the last one ends at
        // 0.92, flush with the palm's right edge.
        const double x = tipX + finger * 0.55 + i * w * 0.17;
        RoundRect(cr, x, h * 0.4, w * 0.17, h * 0.16, w * 0.08);
        Outline(cr, skin, line);
    }
    // The thumb across the palm.
    cairo_save(cr);
    cairo_translate(cr, tipX + w * 0.12, h * 0.64);
    cairo_rotate(cr, -0.35);
    RoundRect(cr, -w * 0.2, -h * 0.05, w * 0.36, h * 0.11, h * 0.055);
    // The path keeps its rotated shape after the restore, because cairo does not save the path
    // with the rest of the state.
    cairo_restore(cr);
    Outline(cr, Darker(skin, 0.06), line);
    // The pointing finger, its tip at (tipX, 4 % of the height).
    RoundRect(cr, tipX - finger / 2, h * 0.04, finger, h * 0.5, finger / 2);
    Outline(cr, skin, line);
    RoundRect(cr, tipX - finger / 2 + line * 1.5, h * 0.04 + line * 2, finger * 0.28, h * 0.3, finger * 0.14);
    SetColor(cr, Hex(0xFFFFFF), 0.45);
    cairo_fill(cr);
    // The nail.
    RoundRect(cr, tipX - finger * 0.28, h * 0.06, finger * 0.56, h * 0.07, finger * 0.2);
    SetColor(cr, Hex(0xFFF1E6));
    cairo_fill(cr);
}

void PaintTutorialTapRing(cairo_t* cr, double w, double h) {
    // The 8 units of margin hold the outer half of the 10-wide stroke and leave 3 free. The ring
    // needs a context without a current point, or cairo_arc would join a line to it.
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 8;
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    SetColor(cr, Hex(0xFFFFFF), 0.95);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r - 9, 0, 2 * PI);
    SetColor(cr, Hex(0xFFE082), 0.6);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void PaintTutorialArrow(cairo_t* cr, double w, double h) {
    const RGB fill = Hex(0xFFC83D);
    // The line width doubles as the margin, so the outline stays inside the picture. With w = 100
    // the shaft runs from 29 to 71.
    const double line = 5, shaft = w * 0.42, head = h * 0.5;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2 - shaft / 2, line);
    cairo_line_to(cr, w / 2 + shaft / 2, line);
    cairo_line_to(cr, w / 2 + shaft / 2, h - head);
    cairo_line_to(cr, w - line, h - head);
    cairo_line_to(cr, w / 2, h - line);
    cairo_line_to(cr, line, h - head);
    cairo_line_to(cr, w / 2 - shaft / 2, h - head);
    cairo_close_path(cr);
    Outline(cr, fill, line);
    RoundRect(cr, w / 2 - shaft / 2 + 6, line + 6, shaft * 0.28, h - head - 12, 6);
    SetColor(cr, Hex(0xFFFFFF), 0.5);
    cairo_fill(cr);
}

}  // namespace content
