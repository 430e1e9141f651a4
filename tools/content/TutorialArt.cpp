/*
 * Paints three pictures with cairo, each scaled to the w by h box the caller passes. A painter
 * works from back to front, building one path at a time and colouring it before starting the next,
 * so the order of the blocks decides what covers what. The painters share no state beyond the
 * cairo context, but they leave its line join, line width and colour changed.
 */
#include "tools/content/TutorialArt.h"

#include <algorithm>
#include <cmath>

#include "tools/content/DrawKit.h"
#include "tools/content/Raster.h"

namespace content {
void PaintTutorialHand(cairo_t* cr, double w, double h) {
    const RGB skin = Hex(0xFFD2AE), sleeve = Hex(0x1E88E5);
    // The outline grows with the width but stays at 3 or more: a box 84 wide would give 2 and gets
    // 3, one 168 wide gets 4.
    const double line = std::max(3.0, w / 42);
    const double tipX = w * 0.3, finger = w * 0.2;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The sleeve, behind the hand.
    RoundRect(cr, w * 0.34, h * 0.8, w * 0.6, h * 0.18, 14);
    Outlined(cr, sleeve, line, 0.5);
    // The folded fingers and the palm.
    RoundRect(cr, tipX - finger * 0.62, h * 0.42, w * 0.92 - (tipX - finger * 0.62), h * 0.42, w * 0.16);
    Outlined(cr, skin, line, 0.5);
    // The three fingers start at 0.41, 0.58 and 0.75 of the width, so the last ends at 0.92, flush
    // with the palm's right edge.
    for (int i = 0; i < 3; ++i) {
        const double x = tipX + finger * 0.55 + i * w * 0.17;
        RoundRect(cr, x, h * 0.4, w * 0.17, h * 0.16, w * 0.08);
        Outlined(cr, skin, line, 0.5);
    }
    // The thumb across the palm.
    cairo_save(cr);
    cairo_translate(cr, tipX + w * 0.12, h * 0.64);
    cairo_rotate(cr, -0.35);
    RoundRect(cr, -w * 0.2, -h * 0.05, w * 0.36, h * 0.11, h * 0.055);
    // Restoring drops the rotation but keeps the path, which cairo does not save with the state,
    // so the tilted thumb can still be outlined here.
    cairo_restore(cr);
    Outlined(cr, Darker(skin, 0.06), line, 0.5);
    // The pointing finger, its tip at (tipX, 4 % of the height).
    RoundRect(cr, tipX - finger / 2, h * 0.04, finger, h * 0.5, finger / 2);
    Outlined(cr, skin, line, 0.5);
    RoundRect(cr, tipX - finger / 2 + line * 1.5, h * 0.04 + line * 2, finger * 0.28, h * 0.3, finger * 0.14);
    SetColor(cr, Hex(0xFFFFFF), 0.45);
    cairo_fill(cr);
    // The nail.
    RoundRect(cr, tipX - finger * 0.28, h * 0.06, finger * 0.56, h * 0.07, finger * 0.2);
    SetColor(cr, Hex(0xFFF1E6));
    cairo_fill(cr);
}

void PaintTutorialTapRing(cairo_t* cr, double w, double h) {
    // The inset leaves room for the stroke, half of which falls outside the radius. In a box of
    // 128 the radius is 56 and the white band covers 51 to 61, inside the edge at 64; the yellow
    // band covers 44 to 50.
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
    Outlined(cr, fill, line, 0.5);
    RoundRect(cr, w / 2 - shaft / 2 + 6, line + 6, shaft * 0.28, h - head - 12, 6);
    SetColor(cr, Hex(0xFFFFFF), 0.5);
    cairo_fill(cr);
}

}  // namespace content
