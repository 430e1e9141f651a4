/*
 * Draws the estate's objects in three grades each, paints the ground they stand on and describes
 * the map as JSON. DrawVanityGrade sets up a centred unit space and picks one drawing function,
 * which builds its parts inside Silhouette for a common outline and light. EstatePlaces is the
 * shared table of positions: DrawMapGround reads it for the pads under the objects and
 * BuildEstateMap for the exported places, so the two agree. DrawMapArt draws the same ground
 * inside a larger picture and continues it outwards, which works only while its repeated numbers
 * match DrawMapGround, BrookPath and RoadPath.
 */
#include "tools/content/EstateArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "tools/content/DrawKit.h"
#include "tools/content/Raster.h"
#include "tools/content/Rng.h"

namespace content {

namespace {

const RGB kStone = Hex(0xB9B4AC);
const RGB kWater = Hex(0x4FB3E8);
const RGB kLeaf = Hex(0x4E9F3D);
const RGB kTyre = Hex(0x2E2A2E);

// The scenes' style: parts filled flat into one silhouette, one dark outline around it, a soft
// light from the top left.
void Silhouette(cairo_t* cr, const std::function<void()>& draw, double outline = 2.4) {
    // Everything the callback draws goes to a temporary group, so the outline follows the union of
    // the parts and does not run between them. The group starts transparent: openings left by the
    // parts stay open and are outlined from the inside too.
    cairo_push_group(cr);
    draw();
    cairo_pattern_t* group = cairo_pop_group(cr);
    // The pattern's own matrix puts the group back where it was drawn. It is kept because each
    // shifted copy is derived from it and the final paint needs it unshifted.
    cairo_matrix_t base;
    cairo_pattern_get_matrix(group, &base);
    SetColor(cr, kInk);
    // Eight ink stamps of the group's shape, 45 degrees apart, make the outline. The shift comes
    // after base in the product, so it is measured in the group's pixels and not in drawing units:
    // with 2.4 the diagonal stamps move 1.7 pixels each way, whatever the scale of the drawing.
    for (int k = 0; k < 8; ++k) {
        double a = k * PI / 4;
        cairo_matrix_t shift, m;
        cairo_matrix_init_translate(&shift, outline * std::cos(a), outline * std::sin(a));
        cairo_matrix_multiply(&m, &base, &shift);
        cairo_pattern_set_matrix(group, &m);
        cairo_mask(cr, group);
    }
    cairo_pattern_set_matrix(group, &base);
    cairo_set_source(cr, group);
    cairo_paint(cr);
    // The light is masked by the unshifted group, so it tints the parts and leaves the ring of ink
    // around them alone. White fades out halfway along the line and a dark tint grows from there,
    // so a part is lit according to where it stands in the drawing space, not by its own size.
    cairo_pattern_t* light = cairo_pattern_create_linear(-64, -64, 10, 64);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(light, 0.5, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(light, 1, 0.05, 0.02, 0.1, 0.16);
    cairo_set_source(cr, light);
    cairo_mask(cr, group);
    cairo_pattern_destroy(light);
    cairo_pattern_destroy(group);
}

// A translucent ellipse on the ground line y = 52. Callers draw it before Silhouette, which keeps
// it under the object and free of the outline. Flat things such as the walkway and the pool go
// without it.
void Shadow(cairo_t* cr, double w) {
    Ell(cr, 0, 52, w / 2, 6);
    cairo_set_source_rgba(cr, 0.1, 0.08, 0.12, 0.22);
    cairo_fill(cr);
}

// The frame is the 2 units left around the pane, so w and h must be more than 4: a 20 by 18 window
// has a 16 by 14 pane.
void Window(cairo_t* cr, double x, double y, double w, double h) {
    cairo_rectangle(cr, x, y, w, h);
    Fill(cr, kWhite);
    cairo_rectangle(cr, x + 2, y + 2, w - 4, h - 4);
    FillV(cr, kGlass, y, y + h, 0.25);
    Seg(cr, x + w / 2, y + 2, x + w / 2, y + h - 2);
    Line(cr, kWhite, 1.5);
}

void Wheel(cairo_t* cr, double x, double y, double r, RGB hub) {
    Circle(cr, x, y, r);
    Fill(cr, kTyre);
    Circle(cr, x, y, r * 0.5);
    Fill(cr, hub);
}

// --- the grades, in a 128 x 128 space centred on the origin, ground at y = 52 --------------------

void House(cairo_t* cr, int g) {
    // Grades 1 and 2 are tested and anything else is drawn as grade 3; DrawVanityGrade has already
    // clamped the value to 1 to 3. The graded functions below split in the same way, except River.
    // Within a branch the order of painting alone decides what covers what.
    if (g == 1) {  // a garden shed
        Shadow(cr, 80);
        Silhouette(cr, [&] {
            Poly(cr, {-34, 52, -34, -4, 34, -16, 34, 52});
            FillV(cr, Hex(0xB98A5A), -16, 52, 0.1);
            Poly(cr, {-42, -2, 42, -20, 42, -10, -42, 8});
            Fill(cr, Hex(0x5E6B73));
            for (int k = 0; k < 5; ++k) Seg(cr, -26 + k * 13, 0, -26 + k * 13, 52);
            Line(cr, Hex(0x8C6440), 1.5);
            // The door is painted after the plank seams so that it hides the middle one below y =
            // 14.
            cairo_rectangle(cr, -12, 14, 24, 38);
            Fill(cr, Hex(0x7A5232));
            Circle(cr, 7, 34, 2);
            Fill(cr, Hex(0xFFD54F));
        });
    } else if (g == 2) {  // a cottage
        Shadow(cr, 110);
        Silhouette(cr, [&] {
            // The chimney goes first: its foot at y = -14 ends up behind the roof, whose slope
            // passes from about -26 to -16 across the chimney's width.
            cairo_rectangle(cr, 18, -40, 12, 26);
            Fill(cr, Hex(0x9E5B45));
            cairo_rectangle(cr, -46, 0, 92, 52);
            FillV(cr, Hex(0xF5E6C8), 0, 52, 0.08);
            Poly(cr, {-56, 4, 0, -40, 56, 4});
            FillV(cr, Hex(0xC0392B), -40, 4, 0.12);
            RoundRect(cr, -9, 20, 18, 32, 8);
            Fill(cr, Hex(0x2F6690));
            Window(cr, -38, 14, 20, 18);
            Window(cr, 18, 14, 20, 18);
            Circle(cr, 0, -14, 7);
            Fill(cr, kGlass);
        });
    } else {  // a villa
        Shadow(cr, 124);
        Silhouette(cr, [&] {
            cairo_rectangle(cr, -60, -12, 120, 64);
            FillV(cr, kWhite, -12, 52, 0.06);
            cairo_rectangle(cr, -40, -44, 84, 34);
            FillV(cr, Hex(0xF3EEE6), -44, -10, 0.06);
            // The two storeys overlap between y = -12 and -10, and the lower slab, from -16 to
            // -10, is laid across that joint.
            cairo_rectangle(cr, -64, -16, 128, 6);
            cairo_rectangle(cr, -44, -48, 92, 6);
            Fill(cr, Hex(0x8D6E63));
            for (int k = 0; k < 4; ++k) Window(cr, -54 + k * 28, 4, 18, 26);
            Window(cr, -32, -38, 26, 22);
            Window(cr, 8, -38, 26, 22);
            cairo_rectangle(cr, -10, 30, 20, 22);
            Fill(cr, Hex(0x6D4C41));
            for (int k = 0; k < 6; ++k) cairo_rectangle(cr, -60 + k * 23.5, -22, 3, 8);
            Fill(cr, Hex(0x90A4AE));
        });
    }
}

void Transport(cairo_t* cr, int g) {
    if (g == 1) {  // a bicycle
        Shadow(cr, 90);
        Silhouette(cr, [&] {
            // The tyres are stroked rings, not discs, so the background shows through the wheels
            // and Silhouette outlines their inner edge as well.
            for (double x : {-30.0, 30.0}) {
                Circle(cr, x, 30, 20);
                Line(cr, kTyre, 5);
            }
            // The frame is three open sub-paths stroked once. Each further move_to lifts the pen;
            // a line in its place would draw a tube that is not part of the frame.
            cairo_move_to(cr, -30, 30);
            cairo_line_to(cr, -8, 2);
            cairo_line_to(cr, 20, 2);
            cairo_line_to(cr, 30, 30);
            cairo_move_to(cr, -8, 2);
            cairo_line_to(cr, 2, 30);
            cairo_line_to(cr, 20, 2);
            cairo_move_to(cr, 20, 2);
            cairo_line_to(cr, 16, -10);
            cairo_line_to(cr, 28, -12);
            Line(cr, Hex(0x1E88E5), 5);
            RoundRect(cr, -18, -4, 20, 6, 3);
            Fill(cr, kInk);
            cairo_rectangle(cr, 24, 8, 14, 10);
            Fill(cr, Hex(0xC89B5E));
        });
    } else if (g == 2) {  // a family car
        Shadow(cr, 120);
        Silhouette(cr, [&] {
            Poly(cr, {-34, 8, -20, -20, 24, -20, 40, 8});
            Fill(cr, Hex(0x43A047));
            Poly(cr, {-26, 6, -16, -14, -2, -14, -2, 6});
            Poly(cr, {4, 6, 4, -14, 20, -14, 32, 6});
            Fill(cr, kGlass);
            // The body overlaps the cabin from y = 4 down and hides the lower edges of the cabin
            // and its windows, which reach 8 and 6. The wheels come last to stand in front of it.
            RoundRect(cr, -58, 4, 116, 32, 10);
            FillV(cr, Hex(0x43A047), 4, 36, 0.15);
            Ell(cr, 54, 16, 4, 4);
            Fill(cr, Hex(0xFFF59D));
            Wheel(cr, -34, 36, 13, Hex(0xB8C2CC));
            Wheel(cr, 34, 36, 13, Hex(0xB8C2CC));
        });
    } else {  // a sports car
        Shadow(cr, 124);
        Silhouette(cr, [&] {
            cairo_move_to(cr, -62, 34);
            cairo_line_to(cr, -62, 16);
            cairo_line_to(cr, -40, 10);
            cairo_curve_to(cr, -20, -10, 10, -12, 26, 4);
            cairo_line_to(cr, 62, 14);
            cairo_line_to(cr, 62, 34);
            cairo_close_path(cr);
            FillV(cr, Hex(0xD32F2F), -12, 34, 0.2);
            Poly(cr, {-30, 8, -16, -4, 4, -5, 18, 6});
            Fill(cr, Hex(0x263238));
            cairo_rectangle(cr, -64, 4, 14, 4);
            cairo_rectangle(cr, -60, 6, 4, 10);
            Fill(cr, Hex(0x212121));
            cairo_rectangle(cr, -20, 22, 50, 3);
            Fill(cr, kWhite);
            Wheel(cr, -38, 36, 12, Hex(0xFFC107));
            Wheel(cr, 40, 36, 12, Hex(0xFFC107));
        });
    }
}

void Walkway(cairo_t* cr, int g) {
    if (g == 1) {  // a trodden dirt path
        Silhouette(cr, [&] {
            cairo_move_to(cr, -20, 54);
            cairo_curve_to(cr, -30, 20, 10, 0, -4, -50);
            cairo_line_to(cr, 14, -50);
            cairo_curve_to(cr, 30, 0, -8, 20, 20, 54);
            cairo_close_path(cr);
            Fill(cr, Hex(0xC2A179));
            // Six pebbles in three columns: k % 3 gives x = -6, 1 or 8, and each step climbs 15
            // units, from y = 40 to -35.
            for (int k = 0; k < 6; ++k) Circle(cr, -6 + (k % 3) * 7, 40 - k * 15, 2.5);
            Fill(cr, Hex(0x9C7B55));
        });
    } else if (g == 2) {  // stepping stones
        // Each stone gets a Silhouette of its own. They shrink as they climb, to look farther
        // away: the first has radii of 18 and 9 at y = 44, the fifth 12 and 6.6 at y = -44.
        for (int k = 0; k < 5; ++k)
            Silhouette(cr, [&] {
                Ell(cr, (k % 2 ? 10 : -10), 44 - k * 22, 18 - k * 1.5, 9 - k * 0.6);
                FillV(cr, kStone, 34.0 - k * 22, 54.0 - k * 22, 0.2);
            });
    } else {  // a paved path with a border and lamps
        Silhouette(cr, [&] {
            Poly(cr, {-34, 54, -14, -50, 14, -50, 34, 54});
            Fill(cr, Hex(0x8D8A86));
            Poly(cr, {-28, 54, -11, -50, 11, -50, 28, 54});
            Fill(cr, Hex(0xE3D5C0));
            for (int k = 0; k < 7; ++k) {
                // The joints narrow with the path's perspective. half falls from 26 to 11.6 while
                // y goes from 48 to -42, which keeps them just inside the paving, whose half width
                // is about 27 and 12.3 at those heights.
                double y = 48 - k * 15, half = 26 - k * 2.4;
                Seg(cr, -half, y, half, y);
            }
            Line(cr, Hex(0xB9A68C), 1.5);
            for (int s : {-1, 1}) {
                cairo_rectangle(cr, s * 44 - 2, -6, 4, 46);
                Fill(cr, Hex(0x37474F));
                Circle(cr, s * 44, -10, 6);
                Fill(cr, Hex(0xFFF3B0));
            }
        });
    }
}

void Garage(cairo_t* cr, int g) {
    if (g == 1) {  // a carport
        Shadow(cr, 116);
        Silhouette(cr, [&] {
            for (double x : {-50.0, 46.0}) {
                cairo_rectangle(cr, x, -10, 5, 62);
                Fill(cr, kWood);
            }
            Poly(cr, {-60, -8, 60, -20, 60, -12, -60, 0});
            Fill(cr, Hex(0x6D8B74));
            cairo_rectangle(cr, -56, 46, 112, 6);
            Fill(cr, Hex(0xA8A39B));
        });
    } else if (g == 2) {  // a wooden garage
        Shadow(cr, 116);
        Silhouette(cr, [&] {
            cairo_rectangle(cr, -52, -6, 104, 58);
            FillV(cr, Hex(0xC79A63), -6, 52, 0.1);
            Poly(cr, {-60, -4, 0, -34, 60, -4});
            Fill(cr, Hex(0x7E4A33));
            cairo_rectangle(cr, -34, 8, 68, 44);
            Fill(cr, Hex(0xE9DCC6));
            for (int k = 0; k < 4; ++k) Seg(cr, -34, 18 + k * 10, 34, 18 + k * 10);
            Line(cr, Hex(0xB9A68C), 2);
            Seg(cr, -34, 8, 34, 52);
            Line(cr, Hex(0xB9A68C), 2);
        });
    } else {  // a brick double garage
        Shadow(cr, 128);
        Silhouette(cr, [&] {
            cairo_rectangle(cr, -62, -10, 124, 62);
            FillV(cr, Hex(0xB5523B), -10, 52, 0.1);
            // The clip holds the brick pattern to the wall; bricks running past it would widen the
            // group's coverage and with it the outline. cairo_clip uses up the path, so the wall's
            // rectangle does not join the bricks' fill, and the restore frees the roof and doors
            // from the clip.
            cairo_save(cr);
            cairo_rectangle(cr, -62, -10, 124, 62);
            cairo_clip(cr);
            // Bricks of 14 by 8 in a 16 by 10 grid leave 2-unit joints in the wall's colour. Odd
            // rows move by 8, half the grid, so k starts at -1 to fill their left end: that brick
            // begins at -70 and shows from -62 to -56.
            for (int r = 0; r < 6; ++r)
                for (int k = -1; k < 8; ++k)
                    cairo_rectangle(cr, -62 + k * 16 + (r % 2) * 8, -8 + r * 10, 14, 8);
            Fill(cr, Hex(0xC8654B));
            cairo_restore(cr);
            cairo_rectangle(cr, -66, -16, 132, 8);
            Fill(cr, Hex(0x5D4037));
            for (int s : {-1, 1}) {
                cairo_rectangle(cr, s * 30 - 24, 8, 48, 44);
                Fill(cr, Hex(0xDDE3E8));
                for (int k = 0; k < 5; ++k) Seg(cr, s * 30 - 24, 14 + k * 8, s * 30 + 24, 14 + k * 8);
                Line(cr, Hex(0xA9B4BD), 1.5);
            }
        });
    }
}

void Fountain(cairo_t* cr, int g) {
    if (g == 1) {  // a birdbath
        Shadow(cr, 56);
        Silhouette(cr, [&] {
            Poly(cr, {-18, 52, 18, 52, 8, 40, -8, 40});
            cairo_rectangle(cr, -6, 4, 12, 38);
            Fill(cr, kStone);
            Ell(cr, 0, 2, 34, 9);
            Fill(cr, kStone);
            Ell(cr, 0, 0, 26, 5);
            Fill(cr, kWater);
            Ell(cr, 18, -8, 8, 5);
            Circle(cr, 24, -13, 4);
            Fill(cr, Hex(0xE57373));
        });
    } else if (g == 2) {  // a round fountain with one jet
        Shadow(cr, 110);
        Silhouette(cr, [&] {
            // The jet is drawn before the basin, so that the basin, whose stone begins at y = 16,
            // covers the jet's foot at y = 20.
            cairo_move_to(cr, 0, 20);
            cairo_curve_to(cr, -4, -10, -2, -40, 0, -48);
            cairo_curve_to(cr, 2, -40, 4, -10, 0, 20);
            Fill(cr, Hex(0xB3E5FC));
            Ell(cr, 0, 34, 52, 18);
            Fill(cr, kStone);
            Ell(cr, 0, 30, 44, 12);
            Fill(cr, kWater);
        });
    } else {  // a three-tier fountain
        Shadow(cr, 124);
        Silhouette(cr, [&] {
            // The factor s of -1 and 1 mirrors the x coordinates, so one set of numbers draws both
            // sides. The lamps, lanterns and double garage doors use the same device.
            for (int s : {-1, 1}) {
                cairo_move_to(cr, s * 4, -44);
                cairo_curve_to(cr, s * 30, -56, s * 44, -30, s * 46, 0);
                Line(cr, Hex(0xB3E5FC), 3);
            }
            Ell(cr, 0, 38, 60, 16);
            Fill(cr, kStone);
            Ell(cr, 0, 34, 52, 10);
            Fill(cr, kWater);
            // The column is painted over the pool so that it stands in the water, and the bowls
            // after it so that they pass in front of it.
            cairo_rectangle(cr, -6, -30, 12, 66);
            Fill(cr, kStone);
            Ell(cr, 0, 4, 32, 7);
            Ell(cr, 0, -24, 20, 5);
            Fill(cr, Hex(0xD7D2CA));
            Circle(cr, 0, -40, 7);
            Fill(cr, Hex(0xD7D2CA));
        });
    }
}

void River(cairo_t* cr, int g) {
    // Here the grades build up instead of being separate drawings: the width grows from 10 to 22
    // to 34, grade 2 adds stones, and grade 3 keeps them and adds plants and more.
    double width = g == 1 ? 10 : g == 2 ? 22 : 34;
    Silhouette(cr, [&] {
        cairo_move_to(cr, -20, -60);
        cairo_curve_to(cr, 30, -30, -40, 10, 16, 60);
        SetColor(cr, Hex(0xC9B48A));
        cairo_set_line_width(cr, width + 10);
        // The path is kept for a second, narrower stroke, so the sand shows 5 units wide on both
        // banks.
        cairo_stroke_preserve(cr);
        Line(cr, kWater, width);
        if (g >= 2)
            for (int k = 0; k < 4; ++k) {
                Ell(cr, k % 2 ? 22 : -26, -40 + k * 26, 8, 5);
                Fill(cr, kStone);
            }
        if (g == 3) {
            for (int k = 0; k < 3; ++k) {
                Ell(cr, -8 + k * 10, -8 + k * 18, 6, 3);
                Fill(cr, Hex(0x66BB6A));
            }
            Flower(cr, 2, 10, 3, Hex(0xF48FB1));
            for (int k = 0; k < 5; ++k) {
                Seg(cr, 36 + k * 4, 40, 34 + k * 5, 10 - (k % 2) * 8);
            }
            Line(cr, Hex(0x558B2F), 3);
            Ell(cr, -12, 30, 9, 6);
            Fill(cr, Hex(0xFFEB3B));
            Circle(cr, -6, 24, 4.5);
            Fill(cr, Hex(0xFFEB3B));
        }
    });
}

void Bridge(cairo_t* cr, int g) {
    if (g == 1) {  // planks over the water
        Silhouette(cr, [&] {
            cairo_rectangle(cr, -56, 16, 112, 16);
            Fill(cr, kWood);
            for (int k = 0; k < 8; ++k) Seg(cr, -56 + k * 14, 16, -56 + k * 14, 32);
            Line(cr, kDarkWood, 2);
        });
    } else if (g == 2) {  // a wooden arched bridge with rails
        Silhouette(cr, [&] {
            // Deck and rail are one curve at three heights: the deck's lower edge runs 10 units
            // under its top and the rail 22 above it. A change to one curve needs the same change
            // in the other two.
            cairo_move_to(cr, -60, 36);
            cairo_curve_to(cr, -30, 6, 30, 6, 60, 36);
            cairo_line_to(cr, 60, 46);
            cairo_curve_to(cr, 30, 16, -30, 16, -60, 46);
            cairo_close_path(cr);
            Fill(cr, kWood);
            cairo_move_to(cr, -60, 14);
            cairo_curve_to(cr, -30, -16, 30, -16, 60, 14);
            Line(cr, kDarkWood, 4);
            for (int k = 0; k < 7; ++k) {
                // The foot of a post follows the deck by a parabola, not by the exact curve. In
                // the middle the post runs from y = 12 to -10, where the deck's top is at 13.5 and
                // the rail at -8.5; the round end of the 3-unit line adds the 1.5 missing at the
                // foot.
                double x = -54 + k * 18, y = 36 - 30 * (1 - (x / 60) * (x / 60)) + 6;
                Seg(cr, x, y, x, y - 22);
            }
            Line(cr, kDarkWood, 3);
        });
    } else {  // a stone arch with lanterns
        Silhouette(cr, [&] {
            // The contour runs over the top and returns along the arch between x = 40 and -40, so
            // the space under the bridge is not part of the shape and stays transparent.
            cairo_move_to(cr, -64, 48);
            cairo_line_to(cr, -64, 10);
            cairo_curve_to(cr, -30, -8, 30, -8, 64, 10);
            cairo_line_to(cr, 64, 48);
            cairo_line_to(cr, 40, 48);
            cairo_curve_to(cr, 36, 18, -36, 18, -40, 48);
            cairo_close_path(cr);
            FillV(cr, Hex(0xBDB5A6), -8, 48, 0.12);
            // The two middle stones, k = 2 and 3, sit 6 units higher, at y = -4, to follow the
            // rise of the bridge.
            for (int k = 0; k < 6; ++k)
                cairo_rectangle(cr, -58 + k * 22, 2 - (k > 1 && k < 4 ? 6 : 0), 14, 6);
            Fill(cr, Hex(0x9E9688));
            for (int s : {-1, 1}) {
                cairo_rectangle(cr, s * 56 - 2, -26, 4, 28);
                Fill(cr, kInk);
                RoundRect(cr, s * 56 - 6, -38, 12, 14, 3);
                Fill(cr, Hex(0xFFD66B));
            }
        });
    }
}

void Pavilion(cairo_t* cr, int g) {
    Shadow(cr, g == 1 ? 100 : 116);
    if (g == 1) {  // a canopy on four poles
        Silhouette(cr, [&] {
            for (double x : {-44.0, -20.0, 20.0, 44.0}) {
                cairo_rectangle(cr, x - 2, -6, 4, 58);
                Fill(cr, Hex(0xD7CCC8));
            }
            Poly(cr, {-54, -4, -40, -30, 40, -30, 54, -4});
            Fill(cr, kWhite);
            // The stripes fan out with the canopy: their pitch is 27 at the hem (108 / 4) and 20
            // at the top (80 / 4), and their width 14 against 10. The last one runs from 27 to 41
            // below and from 20 to 30 above.
            for (int k = 0; k < 4; ++k)
                Poly(cr, {-54.0 + k * 27, -4, -40.0 + k * 20, -30, -30.0 + k * 20, -30, -40.0 + k * 27, -4});
            Fill(cr, Hex(0x26A69A));
        });
    } else if (g == 2) {  // a wooden gazebo
        Silhouette(cr, [&] {
            for (double x : {-44.0, -14.0, 14.0, 44.0}) {
                cairo_rectangle(cr, x - 3, -10, 6, 62);
                Fill(cr, kWood);
            }
            cairo_rectangle(cr, -50, 28, 100, 5);
            Fill(cr, kDarkWood);
            Poly(cr, {-58, -8, -26, -42, 26, -42, 58, -8});
            Fill(cr, Hex(0x8D4E3A));
            Poly(cr, {-26, -42, 0, -54, 26, -42});
            Fill(cr, Hex(0x7A4030));
        });
    } else {  // a domed pavilion with columns
        Silhouette(cr, [&] {
            cairo_rectangle(cr, -56, 44, 112, 8);
            Fill(cr, kStone);
            for (double x : {-46.0, -18.0, 18.0, 46.0}) {
                cairo_rectangle(cr, x - 4, -8, 8, 52);
                FillV(cr, kWhite, -8, 44, 0.1);
            }
            cairo_rectangle(cr, -58, -14, 116, 8);
            Fill(cr, Hex(0xE0E0E0));
            cairo_new_sub_path(cr);
            // With y pointing down, PI to 2 * PI runs over the top. The dome therefore stands
            // above y = -14 and peaks at -14 - 46 = -60, where its gradient starts; closing the
            // path draws the flat base.
            cairo_arc(cr, 0, -14, 46, PI, 2 * PI);
            cairo_close_path(cr);
            FillV(cr, Hex(0x80CBC4), -60, -14, 0.2);
            Circle(cr, 0, -62, 5);
            Fill(cr, Hex(0xFFC107));
        });
    }
}

// Draws a four-legged animal facing right and standing on y = 52. hx and hy give the head's centre
// in the drawing space, not relative to the body, so other leg or body sizes mean moving the head
// too. ears picks two pointed ears (0), two hanging at the sides (3) or, for other values, a
// single pointed one; a tail of 0 or less draws none. It adds no outline, so callers wrap it in
// Silhouette.
void Beast(cairo_t* cr, RGB fur, double bodyW, double bodyH, double legH, double headR, double hx, double hy,
           int ears, double tail) {
    // The body's height follows from the legs: legH 14 and bodyH 26 give a centre of 52 - 14 - 13
    // = 25, so the belly is at 38 and 14 units of leg show below it. The legs start at the centre,
    // and the body painted later hides their upper part.
    double bodyY = 52 - legH - bodyH / 2;
    for (double lx : {-bodyW * 0.32, -bodyW * 0.16, bodyW * 0.18, bodyW * 0.32})
        RoundRect(cr, lx - 4, bodyY, 8, 52 - bodyY, 3);
    Fill(cr, Darker(fur, 0.12));
    if (tail > 0) {
        cairo_move_to(cr, -bodyW / 2 + 4, bodyY - 4);
        cairo_curve_to(cr, -bodyW / 2 - tail, bodyY - 4, -bodyW / 2 - tail, bodyY - tail,
                       -bodyW / 2 - tail * 0.6, bodyY - tail * 1.3);
        Line(cr, fur, 7);
    }
    Ell(cr, 0, bodyY, bodyW / 2, bodyH / 2);
    FillV(cr, fur, bodyY - bodyH / 2, bodyY + bodyH / 2, 0.12);
    if (ears == 0) {
        Poly(cr,
             {hx - headR * 0.8, hy - headR * 0.4, hx - headR * 0.6, hy - headR * 1.5, hx, hy - headR * 0.8});
        Poly(cr,
             {hx + headR * 0.8, hy - headR * 0.4, hx + headR * 0.6, hy - headR * 1.5, hx, hy - headR * 0.8});
    } else if (ears == 3) {
        Ell(cr, hx - headR * 0.9, hy, headR * 0.3, headR * 0.7);
        Ell(cr, hx + headR * 0.9, hy, headR * 0.3, headR * 0.7);
    } else {
        Poly(cr,
             {hx - headR * 0.5, hy - headR * 0.6, hx - headR * 0.3, hy - headR * 1.6, hx, hy - headR * 0.8});
    }
    // Whichever ears were chosen are filled here, before the head, so that the head covers their
    // inner corners.
    Fill(cr, Darker(fur, 0.1));
    Circle(cr, hx, hy, headR);
    FillV(cr, fur, hy - headR, hy + headR, 0.12);
    // The eyes lie at -0.1 and +0.45 of the head's radius, off centre to the right, which turns
    // the face the way the animal stands.
    Circle(cr, hx - headR * 0.1, hy - headR * 0.15, headR * 0.13);
    Circle(cr, hx + headR * 0.45, hy - headR * 0.15, headR * 0.13);
    Fill(cr, kInk);
}

void Pet(cairo_t* cr, int g) {
    Shadow(cr, g == 3 ? 100 : 70);
    if (g == 1)
        Silhouette(cr, [&] { Beast(cr, Hex(0xF39C4A), 54, 26, 14, 16, 26, 4, 0, 26); });
    else if (g == 2)
        Silhouette(cr, [&] {
            Beast(cr, Hex(0xD7B48A), 66, 30, 20, 18, 34, -6, 3, 16);
            // Painted after the animal, because the collar crosses the lower edge of the head,
            // which ends at -6 + 18 = 12.
            RoundRect(cr, 22, 8, 22, 5, 2);
            Fill(cr, Hex(0xE53935));
        });
    else
        Silhouette(cr, [&] {
            // a pony with a mane
            Beast(cr, Hex(0xFFFFFF), 80, 34, 34, 15, 44, -32, 2, 20);
            // The mane and the muzzle are placed by hand for a head at (44, -32); they do not
            // follow if the arguments of Beast change.
            cairo_move_to(cr, 30, -42);
            cairo_curve_to(cr, 20, -30, 22, -14, 18, -2);
            Line(cr, Hex(0xF06292), 7);
            Ell(cr, 52, -26, 10, 8);
            Fill(cr, Hex(0xF5F5F5));
        });
}

void Pool(cairo_t* cr, int g) {
    if (g == 1) {  // an inflatable paddling pool
        Silhouette(cr, [&] {
            Ell(cr, 0, 30, 48, 20);
            Fill(cr, Hex(0x4FC3F7));
            Ell(cr, 0, 26, 48, 18);
            Fill(cr, Hex(0xF06292));
            Ell(cr, 0, 26, 38, 12);
            Fill(cr, kWater);
            Circle(cr, 18, 22, 6);
            Fill(cr, Hex(0xFFEB3B));
        });
    } else if (g == 2) {  // a rectangular pool with a ladder
        Silhouette(cr, [&] {
            Poly(cr, {-56, 50, -44, 0, 44, 0, 56, 50});
            Fill(cr, Hex(0xE0D6C4));
            Poly(cr, {-46, 44, -37, 6, 37, 6, 46, 44});
            FillV(cr, Hex(0x29B6F6), 6, 44, 0.25);
            for (double x : {28.0, 36.0}) {
                cairo_move_to(cr, x, 18);
                cairo_line_to(cr, x, -6);
                cairo_curve_to(cr, x, -12, x - 6, -12, x - 6, -8);
            }
            Line(cr, Hex(0xB0BEC5), 2.5);
        });
    } else {  // a pool with a deck, a slide and a parasol
        Silhouette(cr, [&] {
            Poly(cr, {-62, 52, -50, 6, 50, 6, 62, 52});
            Fill(cr, Hex(0xB98A5A));
            // The water ends well short of the deck on the right, at 38 against 62, which leaves
            // room for the slide and its post.
            Poly(cr, {-50, 46, -40, 12, 30, 12, 38, 46});
            FillV(cr, Hex(0x29B6F6), 12, 46, 0.25);
            cairo_move_to(cr, 36, 14);
            cairo_curve_to(cr, 40, -10, 50, -20, 56, -30);
            Line(cr, Hex(0xFFCA28), 7);
            cairo_rectangle(cr, 52, -30, 4, 40);
            Fill(cr, Hex(0xB0BEC5));
            cairo_rectangle(cr, -46, -26, 3, 36);
            Fill(cr, Hex(0xD7CCC8));
            cairo_new_sub_path(cr);
            cairo_arc(cr, -44, -24, 26, PI, 2 * PI);
            cairo_close_path(cr);
            Fill(cr, Hex(0xE53935));
            Poly(cr, {-44, -50, -52, -24, -36, -24});
            Fill(cr, kWhite);
        });
    }
}

void Hedge(cairo_t* cr, int g) {
    Shadow(cr, 116);
    if (g == 1) {  // a few bushes
        Silhouette(cr, [&] {
            // The bushes share one path and one gradient. Its range of 10 to 54 goes from the top
            // of the raised middle bush (30 - 20) to the bottom of the outer ones (34 + 20).
            for (int k = 0; k < 3; ++k) {
                Circle(cr, -36 + k * 36, 34 - (k % 2) * 4, 20);
            }
            FillV(cr, Hex(0x5DB346), 10, 54, 0.15);
        });
    } else if (g == 2) {  // a trimmed box hedge
        Silhouette(cr, [&] {
            RoundRect(cr, -60, 4, 120, 48, 8);
            FillV(cr, Hex(0x2E7D32), 4, 52, 0.18);
            for (int k = 0; k < 10; ++k) Seg(cr, -54 + k * 12, 8, -54 + k * 12, 48);
            Line(cr, Hex(0x3E9B3A), 1.5);
        });
    } else {  // a topiary hedge with balls and an arch
        Silhouette(cr, [&] {
            cairo_rectangle(cr, -60, 10, 36, 42);
            cairo_rectangle(cr, 24, 10, 36, 42);
            // The arch is a half ring. The outer arc of radius 30 goes over the top,
            // cairo_arc_negative brings the inner one of radius 18 back the same way, and two
            // rectangles 12 wide continue the ends down to the ground. A plain cairo_arc from 0 to
            // PI would pass underneath instead.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 20, 30, PI, 2 * PI);
            cairo_line_to(cr, 18, 20);
            cairo_arc_negative(cr, 0, 20, 18, 0, PI);
            cairo_close_path(cr);
            cairo_rectangle(cr, -30, 20, 12, 32);
            cairo_rectangle(cr, 18, 20, 12, 32);
            FillV(cr, Hex(0x2E7D32), -10, 52, 0.18);
            for (int s : {-1, 1}) {
                cairo_rectangle(cr, s * 42 - 2, -6, 4, 18);
                Fill(cr, kDarkWood);
                Circle(cr, s * 42, -14, 12);
                Fill(cr, Hex(0x388E3C));
            }
            for (int k = 0; k < 5; ++k) Circle(cr, -50 + k * 25, 30, 3);
            Fill(cr, Hex(0xF48FB1));
        });
    }
}

void Barbecue(cairo_t* cr, int g) {
    Shadow(cr, 80);
    if (g == 1) {  // a campfire in a ring of stones
        Silhouette(cr, [&] {
            cairo_move_to(cr, -16, 40);
            cairo_curve_to(cr, -20, 20, -4, 10, 0, -10);
            cairo_curve_to(cr, 6, 10, 22, 20, 16, 40);
            cairo_close_path(cr);
            FillV(cr, Hex(0xFF9800), -10, 40, 0.3);
            Poly(cr, {-6, 40, 0, 18, 6, 40});
            Fill(cr, Hex(0xFFEB3B));
            Seg(cr, -26, 44, 26, 36);
            Seg(cr, -26, 36, 26, 44);
            Line(cr, kDarkWood, 6);
            for (int k = 0; k < 6; ++k) Ell(cr, -30 + k * 12, 48, 7, 5);
            Fill(cr, kStone);
        });
    } else if (g == 2) {  // a kettle grill
        Silhouette(cr, [&] {
            for (int s : {-1, 1}) Seg(cr, s * 8, 20, s * 22, 52);
            Seg(cr, 0, 20, 0, 52);
            Line(cr, kInk, 3);
            cairo_new_sub_path(cr);
            // Angles grow clockwise on screen, so 0 to PI is the lower half: the bowl, with its
            // rim at y = 4. The lid's base is at y = 0, and the outline darkens the 4-unit slot
            // between them from both sides.
            cairo_arc(cr, 0, 4, 26, 0, PI);
            cairo_close_path(cr);
            Fill(cr, Hex(0x37474F));
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 26, PI, 2 * PI);
            cairo_close_path(cr);
            FillV(cr, Hex(0xC62828), -26, 0, 0.2);
            cairo_rectangle(cr, -5, -30, 10, 4);
            Fill(cr, kInk);
            Wheel(cr, 22, 50, 5, Hex(0x9E9E9E));
        });
    } else {  // a brick barbecue with a chimney
        Silhouette(cr, [&] {
            cairo_rectangle(cr, -50, 4, 100, 48);
            FillV(cr, Hex(0xB5523B), 4, 52, 0.1);
            // As in the brick garage, the clip keeps the bricks from changing the outline. The
            // grid is 17 by 11 here and the bricks 15 by 9, which again leaves joints of 2.
            cairo_save(cr);
            cairo_rectangle(cr, -50, 4, 100, 48);
            cairo_clip(cr);
            for (int r = 0; r < 4; ++r)
                for (int k = -1; k < 6; ++k)
                    cairo_rectangle(cr, -50 + k * 17 + (r % 2) * 8, 8 + r * 11, 15, 9);
            Fill(cr, Hex(0xC8654B));
            cairo_restore(cr);
            // The chimney's foot ends at y = 4, where the wall begins, and the slab painted next,
            // from 0 to 6, covers the joint.
            cairo_rectangle(cr, -14, -40, 28, 44);
            FillV(cr, Hex(0xB5523B), -40, 4, 0.1);
            cairo_rectangle(cr, -54, 0, 108, 6);
            Fill(cr, Hex(0x5D4037));
            cairo_rectangle(cr, -40, -2, 24, 3);
            cairo_rectangle(cr, 16, -2, 24, 3);
            Fill(cr, kInk);
            // The smoke belongs to the group and so is outlined like the rest. At 90 percent
            // opacity it lets a little of the ink stamped beneath it show through.
            Ell(cr, 4, -50, 8, 5);
            Ell(cr, -2, -60, 6, 4);
            SetColor(cr, Hex(0xCFD8DC), 0.9);
            cairo_fill(cr);
        });
    }
}

void Statue(cairo_t* cr, int g) {
    Shadow(cr, g == 3 ? 80 : 56);
    if (g == 1) {  // a garden gnome
        Silhouette(cr, [&] {
            RoundRect(cr, -14, 20, 28, 32, 8);
            Fill(cr, Hex(0x1E88E5));
            Poly(cr, {-10, 20, 10, 20, 12, 40, 0, 46, -12, 40});
            Fill(cr, kWhite);
            Circle(cr, 0, 12, 10);
            Fill(cr, Hex(0xF5C6A5));
            Poly(cr, {-13, 8, 13, 8, 6, -22, 16, -28});
            Fill(cr, Hex(0xE53935));
        });
    } else if (g == 2) {  // a stone bird on a plinth
        Silhouette(cr, [&] {
            cairo_rectangle(cr, -20, 20, 40, 32);
            FillV(cr, kStone, 20, 52, 0.15);
            Ell(cr, 0, 6, 22, 14);
            Poly(cr, {-18, 4, -36, -6, -28, 12});
            Circle(cr, 16, -10, 10);
            Fill(cr, Hex(0xA7A39B));
            Poly(cr, {24, -12, 34, -9, 24, -6});
            Fill(cr, Hex(0x8F8A80));
        });
    } else {  // a rider on a tall pedestal, in bronze
        Silhouette(cr, [&] {
            cairo_rectangle(cr, -30, 12, 60, 40);
            FillV(cr, kStone, 12, 52, 0.15);
            cairo_rectangle(cr, -34, 8, 68, 6);
            Fill(cr, Hex(0x9E9688));
            RGB bronze = Hex(0x8D6E3F);
            // Barrel, legs and neck are collected and filled as one horse. The rider follows in a
            // darker shade to stand out from it, since the outline runs only around the whole.
            Ell(cr, 0, -8, 22, 10);
            for (double x : {-14.0, -6.0, 10.0, 18.0}) cairo_rectangle(cr, x - 2, -4, 4, 14);
            Poly(cr, {16, -12, 30, -30, 34, -24, 24, -6});
            Fill(cr, bronze);
            RoundRect(cr, -6, -34, 10, 24, 4);
            Circle(cr, -1, -40, 6);
            Fill(cr, Darker(bronze, 0.1));
            Seg(cr, 4, -30, 14, -48);
            Line(cr, Darker(bronze, 0.2), 3);
        });
    }
}

void Garden(cairo_t* cr, int g) {
    if (g == 1) {  // a flower bed
        Silhouette(cr, [&] {
            Ell(cr, 0, 40, 52, 14);
            Fill(cr, Hex(0x6D4C41));
            const RGB colors[] = {Hex(0xE53935), Hex(0xFDD835), Hex(0x8E24AA), Hex(0xF06292), Hex(0xFF7043)};
            for (int k = 0; k < 5; ++k) {
                // Odd plants are 6 units taller, in stem and flower alike. The flower's centre
                // lies 2 units above the stem's end and covers it.
                double x = -36 + k * 18;
                Seg(cr, x, 40, x, 20 - (k % 2) * 6);
                Line(cr, Hex(0x2E7D32), 3);
                Flower(cr, x, 18 - (k % 2) * 6, 6, colors[k]);
            }
        });
    } else if (g == 2) {  // vegetable beds
        Silhouette(cr, [&] {
            for (int r = 0; r < 2; ++r) {
                RoundRect(cr, -56, 8 + r * 24, 112, 18, 4);
                Fill(cr, kWood);
                RoundRect(cr, -52, 10 + r * 24, 104, 12, 3);
                Fill(cr, Hex(0x6D4C41));
                for (int k = 0; k < 6; ++k) {
                    // Bed 0 gets round heads and bed 1 pointed leaves. The loop only builds the
                    // path; the single fill after it colours the row.
                    if (r == 0)
                        Circle(cr, -44 + k * 18, 10, 7);
                    else
                        Poly(cr, {-46.0 + k * 18, 36, -40.0 + k * 18, 22, -34.0 + k * 18, 36});
                }
                Fill(cr, r == 0 ? Hex(0x7CB342) : Hex(0x43A047));
            }
            // The roots share the spacing and the centres of the leaves above them, -40 + 18k, so
            // the two loops have to change together. They are drawn after both beds to lie on top
            // of the soil.
            for (int k = 0; k < 6; ++k)
                Poly(cr, {-42.0 + k * 18, 38, -38.0 + k * 18, 38, -40.0 + k * 18, 46});
            Fill(cr, Hex(0xFB8C00));
        });
    } else {  // a greenhouse
        Shadow(cr, 110);
        Silhouette(cr, [&] {
            Poly(cr, {-52, 52, -52, 0, 0, -36, 52, 0, 52, 52});
            cairo_set_source_rgba(cr, 0.75, 0.9, 0.95, 1);
            cairo_fill(cr);
            // The bars start on the roof line: it climbs from 0 at the eaves to -36 at the ridge,
            // so it is at -18 halfway, where k is 1 or 3.
            for (int k = 0; k < 5; ++k)
                Seg(cr, -52 + k * 26, 0 - (k == 2 ? 36 : k == 1 || k == 3 ? 18 : 0), -52 + k * 26, 52);
            Seg(cr, -52, 24, 52, 24);
            cairo_move_to(cr, -52, 0);
            cairo_line_to(cr, 0, -36);
            cairo_line_to(cr, 52, 0);
            Line(cr, kWhite, 3);
            for (int k = 0; k < 4; ++k) Circle(cr, -36 + k * 24, 42, 8);
            Fill(cr, Hex(0x66BB6A));
            for (int k = 0; k < 4; ++k) Circle(cr, -34 + k * 24, 38, 3);
            Fill(cr, Hex(0xE53935));
        });
    }
}

void Mailbox(cairo_t* cr, int g) {
    Shadow(cr, 40);
    if (g == 1) {  // a wooden box on a fence post
        Silhouette(cr, [&] {
            for (double x : {-30.0, 30.0}) Poly(cr, {x - 6, 52, x - 6, 14, x, 8, x + 6, 14, x + 6, 52});
            cairo_rectangle(cr, -40, 22, 80, 7);
            cairo_rectangle(cr, -40, 38, 80, 7);
            Fill(cr, Hex(0xE9DCC6));
            cairo_rectangle(cr, -4, 0, 8, 52);
            Fill(cr, kDarkWood);
            Poly(cr, {-18, 0, -18, -22, 0, -32, 18, -22, 18, 0});
            FillV(cr, kWood, -32, 0, 0.12);
            cairo_rectangle(cr, -10, -16, 20, 4);
            Fill(cr, kInk);
        });
    } else if (g == 2) {  // a round-topped metal mailbox with its flag
        Silhouette(cr, [&] {
            cairo_rectangle(cr, -4, 4, 8, 48);
            Fill(cr, Hex(0x455A64));
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, -14, 16, PI, 2 * PI);
            cairo_line_to(cr, 16, 8);
            cairo_line_to(cr, -16, 8);
            cairo_close_path(cr);
            FillV(cr, Hex(0x1E88E5), -30, 8, 0.2);
            cairo_rectangle(cr, 16, -22, 4, 22);
            cairo_rectangle(cr, 16, -22, 14, 8);
            Fill(cr, Hex(0xE53935));
        });
    } else {  // a pillar post box with a crown
        Silhouette(cr, [&] {
            RoundRect(cr, -20, -20, 40, 72, 6);
            FillV(cr, Hex(0xD32F2F), -20, 52, 0.15);
            cairo_new_sub_path(cr);
            // A radius of 22 is 2 more than the pillar's half width, which gives the cap its
            // overhang.
            cairo_arc(cr, 0, -20, 22, PI, 2 * PI);
            cairo_close_path(cr);
            Fill(cr, Hex(0xC62828));
            cairo_rectangle(cr, -24, -22, 48, 6);
            cairo_rectangle(cr, -24, 42, 48, 10);
            Fill(cr, Hex(0x8E1B1B));
            cairo_rectangle(cr, -12, -4, 24, 4);
            Fill(cr, kInk);
            Poly(cr, {-8, -44, -8, -52, -4, -48, 0, -54, 4, -48, 8, -52, 8, -44});
            Fill(cr, Hex(0xFFC107));
        });
    }
}

// --- the ground -----------------------------------------------------------------------------

// The road from the left edge to the right edge, and the brook from the top edge to the bottom.
void RoadPath(cairo_t* cr, double w, double h) {
    // Both ends lie 40 outside the ground, so the blunt ends of the wide strokes are out of sight.
    // DrawMapArt repeats the end points and the control points of this curve and of BrookPath to
    // continue them in a straight line, so the numbers have to change in both places.
    cairo_move_to(cr, -40, h * 0.73);
    cairo_curve_to(cr, w * 0.3, h * 0.65, w * 0.55, h * 0.79, w + 40, h * 0.67);
}
void BrookPath(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, w * 0.74, -40);
    cairo_curve_to(cr, w * 0.68, h * 0.3, w * 0.84, h * 0.5, w * 0.76, h + 40);
}
// The same path joined to the current point by a line instead of starting with a move.
template <void (*Draw)(cairo_t*, double, double)>
void ExtendPathFromStart(cairo_t* cr, double w, double h) {
    // Needs a current point, which the caller sets with a move; it is read first because building
    // the curve replaces the path. The curve is a template argument so that each instance keeps
    // the plain signature of RoadPath and can be passed to the path helper in DrawMapArt.
    double cx = 0, cy = 0;
    cairo_get_current_point(cr, &cx, &cy);
    cairo_path_t* own = nullptr;
    // Save and restore do not cover cairo's path, so it is emptied by hand before and after the
    // copy. Only the caller's current point is put back; earlier segments are dropped.
    cairo_save(cr);
    cairo_new_path(cr);
    Draw(cr, w, h);
    own = cairo_copy_path(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    // Each element is a header followed by its points, and header.length counts both, so it is the
    // step to the next element. The curve's opening move becomes a line from the point set before.
    // A close element would be skipped; the two curves used here have none.
    for (int i = 0; i < own->num_data; i += own->data[i].header.length) {
        const cairo_path_data_t* d = &own->data[i];
        if (d->header.type == CAIRO_PATH_MOVE_TO)
            cairo_line_to(cr, d[1].point.x, d[1].point.y);
        else if (d->header.type == CAIRO_PATH_CURVE_TO)
            cairo_curve_to(cr, d[1].point.x, d[1].point.y, d[2].point.x, d[2].point.y, d[3].point.x,
                           d[3].point.y);
        else if (d->header.type == CAIRO_PATH_LINE_TO)
            cairo_line_to(cr, d[1].point.x, d[1].point.y);
    }
    cairo_path_destroy(own);
}
// A round tree with its shadow, the crown lit from the top left.
void Tree(cairo_t* cr, double x, double y) {
    // The sizes are fixed in the context's units and do not scale with the ground. Shadow
    // included, a tree reaches 56 to the left and 58 to the right of x, 58 above and 48 below y,
    // and the margins in DrawMapArt have to allow for that.
    Ell(cr, x + 10, y + 34, 48, 14);
    cairo_set_source_rgba(cr, 0.1, 0.15, 0.05, 0.25);
    cairo_fill(cr);
    Circle(cr, x - 24, y, 32);
    Circle(cr, x + 24, y + 4, 30);
    Circle(cr, x, y - 22, 36);
    SetColor(cr, Hex(0x2E7D32));
    cairo_fill(cr);
    Circle(cr, x - 10, y - 30, 14);
    SetColor(cr, Hex(0x43A047));
    cairo_fill(cr);
}

}  // namespace

