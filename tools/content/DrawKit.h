#pragma once
// The drawing kit of the content's art, shared by the scenes, the estate, the title and every
// interface atlas: path shapes (added to the current path as sub-paths of their own), fills and
// strokes of the current path, and the few colours every drawing uses. Everything works in the
// cairo context's current units.

#include <cairo/cairo.h>

#include <functional>
#include <initializer_list>

#include "tools/content/Raster.h"

namespace content {

inline constexpr double PI = 3.14159265358979323846;

inline const RGB kWhite = Hex(0xFFFFFF);
inline const RGB kInk = Hex(0x2B2230);  // outlines and dark details
inline const RGB kGlass = Hex(0xA9DDF3);
inline const RGB kWood = Hex(0x9A6A42);
inline const RGB kDarkWood = Hex(0x6B4428);

// Paints one sprite of w x h pixels (a SheetSprite of tools/content/Atlas.h).
using Painter = std::function<void(cairo_t*, double w, double h)>;

// --- shapes ---
void Circle(cairo_t* cr, double x, double y, double r);
void Ell(cairo_t* cr, double cx, double cy, double rx, double ry);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A closed polygon through the points x0, y0, x1, y1, ...
void Poly(cairo_t* cr, std::initializer_list<double> xy);
// A star of `points` points, the first straight up.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5);
// A line segment (open; stroke it).
void Seg(cairo_t* cr, double x0, double y0, double x1, double y1);

// Five round petals around a yellow heart.
void Flower(cairo_t* cr, double x, double y, double r, RGB petals);

// --- paint ---
void Fill(cairo_t* cr, RGB c);
// A vertical gradient fill of the current path, lighter at the top.
void FillV(cairo_t* cr, RGB c, double y0, double y1, double amount = 0.18);
// Fills the current path with a gradient from `top` at y0 to `bottom` at y1.
void FillGradient(cairo_t* cr, double y0, double y1, RGB top, RGB bottom);
// Strokes the current path.
void Line(cairo_t* cr, RGB c, double width);
// Fills the current path and strokes its outline in a darker shade of the fill.
void Outlined(cairo_t* cr, RGB fill, double line, double darker = 0.45);
// The interface's flat fill: a darker outline of 3 units by default.
inline void Flat(cairo_t* cr, RGB fill, double line = 3) {
    Outlined(cr, fill, line, 0.4);
}

}  // namespace content
