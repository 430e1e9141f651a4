#pragma once
// The tutorial's art, drawn in the style of the interface atlas (rounded shapes, a darker outline, a
// soft highlight) and packed into ui_common: the pointing hand (its fingertip at 30 % of the width
// and 4 % of the height from the top), the ring that spreads from a tap, and the bouncing arrow
// (pointing down, its tip at the bottom centre).

#include <cairo/cairo.h>

namespace content {

void PaintTutorialHand(cairo_t* cr, double w, double h);
void PaintTutorialTapRing(cairo_t* cr, double w, double h);
void PaintTutorialArrow(cairo_t* cr, double w, double h);

}  // namespace content
