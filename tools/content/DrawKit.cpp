/*
 * Builds cairo path shapes and paints them. The shape functions only add to the current path, so
 * several can be collected and painted in one go. Fill, FillV, FillGradient and Line use the path
 * up, so the next shape starts afresh, while Outlined fills with the path preserved and then
 * strokes it. Flower paints its own petals and heart, together with anything still pending in the
 * path.
 */
#include "tools/content/DrawKit.h"

#include <algorithm>
#include <cmath>

namespace content {

void Circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * PI);
}

void Ell(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The scale is undone before painting, so a later stroke keeps an even width. Neither radius
    // may be 0, as cairo rejects such a scale.
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_restore(cr);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps the corner arcs from crossing: a 12 by 30 box with r = 8 gets 6.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
    cairo_arc(cr, x + r, y + r, r, PI, 3 * PI / 2);
    cairo_close_path(cr);
}

void Poly(cairo_t* cr, std::initializer_list<double> xy) {
    const double* p = xy.begin();
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0], p[1]);
    // At least one pair is needed; a trailing number without a partner is dropped.
    for (std::size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(cr, p[i], p[i + 1]);
    cairo_close_path(cr);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Five points give ten corners 36 degrees apart, alternating outer and inner.
        double a = -PI / 2 + i * PI / points;
        double r = i % 2 ? inner : outer;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void Seg(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

void Flower(cairo_t* cr, double x, double y, double r, RGB petals) {
    for (int i = 0; i < 5; ++i) {
        double a = i * 2 * PI / 5;
        Circle(cr, x + std::cos(a) * r, y + std::sin(a) * r, r * 0.8);
    }
    Fill(cr, petals);
    Circle(cr, x, y, r * 0.6);
    Fill(cr, Hex(0xFFC107));
}

void Fill(cairo_t* cr, RGB c) {
    SetColor(cr, c);
    cairo_fill(cr);
}

void FillV(cairo_t* cr, RGB c, double y0, double y1, double amount) {
    FillGradient(cr, y0, y1, Lighter(c, amount), Darker(c, amount * 0.8));
}

void FillGradient(cairo_t* cr, double y0, double y1, RGB top, RGB bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void Line(cairo_t* cr, RGB c, double width) {
    SetColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void Outlined(cairo_t* cr, RGB fill, double line, double darker) {
    SetColor(cr, fill);
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(fill, darker));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

}  // namespace content