// The list is built on the first call and shared afterwards, so the reference stays valid. The
// first number ties an entry to the case of DrawVanityGrade that draws it. The readers scale the
// pixel values to the size they work in.
const std::vector<EstatePlace>& EstatePlaces() {
    // ground pixels of a 1600 x 1200 ground: bottom centre, size, popup side, size class, shadows
    static const std::vector<EstatePlace> places = {
        {1, "House", 640, 560, 300, 260, 4, 2, {3}},   {2, "Transport", 470, 822, 150, 110, 2, 1, {4}},
        {3, "Walkway", 640, 820, 130, 260, 2, 1, {1}}, {4, "Garage", 380, 680, 190, 150, 3, 2, {2}},
        {5, "Fountain", 870, 640, 130, 130, 1, 1, {}}, {6, "River", 1390, 420, 150, 220, 1, 1, {7}},
        {7, "Bridge", 1222, 866, 170, 120, 1, 1, {6}}, {8, "Pavilion", 330, 360, 170, 170, 4, 1, {12}},
        {9, "Pet", 780, 700, 90, 90, 2, 0, {}},        {10, "Pool", 930, 420, 190, 150, 4, 1, {}},
        {11, "Hedge", 900, 760, 210, 100, 2, 1, {}},   {12, "Barbecue", 470, 400, 100, 110, 4, 0, {8}},
        {13, "Statue", 1040, 620, 90, 130, 1, 0, {}},  {14, "Garden", 190, 560, 180, 130, 3, 1, {}},
        {15, "Mailbox", 724, 846, 56, 90, 2, 0, {3}},
    };
    return places;
}

// Paints lawn, tufts, pads, brook, road and trees in that order, so the road crosses over the
// water. Positions scale with w and h, but the widths of stripes and strokes and the size of the
// trees are fixed, so a smaller ground gets a relatively wider road.
void DrawMapGround(cairo_t* cr, double w, double h) {
    // the lawn, mown in broad stripes
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.49, 0.72, 0.30);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.40, 0.64, 0.24);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    SetColor(cr, Hex(0x8CC152), 0.18);
    // Stripes of 60 every 120 lean right by half the height. Starting at -h covers the upper left
    // corner too: for h = 1200 the first stripe's upper end begins at -600.
    for (double x = -h; x < w; x += 120) {
        Poly(cr, {x, h, x + 60, h, x + 60 + h * 0.5, 0, x + h * 0.5, 0});
    }
    cairo_fill(cr);
    // The fixed seed repeats the same tufts for the same size. One random draw more or fewer
    // inside the loop would move the tufts after it.
    Rng rng(2024);
    for (int i = 0; i < 260; ++i) {
        double x = rng.Uniform(0, w), y = rng.Uniform(0, h);
        Ell(cr, x, y, rng.Uniform(6, 14), rng.Uniform(3, 6));
        SetColor(cr, rng.Chance(0.5) ? Hex(0x5E9A34) : Hex(0x93C95B), 0.5);
        cairo_fill(cr);
    }
    // a prepared place under every vanity object: paving, gravel or soil, scaled to the ground
    double sx = w / MAP_GROUND_WIDTH, sy = h / MAP_GROUND_HEIGHT;
    for (const auto& p : EstatePlaces()) {
        // The pad is wider than the object and centred a little above its base. At full size the
        // house (640, 560, 300 by 260) gets the centre (640, 502.8) and radii of 174 and 78, so
        // the pad shows about 21 pixels in front of it.
        double cx = p.x * sx, cy = (p.y - p.h * 0.22) * sy, rx = p.w * 0.58 * sx, ry = p.h * 0.3 * sy;
        if (p.vanity == 7) continue;  // the brook itself is its place
        RGB pad = p.vanity == 3 || p.vanity == 15 ? Hex(0xD9C7A5)
                  : p.vanity == 14                ? Hex(0x8D6E4F)
                                                  : Hex(0xCDBF9C);
        cairo_pattern_t* soft = cairo_pattern_create_radial(cx, cy, 0, cx, cy, rx);
        cairo_pattern_add_color_stop_rgba(soft, 0, pad.r, pad.g, pad.b, 0.75);
        cairo_pattern_add_color_stop_rgba(soft, 0.75, pad.r, pad.g, pad.b, 0.6);
        cairo_pattern_add_color_stop_rgba(soft, 1, pad.r, pad.g, pad.b, 0);
        cairo_save(cr);
        // The gradient is round, so the circle and its gradient are squashed together by ry / rx;
        // moving to the centre first and back afterwards keeps the pad in place. The source has to
        // be set while the scale is active, because cairo ties a pattern to the space in force at
        // that moment.
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1, ry / rx);
        cairo_translate(cr, -cx, -cy);
        Circle(cr, cx, cy, rx);
        cairo_set_source(cr, soft);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_pattern_destroy(soft);
    }
    // the brook and the road, both running off the edges
    BrookPath(cr, w, h);
    // The line is stroked three times from wide to narrow: sand 74, water 56 and a dashed glint 8,
    // which leaves 9 of sand on each bank. Each stroke uses up the path, hence the repeated
    // BrookPath calls.
    SetColor(cr, Hex(0xC9B48A));
    cairo_set_line_width(cr, 74);
    cairo_stroke(cr);
    BrookPath(cr, w, h);
    SetColor(cr, kWater);
    cairo_set_line_width(cr, 56);
    cairo_stroke(cr);
    BrookPath(cr, w, h);
    SetColor(cr, Hex(0xB3E5FC), 0.6);
    cairo_set_line_width(cr, 8);
    double dashes[] = {30, 50};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_stroke(cr);
    // The dash pattern stays set in the context; without this reset the road's broad strokes would
    // be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    RoadPath(cr, w, h);
    SetColor(cr, Hex(0x7A776F));
    cairo_set_line_width(cr, 118);
    cairo_stroke(cr);
    RoadPath(cr, w, h);
    SetColor(cr, Hex(0x5E6068));
    cairo_set_line_width(cr, 100);
    cairo_stroke(cr);
    RoadPath(cr, w, h);
    SetColor(cr, Hex(0xF5F0E0));
    cairo_set_line_width(cr, 6);
    double lane[] = {40, 40};
    cairo_set_dash(cr, lane, 2, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // trees and bushes along the borders, away from the places
    const double trees[][2] = {{60, 120},    {180, 60},   {1480, 120},  {1550, 300}, {40, 1000},  {160, 1120},
                               {1420, 1100}, {1540, 980}, {1000, 1120}, {560, 1130}, {1010, 140}, {560, 120}};
    for (const auto& t : trees) Tree(cr, t[0] * sx, t[1] * sy);
}

// Draws the ground with a surround around it. The scale comes from w alone, so h has to keep the
// picture's proportions for the surround to end at the lower edge. Ground and surround are two
// passes under opposite clips that meet at the ground's edge, and the seam stays hidden only where
// both use the same colours, widths and phases.
void DrawMapArt(cairo_t* cr, double w, double h) {
    // The playable ground in the middle, exactly as it is drawn alone.
    const double k = w / MAP_ART_WIDTH;
    const double bx = MAP_BLEED_X * k, by = MAP_BLEED_Y * k;
    const double gw = MAP_GROUND_WIDTH * k, gh = MAP_GROUND_HEIGHT * k;
    cairo_save(cr);
    // The clip cuts off what DrawMapGround paints past its edges, such as stripes, line ends and
    // parts of border trees. The second pass draws those outside.
    cairo_rectangle(cr, bx, by, gw, gh);
    cairo_clip(cr);
    cairo_translate(cr, bx, by);
    DrawMapGround(cr, gw, gh);
    cairo_restore(cr);

    // The surround, in the ground's coordinates and clipped to outside it: the same lawn, stripes,
    // brook and road carried on to the edges, and a wood of trees around.
    cairo_save(cr);
    // Under the even-odd rule the ground's rectangle inside the full one counts twice and drops
    // out, so the clip is the frame around the ground. The winding rule has to be back before
    // drawing goes on, or overlapping circles in one path, like a tree's crown, would get holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_rectangle(cr, bx, by, gw, gh);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_translate(cr, bx, by);
    // The canvas edges as seen from the ground's origin. The rest of the function works in these
    // coordinates, so numbers can be taken over from DrawMapGround.
    const double x0 = -bx, y0 = -by, x1 = gw + bx, y1 = gh + by;
    // The gradient spans the ground's height only, as in DrawMapGround, and the pad mode carries
    // its end colours on above and below. Stretched over the whole picture it would show a step at
    // the seam.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, gh);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.49, 0.72, 0.30);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.40, 0.64, 0.24);
    cairo_pattern_set_extend(g, CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // the stripes of the ground, same lines, longer
    SetColor(cr, Hex(0x8CC152), 0.18);
    // Starting a whole number of 120 steps before the ground's first stripe at -gh keeps the two
    // sets in phase. The lean is continued as well: a stripe's lower end lies further down than on
    // the ground and so 0.5 * by further left, and its upper end as much further right.
    for (double x = -gh - 120 * std::ceil((bx + by + gh) / 120); x < x1 + by; x += 120)
        Poly(cr, {x - 0.5 * by, y1, x + 60 - 0.5 * by, y1, x + 60 + 0.5 * (gh + by), y0, x + 0.5 * (gh + by),
                  y0});
    cairo_fill(cr);
    Rng rng(2025);
    for (int i = 0; i < 220; ++i) {
        double x = rng.Uniform(x0, x1), y = rng.Uniform(y0, y1);
        Ell(cr, x, y, rng.Uniform(6, 14), rng.Uniform(3, 6));
        SetColor(cr, rng.Chance(0.5) ? Hex(0x5E9A34) : Hex(0x93C95B), 0.5);
        cairo_fill(cr);
    }
    // The brook and the road run on straight along their last direction; the dashes keep their
    // rhythm across the seam (both patterns repeat every 80 pixels).
    struct Run {
        double ax, ay, bx, by;  // where the line runs out beyond the start and the end
        double lead;            // its length before the ground's own start
    };
    // A curve leaves its end along the line from the neighbouring control point, so continuing p
    // away from q joins without a corner. For p = (1184, -40), q = (1088, 360) and a limit of
    // -240, t is 0.5 and the result (1232, -240). p and q must differ in the limited coordinate.
    const auto extend = [](double px, double py, double qx, double qy, double limit, bool alongY) {
        // from p, away from q, until the coordinate reaches `limit`
        const double dx = px - qx, dy = py - qy;
        const double t = alongY ? (limit - py) / dy : (limit - px) / dx;
        return std::array<double, 2>{px + dx * t, py + dy * t};
    };
    // Takes the two ends of BrookPath, each with the control point next to it; the road below does
    // the same with RoadPath. The limit is 40 beyond the picture's edge, so the ends of the
    // strokes are hidden here as well.
    const auto brook = [&] {
        const auto a = extend(gw * 0.74, -40, gw * 0.68, gh * 0.3, y0 - 40, true);
        const auto b = extend(gw * 0.76, gh + 40, gw * 0.84, gh * 0.5, y1 + 40, true);
        return Run{a[0], a[1], b[0], b[1], std::hypot(gw * 0.74 - a[0], -40 - a[1])};
    }();
    const auto road = [&] {
        const auto a = extend(-40, gh * 0.73, gw * 0.3, gh * 0.65, x0 - 40, false);
        const auto b = extend(gw + 40, gh * 0.67, gw * 0.55, gh * 0.79, x1 + 40, false);
        return Run{a[0], a[1], b[0], b[1], std::hypot(-40 - a[0], gh * 0.73 - a[1])};
    }();
    const auto path = [cr, gw, gh](const Run& r, void (*draw)(cairo_t*, double, double)) {
        cairo_new_path(cr);
        // This move supplies the current point that ExtendPathFromStart joins from, so that
        // run-out, curve and run-out become one continuous line.
        cairo_move_to(cr, r.ax, r.ay);
        draw(cr, gw, gh);
        cairo_line_to(cr, r.bx, r.by);
    };
    // Picks the offset so that a period begins where the ground's own line starts, as it does in
    // DrawMapGround. With 30 on, 50 off and a lead of 250 the remainder is 10 and the offset 70;
    // at the start of the curve 70 + 250 = 320 is four whole periods.
    const auto dashed = [cr](double on, double off, double lead) {
        const double period = on + off;
        double dashes[] = {on, off};
        cairo_set_dash(cr, dashes, 2, period - std::fmod(lead, period));
    };
    // The colours, widths and order of these six strokes repeat those of DrawMapGround; a
    // difference would show as a break at the ground's edge.
    path(brook, ExtendPathFromStart<BrookPath>);
    SetColor(cr, Hex(0xC9B48A));
    cairo_set_line_width(cr, 74);
    cairo_stroke(cr);
    path(brook, ExtendPathFromStart<BrookPath>);
    SetColor(cr, kWater);
    cairo_set_line_width(cr, 56);
    cairo_stroke(cr);
    path(brook, ExtendPathFromStart<BrookPath>);
    SetColor(cr, Hex(0xB3E5FC), 0.6);
    cairo_set_line_width(cr, 8);
    dashed(30, 50, brook.lead);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    path(road, ExtendPathFromStart<RoadPath>);
    SetColor(cr, Hex(0x7A776F));
    cairo_set_line_width(cr, 118);
    cairo_stroke(cr);
    path(road, ExtendPathFromStart<RoadPath>);
    SetColor(cr, Hex(0x5E6068));
    cairo_set_line_width(cr, 100);
    cairo_stroke(cr);
    path(road, ExtendPathFromStart<RoadPath>);
    SetColor(cr, Hex(0xF5F0E0));
    cairo_set_line_width(cr, 6);
    dashed(40, 40, road.lead);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // the ground's border trees, whole, and a wood around, clear of the ground's edge, the brook
    // and the road
    const double sx = gw / MAP_GROUND_WIDTH, sy = gh / MAP_GROUND_HEIGHT;
    // This list has to stay equal to the one in DrawMapGround. The first pass cuts trees at the
    // edge and this one adds the rest: at full size the tree at x = 40 reaches 56 to the left, so
    // 16 of it fall into the surround.
    const double trees[][2] = {{60, 120},    {180, 60},   {1480, 120},  {1550, 300}, {40, 1000},  {160, 1120},
                               {1420, 1100}, {1540, 980}, {1000, 1120}, {560, 1130}, {1010, 140}, {560, 120}};
    for (const auto& t : trees) Tree(cr, t[0] * sx, t[1] * sy);
    // Measures the distance to the segment, not to the endless line: t marks the nearest point,
    // clamped to the ends. For a segment from (0, 0) to (100, 0) and the point (130, 40), t
    // becomes 1 and the distance 50. The two ends must not coincide, or the division has no value.
    const auto nearLine = [](double x, double y, double ax, double ay, double qx, double qy, double d) {
        const double vx = qx - ax, vy = qy - ay;
        const double t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
        return std::hypot(x - (ax + vx * t), y - (ay + vy * t)) < d;
    };
    Rng wood(2026);
    const double step = 104 * k;
    // A loose grid with columns one step apart and rows 0.8 of a step, running past the far edges
    // so that cut trees fill the border. Rows go downwards, so a lower tree overlaps the one
    // behind it.
    for (double y = y0 + step * 0.3; y < y1 + step * 0.5; y += step * 0.8)
        for (double x = x0 + step * 0.3; x < x1 + step * 0.5; x += step) {
            // Every second row is shifted by half a step. y - y0 is 0.3 steps plus 0.8 for each
            // row, so modulo 1.6 it alternates between 0.3 and 1.1, and the limit of 0.5 tells the
            // rows apart.
            const double tx = x + wood.Uniform(-0.3, 0.3) * step +
                              (std::fmod(y - y0, step * 1.6) > step * 0.5 ? step / 2 : 0);
            const double ty = y + wood.Uniform(-0.25, 0.25) * step;
            // Decided before the position tests, so that a cell takes its random numbers whether
            // or not it is skipped. Changing a margin then leaves the other trees where they were.
            const bool keep = wood.Chance(0.8);
            // whole trees only: none reaches over the ground's edge
            if (tx > -70 * k && tx < gw + 70 * k && ty > -70 * k && ty < gh + 80 * k) continue;
            // Measured from the centre lines of the straight pieces outside the ground. At full
            // size the brook with its banks is 37 to each side and a tree reaches up to 58, so 110
            // leaves a gap; the road's 59 is why it gets 20 more.
            const double clear = 110 * k;
            if (nearLine(tx, ty, brook.ax, brook.ay, gw * 0.74, 0, clear) ||
                nearLine(tx, ty, gw * 0.76, gh, brook.bx, brook.by, clear) ||
                nearLine(tx, ty, road.ax, road.ay, 0, gh * 0.73, clear + 20 * k) ||
                nearLine(tx, ty, gw, gh * 0.67, road.bx, road.by, clear + 20 * k))
                continue;
            if (keep) Tree(cr, tx, ty);
        }
    cairo_restore(cr);
}

// Draws one object centred in w by h. The smaller side is divided into 136 units while the
// drawings are laid out in 128, so 4 units stay free on each side: a 272-pixel square gives a
// scale of 2 and a margin of 8 pixels. The caller's context state is restored at the end.
void DrawVanityGrade(cairo_t* cr, double w, double h, int type, int grade) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    double s = std::min(w, h) / 136.0;
    cairo_scale(cr, s, s);
    // Round joins and caps are set once here and inherited inside Silhouette's group. Open strokes
    // such as the bridge posts and the bicycle's frame rely on them at their ends.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Grades out of range take the nearest drawing: 0 becomes 1 and 7 becomes 3.
    grade = std::clamp(grade, 1, 3);
    switch (type) {
        case 1:
            House(cr, grade);
            break;
        case 2:
            Transport(cr, grade);
            break;
        case 3:
            Walkway(cr, grade);
            break;
        case 4:
            Garage(cr, grade);
            break;
        case 5:
            Fountain(cr, grade);
            break;
        case 6:
            River(cr, grade);
            break;
        case 7:
            Bridge(cr, grade);
            break;
        case 8:
            Pavilion(cr, grade);
            break;
        case 9:
            Pet(cr, grade);
            break;
        case 10:
            Pool(cr, grade);
            break;
        case 11:
            Hedge(cr, grade);
            break;
        case 12:
            Barbecue(cr, grade);
            break;
        case 13:
            Statue(cr, grade);
            break;
        case 14:
            Garden(cr, grade);
            break;
        // Number 15 arrives here, and so does a type outside the table.
        default:
            Mailbox(cr, grade);
            break;
    }
    cairo_restore(cr);
}

// Turns the places from ground pixels, with the origin at the top left and y down, into map units
// with the origin in the middle and y up. One scale, fixed by the height, serves both axes.
nlohmann::ordered_json BuildEstateMap() {
    using Json = nlohmann::ordered_json;
    const double k = MAP_HEIGHT_UNITS / MAP_GROUND_HEIGHT;
    const double width = MAP_GROUND_WIDTH * k, height = MAP_HEIGHT_UNITS;
    const double viewW = 1080, viewH = 1920;  // the reference canvas the map scrolls in
    // How far the map may move from its centred position before its edge enters the canvas. A map
    // 2560 wide on the 1080 canvas allows 740 each way; one no larger than the canvas gives 0,
    // which pins the offsets below to 0.
    const double limitX = std::max(0.0, (width - viewW) / 2), limitY = std::max(0.0, (height - viewH) / 2);
    auto round = [](double v) { return std::round(v); };
    Json places = Json::array();
    for (const auto& p : EstatePlaces()) {
        // On a 1600 by 1200 ground the house at (640, 560) lands at (-160k, 40k), which is still
        // the middle of its bottom edge.
        double x = (p.x - MAP_GROUND_WIDTH / 2.0) * k, y = (MAP_GROUND_HEIGHT / 2.0 - p.y) * k;
        double centreY = y + p.h * k / 2;
        // The map moves opposite to the place to bring it to the middle of the view, and the clamp
        // stops it at the map's edge. The object's centre counts here, not its base: for the house
        // the offset is (160k, -170k) before the clamp.
        Json offset = {{"x", round(std::clamp(-x, -limitX, limitX))},
                       {"y", round(std::clamp(-centreY, -limitY, limitY))}};
        // the popup's body stands on the side its arrow points from, clear of the object
        double gap = 120;
        // Counted from the object's centre: half its size, the gap and a further 300 sideways or
        // 260 vertically. Direction 1 puts the popup left, 2 above, 3 right and other values
        // below. The statue, 90 wide with direction 1, gets x = -(45k + 420).
        Json popup = {{"x", 0}, {"y", 0}};
        switch (p.direction) {
            case 1:
                popup = {{"x", round(-p.w * k / 2 - gap - 300)}, {"y", 0}};
                break;
            case 2:
                popup = {{"x", 0}, {"y", round(p.h * k / 2 + gap + 260)}};
                break;
            case 3:
                popup = {{"x", round(p.w * k / 2 + gap + 300)}, {"y", 0}};
                break;
            default:
                popup = {{"x", 0}, {"y", round(-p.h * k / 2 - gap - 260)}};
                break;
        }
        // draw_order grows with the base line, 20 ground pixels to a step, so places lower on the
        // map get higher numbers. The mailbox at y = 846 gets 42, while the walkway at 820 and the
        // transport at 822 both get 41, so the number alone does not order those two.
        places.push_back({{"vanity", p.vanity},
                          {"name", p.name},
                          {"position", {{"x", round(x)}, {"y", round(y)}}},
                          {"size", {{"w", round(p.w * k)}, {"h", round(p.h * k)}}},
                          {"map_offset", offset},
                          {"popup_offset", popup},
                          {"direction", p.direction},
                          {"vanity_size", p.size},
                          {"draw_order", static_cast<int>(std::round(p.y / 20))},
                          {"shadow_with", p.shadowWith}});
    }
    return {{"format", "dovetide-estate-map"},
            {"version", 1},
            {"ground", "map_ground"},
            {"ground_pixels", {{"w", MAP_GROUND_WIDTH}, {"h", MAP_GROUND_HEIGHT}}},
            {"size", {{"w", round(width)}, {"h", round(height)}}},
            {"places", places}};
}

}  // namespace content
