/*
 * Builds pictures of themed scenes from a random generator and paints them with cairo.
 * GenerateScene takes the theme from the picture's index, lets that theme's builder fill the
 * element list, sorts the list into painting order and numbers it; the Render functions then paint
 * backdrop, ground and elements from far to near. A kind of object is one table entry, holding its
 * box, its options and a drawing function that works in local units around an anchor. The box also
 * yields ElementBounds, to which DrawElement clips, so a drawing and its box have to change
 * together. The builders record row plans as they place things, and MakeNewElement makes later
 * additions from those. Random draws are spent in running order, so one draw more or less changes
 * what follows for the same seed.
 */
#include "tools/content/Scene.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/content/DrawKit.h"

namespace content {

namespace {

// DrawElement shifts the silhouette by this much to make the outline, and ElementBounds widens the
// box by the same constant plus 2 pixels. Both read it from here, so a thicker outline still fits
// inside the clip.
constexpr double OUTLINE = 2.4;  // device pixels, the same for every object

// --- path and paint helpers (local units, y down, anchor at the origin) -------------------------

struct Ctx {
    // Copied from the scene before the first pass, so a drawing can already look different there:
    // the window shows a night sky, the television a brighter screen.
    bool evening = false;
    // DrawElement sets this after it has laid the evening tint, so what a drawing paints while it
    // is set stays untinted. Drawings that have nothing to add return at once.
    bool lights = false;  // the second pass that draws only what glows in the evening
};

// Fills the current path with a base colour and a pattern in the accent colour over it.
void PatternFill(cairo_t* cr, int pattern, RGB base, RGB accent, Box b) {
    // The clip is what holds the accent shapes inside the silhouette. cairo_clip_preserve keeps
    // the path alive for the base fill that follows, and cairo_restore lifts the clip again, so
    // the caller's own clip is untouched.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    SetColor(cr, base);
    cairo_fill(cr);
    // The pattern's unit is a quarter of the shorter side, but at least 8 so that small things do
    // not turn to noise. The kite's box is 64 by 84, which gives 16; a scarf of 48 by 12 would
    // give 3 and gets 8.
    double w = b.x1 - b.x0, h = b.y1 - b.y0, step = std::max(8.0, std::min(w, h) / 4);
    SetColor(cr, accent);
    switch (pattern) {
        case STRIPES_V:
            // Stripes and gaps are equally wide, and the first stripe starts half a unit in. On
            // the kite (left edge -32, unit 16) they run from -24 to -8 and from 8 to 24, which
            // comes out symmetrical.
            for (double x = b.x0 + step / 2; x < b.x1; x += 2 * step) cairo_rectangle(cr, x, b.y0, step, h);
            cairo_fill(cr);
            break;
        case STRIPES_H:
            for (double y = b.y0 + step / 2; y < b.y1; y += 2 * step) cairo_rectangle(cr, b.x0, y, w, step);
            cairo_fill(cr);
            break;
        case DOTS:
            // The loops run one unit past the right and lower edges so that dots cut by the edge
            // still appear; the clip trims them. The spacing is 1.4 units for a radius of 0.33, so
            // about 0.74 of a unit stays free between neighbours.
            for (double y = b.y0 + step / 2; y < b.y1 + step; y += step * 1.4)
                for (double x = b.x0 + step / 2; x < b.x1 + step; x += step * 1.4)
                    Circle(cr, x, y, step * 0.33);
            cairo_fill(cr);
            break;
        case CHECKS:
            // A square is painted where row plus column is even; the base colour shows through as
            // the other squares. The counting starts at the box's corner, so the same box gives
            // the same board each time.
            for (int j = 0; b.y0 + j * step < b.y1; ++j)
                for (int i = 0; b.x0 + i * step < b.x1; ++i)
                    if ((i + j) % 2 == 0) cairo_rectangle(cr, b.x0 + i * step, b.y0 + j * step, step, step);
            cairo_fill(cr);
            break;
        case DIAGONAL:
            cairo_set_line_width(cr, step * 0.7);
            // The lines lean to the right by the full height h on their way up. Starting h to the
            // left of the box is what covers its upper left corner: the first line begins at x0 -
            // h at the bottom and reaches x0 at the top.
            for (double x = b.x0 - h; x < b.x1 + h; x += step * 1.8) Seg(cr, x, b.y1, x + h, b.y0);
            cairo_stroke(cr);
            break;
        // PLAIN has no case of its own and ends here with just the base colour, so callers can
        // pass a pattern on without testing it first.
        default:
            break;
    }
    cairo_restore(cr);
    // The path is not part of what cairo_restore brings back, so it is cleared by hand. Callers
    // depend on this when they go on with a bare cairo_arc, which would otherwise be joined by a
    // line to a leftover point.
    cairo_new_path(cr);
}

// The shared colour of light in the evening pass: house windows, the street lamp, headlights, the
// bus, the train, the tower and the tent all use it.
const RGB kLit = Hex(0xFFD66B);
const RGB kTyre = Hex(0x2E2A2E);
const RGB kMetal = Hex(0xB8C2CC);

// Palettes the objects pick from.
const std::vector<RGB> kBright = {Hex(0xE53935), Hex(0xFDD835), Hex(0x8E24AA), Hex(0xFF7043), Hex(0x1E88E5),
                                  Hex(0xF06292), Hex(0x26C6DA), Hex(0x43A047), Hex(0xFFFFFF), Hex(0x5D4037)};
// Order and length of these lists are part of the result. A pick is an index taken modulo the
// length, so an added, removed or moved colour changes the pictures that existing seeds give.
const std::vector<RGB> kWalls = {Hex(0xF2E2C4), Hex(0xF5B89A), Hex(0xB9DCEF), Hex(0xFFE9A0), Hex(0xE3CDEF),
                                 Hex(0xCDE8BD), Hex(0xE9B98C), Hex(0xF4D1D9), Hex(0xD8D2C8)};
const std::vector<RGB> kRoofs = {Hex(0xB8412F), Hex(0x7E4A33), Hex(0x2E5E8C),
                                 Hex(0x4E7A33), Hex(0x5B4E6F), Hex(0xC8642A)};
const std::vector<RGB> kDoors = {Hex(0x7A4A22), Hex(0x2F6690), Hex(0xB03A2E),
                                 Hex(0x3C7D3A), Hex(0xE0A100), Hex(0x6A3D8A)};
const std::vector<RGB> kGreens = {Hex(0x3E9B3A), Hex(0x5DB346), Hex(0x2E7D32), Hex(0x7BC043), Hex(0x23804A)};
const std::vector<RGB> kCars = {Hex(0xD32F2F), Hex(0x1976D2), Hex(0xFBC02D), Hex(0x388E3C),
                                Hex(0xF57C00), Hex(0x7B1FA2), Hex(0xECEFF1), Hex(0x455A64)};
// Besides being picked from at random, this list is indexed directly: the bookcase takes entries
// modulo 8 and the shelf takes entries 2 to 6. It has to keep at least eight colours.
const std::vector<RGB> kFabric = {Hex(0xC0392B), Hex(0x2E86C1), Hex(0x27AE60), Hex(0xF1C40F),
                                  Hex(0x8E44AD), Hex(0xE67E22), Hex(0x16A085), Hex(0xEC7063)};
const std::vector<RGB> kFurs = {Hex(0xF39C4A), Hex(0x5E5A5A), Hex(0xF5F5F5),
                                Hex(0x8D6E63), Hex(0xD7B48A), Hex(0x2F2B2B)};
// No two of these share both red and green, and none is white. Dress relies on the first fact when
// it compares two fish colours by those two channels alone.
const std::vector<RGB> kFish = {Hex(0xFF8F00), Hex(0xFFD54F), Hex(0x4FC3F7),
                                Hex(0xE040FB), Hex(0xFF5252), Hex(0x69F0AE)};
const std::vector<RGB> kCorals = {Hex(0xFF7F7F), Hex(0xFFB74D), Hex(0xBA68C8), Hex(0xF06292), Hex(0xFFF176)};

// --- the object drawings ----------------------------------------------------------------------

using DrawFn = void (*)(cairo_t*, const Element&, const Ctx&);

// The details of an object that can be there or not are bits of one mask. What a bit stands for is
// decided by the drawing function of the kind, and the number of bits by its table entry.
bool Part(const Element& e, int bit) {
    return (e.parts >> bit) & 1u;
}

// Used in both passes with the same arguments, so the light lands exactly on the pane. In the
// lights pass the inner area alone is filled, 3 units inside the frame, and the frame from the
// first pass stays visible around it.
void Window(cairo_t* cr, const Ctx& c, double x, double y, double w, double h, RGB frame) {
    if (c.lights) {
        cairo_rectangle(cr, x + 3, y + 3, w - 6, h - 6);
        Fill(cr, kLit);
        return;
    }
    cairo_rectangle(cr, x, y, w, h);
    Fill(cr, frame);
    cairo_rectangle(cr, x + 3, y + 3, w - 6, h - 6);
    FillV(cr, kGlass, y, y + h, 0.25);
    // The cross bars are stroked after the glass and in the frame's colour, with one stroke for
    // both lines.
    Seg(cr, x + w / 2, y + 3, x + w / 2, y + h - 3);
    Seg(cr, x + 3, y + h / 2, x + w - 3, y + h / 2);
    Line(cr, frame, 2.5);
}

// The ellipses and the flat bar are collected into one path and filled once. Filled one by one,
// each would carry its own shading and the seams would show.
void DrawCloud(cairo_t* cr, const Element& e, const Ctx&) {
    Ell(cr, -48, -14, 34, 26);
    Ell(cr, 48, -12, 30, 22);
    Ell(cr, -6, -30, 42, 34);
    Ell(cr, 26, -24, 32, 28);
    RoundRect(cr, -78, -22, 156, 30, 15);
    FillV(cr, e.colors[0], -64, 8, 0.05);
}

// Each ray is a triangle with its tip at radius 60 and its base on the disc's rim at radius 44.
// With 12 rays they are 30 degrees apart and reach 7.5 degrees to either side, so the gaps are as
// wide as the rays. Variant 1 has 8 broader ones. The disc is filled last and covers the bases.
void DrawSun(cairo_t* cr, const Element& e, const Ctx&) {
    int rays = e.variant == 1 ? 8 : 12;
    for (int i = 0; i < rays; ++i) {
        double a = i * 2 * PI / rays, b = a + PI / rays * 0.5, d = a - PI / rays * 0.5;
        Poly(cr, {std::cos(d) * 44, std::sin(d) * 44, std::cos(a) * 60, std::sin(a) * 60, std::cos(b) * 44,
                  std::sin(b) * 44});
    }
    Fill(cr, Darker(e.colors[0], 0.05));
    Circle(cr, 0, 0, 44);
    FillV(cr, e.colors[0], -44, 44, 0.15);
}

// A crescent made of two arcs: the outer one runs round the left side, the inner one, with its
// centre moved to the right, runs back. cairo_arc_negative starts with a straight line from the
// current point, which bridges the small distance where the two ends do not meet.
void DrawMoon(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 44, 0.35 * PI, 1.65 * PI);
    cairo_arc_negative(cr, 18, -6, 36, 1.45 * PI, 0.62 * PI);
    cairo_close_path(cr);
    Fill(cr, e.colors[0]);
}

// Wings as one closed shape: two curves along the upper edge from left to right, two along the
// lower edge back. The anchor lies between the wings, not at a foot, as the bird hangs in the air.
void DrawGull(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_move_to(cr, -24, -2);
    cairo_curve_to(cr, -16, -12, -6, -10, 0, 0);
    cairo_curve_to(cr, 6, -10, 16, -12, 24, -2);
    cairo_curve_to(cr, 14, -6, 6, -2, 0, 4);
    cairo_curve_to(cr, -6, -2, -14, -6, -24, -2);
    Fill(cr, e.colors[0]);
}

// The string is stroked before the knot and the balloon so that both cover its upper end. Its
// lower end at 68 is what makes the box reach down to 70, well below the anchor.
void DrawBalloon(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_move_to(cr, 0, 28);
    cairo_curve_to(cr, -8, 44, 8, 54, 0, 68);
    Line(cr, Hex(0x6D5A4A), 2);
    Poly(cr, {-4, 30, 4, 30, 0, 24});
    Fill(cr, e.colors[0]);
    Ell(cr, 0, -2, 22, 28);
    FillV(cr, e.colors[0], -30, 26, 0.25);
}

// Tail and ribbons come first and the sail last, since the sail has to hide the place where the
// tail is tied at (0, 40).
void DrawKite(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_move_to(cr, 0, 40);
    cairo_curve_to(cr, -14, 52, 14, 62, 0, 76);
    Line(cr, Hex(0x6D5A4A), 2);
    for (int i = 0; i < 3; ++i) {
        Poly(cr, {-6, 48.0 + i * 10, 6, 44.0 + i * 10, 0, 52.0 + i * 10});
        Fill(cr, e.colors[1]);
    }
    Poly(cr, {0, -44, 32, -6, 0, 40, -32, -6});
    PatternFill(cr, e.pattern, e.colors[0], e.colors[1], {-32, -44, 32, 40});
}

// The cord is a curve and the flags are hung with a parabola that follows it. The control points
// sit at 26, so the cord's lowest point is 0.75 * 26 = 19.5, which is the factor in the flags'
// formula. The middle flag (i = 3) has x = 0, t = 0.5 and y = 19.5. If the cord's sag changes,
// 19.5 must change with it.
void DrawBunting(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_move_to(cr, -128, 0);
    cairo_curve_to(cr, -60, 26, 60, 26, 128, 0);
    Line(cr, Hex(0x5D4037), 2.5);
    for (int i = 0; i < 7; ++i) {
        double x = -108 + i * 36, t = (x + 128) / 256, y = 4 * 19.5 * t * (1 - t);
        // The pattern does not fill a shape here but chooses the order of the flags' colours.
        // Vertical stripes alternate, dots give the second colour to flags 0, 3 and 6, and the
        // other patterns give it to the first four of the seven.
        RGB col = (e.pattern == STRIPES_V ? i % 2 : (e.pattern == DOTS ? i % 3 == 0 : i < 4)) ? e.colors[1]
                                                                                              : e.colors[0];
        Poly(cr, {x - 14, y, x + 14, y, x, y + 36});
        Fill(cr, col);
    }
}

// The roof reaches 12 units past the wall on both sides and 4 units below its top, so no gap shows
// between wall and roof. Peak is the height above the wall's top, not a coordinate.
void Gable(cairo_t* cr, double w, double top, double peak, RGB c) {
    Poly(cr, {-w / 2 - 12, top + 4, 0, top - peak, w / 2 + 12, top + 4});
    FillV(cr, c, top - peak, top + 4, 0.1);
}

// Variant 0 has a gable, variant 1 is 30 units taller with a flat roof, variant 2 has a stepped
// front. Bits 0 to 5 are windows in two rows of three, bit 6 is the chimney and bit 7 the flower
// boxes. Heights are counted upwards from the anchor at the foot of the wall, hence the negative
// top.
void DrawTownHouse(cairo_t* cr, const Element& e, const Ctx& c) {
    double w = 170, h = e.variant == 1 ? 250 : 220, top = -h;
    if (!c.lights) {
        // The chimney has to come before the roof. Its foot ends 12 units above the wall, in the
        // area which the gable or the flat roof's edge paints over.
        if (Part(e, 6)) {
            cairo_rectangle(cr, 30, top - 62, 22, 50);
            Fill(cr, Hex(0x9E5B45));
        }
        cairo_rectangle(cr, -w / 2, top, w, h);
        FillV(cr, e.colors[0], top, 0, 0.08);
        if (e.variant == 1) {
            cairo_rectangle(cr, -w / 2 - 8, top - 16, w + 16, 20);
            Fill(cr, e.colors[1]);
        } else if (e.variant == 2) {
            // The steps are filled with the wall's colour so that they read as the wall going on
            // upwards; the thin bar at the old wall top keeps the roof colour in view.
            Poly(cr, {-w / 2, top, -w / 2, top - 20, -w / 4, top - 20, -w / 4, top - 44, w / 4, top - 44,
                      w / 4, top - 20, w / 2, top - 20, w / 2, top});
            Fill(cr, e.colors[0]);
            cairo_rectangle(cr, -w / 2 - 4, top - 4, w + 8, 8);
            Fill(cr, e.colors[1]);
        } else {
            Gable(cr, w, top, 70, e.colors[1]);
        }
        RoundRect(cr, -18, -66, 36, 66, 12);
        Fill(cr, e.colors[2]);
        Circle(cr, 10, -34, 3);
        Fill(cr, Hex(0xFFD54F));
        cairo_rectangle(cr, -w / 2, -8, w, 8);
        Fill(cr, Darker(e.colors[0], 0.25));
    }
    // This loop is outside the daytime block because it runs in both passes: the lit panes need
    // the same positions as the frames. A window whose bit is cleared is skipped in both.
    for (int i = 0; i < 6; ++i) {
        if (!Part(e, i)) continue;
        int col = i % 3, rowIndex = i / 3;
        // The middle place of the lower row belongs to bit 4, so that bit has no visible effect.
        // Code that removes a detail by clearing a bit should not expect a change from it.
        if (rowIndex == 1 && col == 1) continue;  // the door's place
        // Window 5, for example, has column 2 and row 1. On a house 220 high that gives x = -62 +
        // 96 = 34 and y = -220 + 22 + 84 = -114.
        double x = -62 + col * 48, y = top + 22 + rowIndex * 84;
        Window(cr, c, x - 16, y, 32, 44, kWhite);
        // The boxes hang under the upper row and go with their window: without the window's bit
        // the loop has already moved on. They are daytime details, so the lights pass leaves them
        // alone.
        if (!c.lights && Part(e, 7) && rowIndex == 0) {
            cairo_rectangle(cr, x - 20, y + 44, 40, 9);
            Fill(cr, kDarkWood);
            for (int k = 0; k < 3; ++k) Circle(cr, x - 12 + k * 12, y + 42, 5);
            Fill(cr, e.colors[3]);
        }
    }
}

// Bits 0 to 2 are the windows of the upper floor and bit 3 is the goods on display. In the evening
// the upper windows are what lights up; the shop window keeps its daytime look under the tint.
void DrawShop(cairo_t* cr, const Element& e, const Ctx& c) {
    double w = 190, h = 230, top = -h;
    if (!c.lights) {
        cairo_rectangle(cr, -w / 2, top, w, h);
        FillV(cr, e.colors[0], top, 0, 0.08);
        cairo_rectangle(cr, -w / 2 - 6, top - 12, w + 12, 16);
        Fill(cr, e.colors[3]);
        // the shop window and the door
        cairo_rectangle(cr, -80, -96, 110, 84);
        Fill(cr, kWhite);
        cairo_rectangle(cr, -76, -92, 102, 76);
        FillV(cr, kGlass, -92, -16, 0.2);
        if (Part(e, 3)) {
            for (int k = 0; k < 4; ++k) {
                Ell(cr, -62 + k * 24, -30, 10, 13);
                // The index k * 3 % 10 takes the colours 0, 3, 6 and 9 of the bright list, so the
                // four goods differ from one another and are the same in each shop. The list
                // therefore needs its ten entries.
                Fill(cr, kBright[static_cast<std::size_t>(k * 3 % 10)]);
            }
        }
        RoundRect(cr, 42, -84, 38, 84, 6);
        Fill(cr, e.colors[2]);
        // the awning
        Poly(cr, {-w / 2 - 6, -146, w / 2 + 6, -146, w / 2 + 16, -108, -w / 2 - 16, -108});
        PatternFill(cr, e.pattern, e.colors[1], kWhite, {-w / 2 - 16, -146, w / 2 + 16, -108});
        for (int k = 0; k < 7; ++k) {
            cairo_arc(cr, -w / 2 - 16 + 13 + k * 26.4, -108, 13, 0, PI);
            cairo_close_path(cr);
        }
        Fill(cr, e.colors[1]);
        cairo_rectangle(cr, -60, -184, 120, 28);
        Fill(cr, e.colors[3]);
    }
    for (int i = 0; i < 3; ++i) {
        if (!Part(e, i)) continue;
        Window(cr, c, -72 + i * 52, top + 16, 36, 40, kWhite);
    }
}

// Bits 0 and 1 are the windows, bit 2 the chimney and bit 3 the wreath on the door. The chimney is
// drawn first and the roof hides its foot.
void DrawCottage(cairo_t* cr, const Element& e, const Ctx& c) {
    double w = 180, h = 120, top = -h;
    if (!c.lights) {
        if (Part(e, 2)) {
            cairo_rectangle(cr, 40, top - 78, 22, 56);
            Fill(cr, Hex(0x8D5A45));
        }
        cairo_rectangle(cr, -w / 2, top, w, h);
        FillV(cr, e.colors[0], top, 0, 0.08);
        Poly(cr, {-w / 2 - 18, top + 6, -40, top - 74, 40, top - 74, w / 2 + 18, top + 6});
        FillV(cr, e.colors[1], top - 74, top + 6, 0.1);
        // The table gives the cottage a single variant, so the random choice leaves this one out.
        // Dress sets it for the winter village. The snow follows the roof's slopes a little
        // outside them and hangs down unevenly at its lower edge.
        if (e.variant == 1) {  // snow on the roof
            cairo_move_to(cr, -w / 2 - 20, top + 4);
            cairo_line_to(cr, -42, top - 78);
            cairo_line_to(cr, 42, top - 78);
            cairo_line_to(cr, w / 2 + 20, top + 4);
            cairo_curve_to(cr, w / 2, top + 2, 60, top - 30, 40, top - 56);
            cairo_curve_to(cr, 10, top - 46, -20, top - 60, -40, top - 52);
            cairo_curve_to(cr, -60, top - 30, -w / 2, top + 4, -w / 2 - 20, top + 4);
            Fill(cr, Hex(0xF7FBFF));
        }
        RoundRect(cr, -18, -64, 36, 64, 14);
        Fill(cr, e.colors[2]);
        if (Part(e, 3)) {
            Circle(cr, 0, -42, 10);
            cairo_set_line_width(cr, 5);
            SetColor(cr, Hex(0x2E7D32));
            cairo_stroke(cr);
        }
    }
    // Windows run in both passes, as in the town house. The frames take the fourth colour, which
    // Dress sets to white for cottages.
    for (int i = 0; i < 2; ++i)
        if (Part(e, i)) Window(cr, c, i == 0 ? -72 : 34, -84, 38, 40, e.colors[3]);
}

// There is no light in a barn, so the evening pass returns at once. Bit 0 is the hatch under the
// roof, bit 1 the weather vane.
void DrawBarn(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) return;
    Poly(cr, {-115, 0, -115, -120, -75, -190, 75, -190, 115, -120, 115, 0});
    FillV(cr, e.colors[0], -190, 0, 0.1);
    // The roof is a band, not a filled area: the points follow the outer edge from left to right
    // and then the inner edge back, which leaves the front wall in between visible.
    Poly(cr, {-122, -116, -78, -196, 78, -196, 122, -116, 112, -110, 72, -182, -72, -182, -112, -110});
    Fill(cr, e.colors[1]);
    cairo_rectangle(cr, -50, -92, 100, 92);
    Fill(cr, e.colors[2]);
    cairo_rectangle(cr, -44, -86, 88, 86);
    Fill(cr, e.colors[0]);
    Seg(cr, -44, -86, 44, 0);
    Seg(cr, 44, -86, -44, 0);
    Line(cr, e.colors[2], 7);
    if (Part(e, 0)) {
        cairo_rectangle(cr, -22, -158, 44, 40);
        Fill(cr, e.colors[2]);
        cairo_rectangle(cr, -17, -153, 34, 30);
        Fill(cr, Hex(0xE8C547));
    }
    if (Part(e, 1)) {
        Seg(cr, 0, -196, 0, -230);
        Line(cr, kInk, 3);
        Poly(cr, {-18, -224, 10, -224, 18, -219, 10, -214, -18, -214});
        Fill(cr, kInk);
    }
}

// The body uses a darker shade of its own colour as the accent, so that the bands look like rings
// of the same metal. The second colour is kept for the dome.
void DrawSilo(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) return;
    cairo_rectangle(cr, -32, -190, 64, 190);
    PatternFill(cr, e.pattern, e.colors[0], Darker(e.colors[0], 0.25), {-32, -190, 32, 0});
    cairo_arc(cr, 0, -190, 32, PI, 2 * PI);
    cairo_close_path(cr);
    FillV(cr, e.colors[1], -222, -190, 0.2);
}

// Variant 0 has four blades slightly turned, variant 1 three, variant 2 four at 45 degrees. The
// blades come after the tower and the hub after the blades, to cover the point where they meet.
void DrawWindmill(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) return;
    Poly(cr, {-40, 0, -24, -170, 24, -170, 40, 0});
    FillV(cr, e.colors[0], -170, 0, 0.12);
    RoundRect(cr, -10, -40, 20, 40, 10);
    Fill(cr, kDarkWood);
    int blades = e.variant == 1 ? 3 : 4;
    double turn = e.variant == 2 ? PI / 4 : 0.3;
    for (int i = 0; i < blades; ++i) {
        double a = turn + i * 2 * PI / blades;
        cairo_save(cr);
        // The origin is moved to the hub first and then turned, so the blade can be described as
        // if it stood upright. Save and restore around it keep the turns from adding up from one
        // blade to the next.
        cairo_translate(cr, 0, -176);
        cairo_rotate(cr, a);
        cairo_rectangle(cr, -5, -84, 10, 84);
        Fill(cr, kDarkWood);
        cairo_rectangle(cr, 4, -80, 22, 62);
        Fill(cr, e.colors[1]);
        cairo_restore(cr);
    }
    Circle(cr, 0, -176, 9);
    Fill(cr, kInk);
}

// In the evening the lamp room alone is painted again. The lantern's rectangle starts at the same
// corner in both passes and has to be moved in both.
void DrawLighthouse(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) {
        cairo_rectangle(cr, -16, -216, 32, 24);
        Fill(cr, kLit);
        return;
    }
    Poly(cr, {-34, 0, -22, -190, 22, -190, 34, 0});
    PatternFill(cr, e.pattern, e.colors[0], e.colors[1], {-34, -190, 34, 0});
    cairo_rectangle(cr, -28, -196, 56, 8);
    Fill(cr, kInk);
    cairo_rectangle(cr, -16, -216, 32, 22);
    Fill(cr, Hex(0xFFF3B0));
    Poly(cr, {-22, -216, 0, -244, 22, -216});
    Fill(cr, e.colors[1]);
}

// Bits 0 to 2 are the three trays of goods. The posts are drawn first and the counter and the
// awning over them, so just the middle part of the posts remains visible.
void DrawStall(cairo_t* cr, const Element& e, const Ctx&) {
    for (double x : {-112.0, 104.0}) {
        cairo_rectangle(cr, x, -196, 8, 196);
        Fill(cr, kDarkWood);
    }
    cairo_rectangle(cr, -118, -82, 236, 82);
    FillV(cr, e.colors[2], -82, 0, 0.12);
    cairo_rectangle(cr, -122, -88, 244, 10);
    Fill(cr, Darker(e.colors[2], 0.2));
    const RGB goods[3] = {Hex(0xE53935), Hex(0xFF9800), Hex(0x8BC34A)};
    for (int i = 0; i < 3; ++i) {
        if (!Part(e, i)) continue;
        double x = -76 + i * 76;
        cairo_rectangle(cr, x - 32, -112, 64, 26);
        Fill(cr, kWood);
        for (int k = 0; k < 5; ++k) Circle(cr, x - 24 + k * 12, -114 - (k % 2) * 6, 9);
        Fill(cr, goods[i]);
    }
    Poly(cr, {-124, -228, 124, -228, 134, -176, -134, -176});
    PatternFill(cr, e.pattern, e.colors[0], e.colors[1], {-134, -228, 134, -176});
    // The awning's lower edge is 268 units long, from -134 to 134. Eight half circles with a
    // diameter of 33.5 fill it exactly, so a change to the awning's width needs a new radius here.
    for (int k = 0; k < 8; ++k) {
        cairo_arc(cr, -134 + 16.75 + k * 33.5, -176, 16.75, 0, PI);
        cairo_close_path(cr);
    }
    Fill(cr, e.colors[0]);
}

// Bits 0 to 3 are the portholes. The hull is filled before the mast and the sail, and its upper
// edge slopes so that the wreck seems to have settled on one side.
void DrawWreck(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_move_to(cr, -210, -80);
    cairo_line_to(cr, 200, -110);
    cairo_curve_to(cr, 190, -40, 150, 0, 80, 0);
    cairo_line_to(cr, -170, 0);
    cairo_curve_to(cr, -200, -20, -210, -50, -210, -80);
    FillV(cr, e.colors[0], -110, 0, 0.12);
    cairo_rectangle(cr, -40, -196, 10, 110);
    Fill(cr, kDarkWood);
    Poly(cr, {-30, -190, 40, -170, -30, -120});
    Fill(cr, Hex(0xD7CCC8));
    for (int i = 0; i < 4; ++i) {
        if (!Part(e, i)) continue;
        Circle(cr, -130 + i * 70, -54, 12);
        Fill(cr, Hex(0x2C4A5E));
    }
}

// Body and bumps form one path for one even shade. The five flowers are bits 0 to 4; odd ones sit
// 24 units lower, which keeps them from standing in a line.
void DrawHedge(cairo_t* cr, const Element& e, const Ctx&) {
    RoundRect(cr, -146, -100, 292, 100, 26);
    for (int i = 0; i < 6; ++i) Circle(cr, -120 + i * 48, -96, 28);
    FillV(cr, e.colors[0], -124, 0, 0.14);
    for (int i = 0; i < 5; ++i) {
        if (!Part(e, i)) continue;
        Circle(cr, -110 + i * 55, -60 + (i % 2) * 24, 8);
        Fill(cr, e.colors[1]);
    }
}

// The view through the window already depends on the evening flag, so the lights pass has nothing
// to add. Bit 0 is the plant on the sill.
void DrawWallWindow(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) return;
    cairo_rectangle(cr, -66, -170, 132, 150);
    Fill(cr, kWhite);
    cairo_rectangle(cr, -58, -162, 116, 134);
    // The gradient is made by hand because it needs two unrelated colours rather than a shade of
    // one. cairo_set_source takes its own reference, so the pattern may be destroyed right after
    // the fill and would leak without that call.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, -162, 0, -28);
    if (c.evening) {
        cairo_pattern_add_color_stop_rgb(sky, 0, 0.10, 0.12, 0.32);
        cairo_pattern_add_color_stop_rgb(sky, 1, 0.36, 0.30, 0.55);
    } else {
        cairo_pattern_add_color_stop_rgb(sky, 0, 0.45, 0.72, 0.95);
        cairo_pattern_add_color_stop_rgb(sky, 1, 0.80, 0.92, 0.99);
    }
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    Ell(cr, 20, -60, 60, 24);
    Fill(cr, c.evening ? Hex(0x2E4A3A) : Hex(0x7CB342));
    Seg(cr, 0, -162, 0, -28);
    Seg(cr, -58, -96, 58, -96);
    Line(cr, kWhite, 5);
    cairo_rectangle(cr, -78, -30, 156, 12);
    Fill(cr, kWhite);
    if (Part(e, 0)) {
        cairo_rectangle(cr, 22, -58, 28, 28);
        Fill(cr, Hex(0xC8642A));
        for (int k = 0; k < 3; ++k) Circle(cr, 28 + k * 8, -64 - (k % 2) * 8, 9);
        Fill(cr, Hex(0x43A047));
    }
    // The factor s mirrors one description of a curtain to both sides. The pattern is laid over
    // the same wide box both times, so its stripes or dots keep one grid across the two curtains.
    for (int s : {-1, 1}) {
        cairo_move_to(cr, s * 92, -182);
        cairo_line_to(cr, s * 52, -182);
        cairo_curve_to(cr, s * 56, -130, s * 70, -100, s * 62, -10);
        cairo_line_to(cr, s * 94, -10);
        cairo_close_path(cr);
        PatternFill(cr, e.pattern, e.colors[0], e.colors[1], {-94, -182, 94, -10});
    }
    cairo_rectangle(cr, -100, -190, 200, 10);
    Fill(cr, kDarkWood);
}

// Bits 0 to 3 are the books of the four shelves, bit 4 the vase. The recesses are painted in a
// loop of their own, so that a shelf without books still shows its dark back.
void DrawBookcase(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_rectangle(cr, -72, -262, 144, 262);
    FillV(cr, e.colors[0], -262, 0, 0.1);
    for (int s = 0; s < 4; ++s) {
        double y = -250 + s * 62;
        cairo_rectangle(cr, -62, y, 124, 50);
        Fill(cr, Darker(e.colors[0], 0.35));
    }
    for (int s = 0; s < 4; ++s) {
        if (!Part(e, s)) continue;
        double y = -250 + s * 62;
        for (int b = 0; b < 6; ++b) {
            // Heights come from a formula and not from the random generator: 34 plus 0, 4, 8 or
            // 12, below the 50 units of the recess. Book 1 on shelf 0 has 7 % 4 = 3 and is 46
            // high, on shelf 1 it has 10 % 4 = 2 and is 42 high. So a bookcase looks the same each
            // time it is painted.
            double bh = 34 + ((b * 7 + s * 3) % 4) * 4;
            // The term s * 10 % 20 is read from left to right: 0, 10, 0, 10. It moves the books of
            // every second shelf by 10 units.
            cairo_rectangle(cr, -58 + b * 14 + s * 10 % 20, y + 50 - bh, 12, bh);
            Fill(cr, kFabric[static_cast<std::size_t>((b + s * 2) % 8)]);
        }
    }
    // The vase stands on the top shelf, to the right of the last book, which ends at x = 24 there.
    if (Part(e, 4)) {
        Ell(cr, 40, -212, 10, 14);
        Fill(cr, e.colors[1]);
    }
}

// The crown is a single path of four ellipses, filled after the trunk so that it covers the
// trunk's upper end. Bit 0 is the fruit, six in fixed places, painted in the third colour.
void DrawRoundTree(cairo_t* cr, const Element& e, const Ctx&) {
    Poly(cr, {-12, 0, -9, -90, 9, -90, 12, 0});
    Fill(cr, e.colors[1]);
    Ell(cr, -36, -112, 36, 32);
    Ell(cr, 34, -110, 36, 34);
    Ell(cr, 0, -150, 48, 44);
    Ell(cr, 0, -104, 42, 30);
    FillV(cr, e.colors[0], -194, -76, 0.18);
    if (Part(e, 0)) {
        const double pts[6][2] = {{-40, -112}, {24, -150}, {40, -104}, {-8, -126}, {-22, -166}, {10, -92}};
        for (auto& p : pts) Circle(cr, p[0], p[1], 7);
        Fill(cr, e.colors[2]);
    }
}

// Three tiers from bottom to top, each 50 units higher and 14 units narrower to the side than the
// last: the bases are at -24, -74 and -124. Each reaches 86 up, so it overlaps the next one.
// Variant 1 adds snow, and bit 0 the star at the tip.
void DrawPineTree(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_rectangle(cr, -9, -30, 18, 30);
    Fill(cr, e.colors[1]);
    for (int i = 0; i < 3; ++i) {
        double base = -24 - i * 50, half = 58 - i * 14;
        Poly(cr, {-half, base, 0, base - 86, half, base});
        Fill(cr, Darker(e.colors[0], 0.06 * i));
        // The snow belongs inside the loop, as the next tier then lies over the snow of the one
        // below it.
        if (e.variant == 1) {
            cairo_move_to(cr, -half * 0.45, base - 50);
            cairo_line_to(cr, 0, base - 86);
            cairo_line_to(cr, half * 0.45, base - 50);
            cairo_curve_to(cr, half * 0.2, base - 44, -half * 0.2, base - 56, -half * 0.45, base - 50);
            Fill(cr, Hex(0xF7FBFF));
        }
    }
    if (Part(e, 0)) {
        Poly(cr, {0, -214, 6, -200, -6, -200});
        Fill(cr, Hex(0xFFD54F));
    }
}

// The trunk leans to the right and the leaves spread around its upper end near x = 36, so the box
// reaches much further to the right than to the left. The mirror flag in the table provides trees
// that lean the other way.
void DrawPalmTree(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_move_to(cr, -10, 0);
    cairo_curve_to(cr, -6, -80, 10, -160, 30, -210);
    cairo_line_to(cr, 42, -206);
    cairo_curve_to(cr, 24, -150, 10, -80, 12, 0);
    cairo_close_path(cr);
    Fill(cr, e.colors[1]);
    // The six leaves start half a circle to the left and go over the top to the right, 36 degrees
    // apart. Each is an upper curve out to the tip and a lower one back to the crown. The 0.1
    // turns the fan a little so that it is not perfectly even.
    for (int i = 0; i < 6; ++i) {
        double a = -PI + i * PI / 5 + 0.1;
        double ex = 36 + std::cos(a) * 80, ey = -210 + std::sin(a) * 50 + 30;
        cairo_move_to(cr, 36, -212);
        cairo_curve_to(cr, 36 + std::cos(a) * 40, -236 + std::sin(a) * 30, ex, ey - 30, ex, ey);
        cairo_curve_to(cr, ex - std::cos(a) * 20, ey - 18, 36 + std::cos(a) * 30, -220, 36, -204);
        Fill(cr, e.colors[0]);
    }
    if (Part(e, 0)) {
        for (int k = 0; k < 3; ++k) Circle(cr, 28 + k * 9, -200 + (k % 2) * 6, 7);
        Fill(cr, Hex(0x6D4C41));
    }
}

// One path for the foliage, with the rounded bar giving a straight lower edge on the ground. Bit 0
// adds the five flowers in fixed places.
void DrawBush(cairo_t* cr, const Element& e, const Ctx&) {
    Ell(cr, -30, -26, 30, 26);
    Ell(cr, 30, -26, 30, 26);
    Ell(cr, 0, -42, 36, 32);
    RoundRect(cr, -56, -30, 112, 30, 12);
    FillV(cr, e.colors[0], -74, 0, 0.18);
    if (Part(e, 0)) {
        const double pts[5][2] = {{-32, -32}, {8, -56}, {32, -26}, {-6, -22}, {20, -44}};
        for (auto& p : pts) Circle(cr, p[0], p[1], 6);
        Fill(cr, e.colors[1]);
    }
}

// Stems first, then the flowers on their tips, then the pot, which covers the lower ends of the
// stems.
void DrawFlowerPot(cairo_t* cr, const Element& e, const Ctx&) {
    Seg(cr, -8, -26, -12, -44);
    Seg(cr, 8, -26, 12, -48);
    Line(cr, Hex(0x2E7D32), 4);
    Flower(cr, -12, -46, 8, e.colors[0]);
    Flower(cr, 12, -50, 8, e.colors[0]);
    Poly(cr, {-20, -28, 20, -28, 14, 0, -14, 0});
    FillV(cr, e.colors[1], -28, 0, 0.15);
}

// Each of the five bits is one flower head. The stem is drawn regardless of the bit, so a missing
// flower leaves a bare stem behind.
void DrawFlowerBed(cairo_t* cr, const Element& e, const Ctx&) {
    Ell(cr, 0, -14, 72, 16);
    Fill(cr, Hex(0x6D4C41));
    for (int i = 0; i < 5; ++i) {
        double x = -52 + i * 26, h = 30 + (i % 2) * 10;
        Seg(cr, x, -12, x, -12 - h);
        Line(cr, Hex(0x2E7D32), 4);
        if (Part(e, i)) Flower(cr, x, -14 - h, 8, i % 2 ? e.colors[1] : e.colors[0]);
    }
}

// The middle blade is 140 high and the two outer ones 110. They share one path, so that crossing
// blades keep one shade from bottom to top.
void DrawSeaweed(cairo_t* cr, const Element& e, const Ctx&) {
    for (int k = -1; k <= 1; ++k) {
        double x = k * 12, h = 140 - std::abs(k) * 30;
        cairo_move_to(cr, x - 6, 0);
        cairo_curve_to(cr, x - 24, -h * 0.3, x + 20, -h * 0.6, x - 2, -h);
        cairo_curve_to(cr, x + 26, -h * 0.6, x - 14, -h * 0.3, x + 6, 0);
        cairo_close_path(cr);
    }
    FillV(cr, e.colors[0], -140, 0, 0.2);
}

// The variant changes the whole shape: 0 is a fan of branches, 1 a rounded bulb, and the last one
// a row of tubes. In 0 and in the last one the distance from the middle shortens the arms; the
// branches end at -80 in the middle and at -56 on the outside.
void DrawCoral(cairo_t* cr, const Element& e, const Ctx&) {
    if (e.variant == 0) {
        for (int i = -2; i <= 2; ++i) {
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, i * 6, -30, i * 18, -50, i * 20, -80 + std::abs(i) * 12);
            Line(cr, e.colors[0], 12);
            Circle(cr, i * 20, -80 + std::abs(i) * 12, 8);
            Fill(cr, e.colors[0]);
        }
    } else if (e.variant == 1) {
        cairo_move_to(cr, -6, 0);
        cairo_curve_to(cr, -48, -30, -48, -90, 0, -90);
        cairo_curve_to(cr, 48, -90, 48, -30, 6, 0);
        cairo_close_path(cr);
        Fill(cr, e.colors[0]);
    } else {
        for (int i = -2; i <= 2; ++i) {
            RoundRect(cr, i * 18 - 8, -70 + std::abs(i) * 14, 16, 70 - std::abs(i) * 14, 8);
        }
        Fill(cr, e.colors[0]);
    }
}

// Three overlapping lobes in one path. The stem is filled afterwards in a green of its own,
// whatever colour the fruit has.
void DrawPumpkin(cairo_t* cr, const Element& e, const Ctx&) {
    Ell(cr, -12, -18, 14, 18);
    Ell(cr, 12, -18, 14, 18);
    Ell(cr, 0, -18, 14, 19);
    FillV(cr, e.colors[0], -36, 0, 0.15);
    cairo_rectangle(cr, -3, -42, 6, 8);
    Fill(cr, Hex(0x5D7A2A));
}

// The glowing bulb has a radius of 12 against 9 by day, so in the evening the light spills over
// the lantern's edge a little.
void DrawLampPost(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) {
        Circle(cr, 0, -176, 12);
        Fill(cr, kLit);
        return;
    }
    cairo_rectangle(cr, -5, -170, 10, 170);
    Fill(cr, e.colors[0]);
    cairo_rectangle(cr, -12, -14, 24, 14);
    Fill(cr, e.colors[0]);
    Poly(cr, {-16, -170, 16, -170, 10, -192, -10, -192});
    Fill(cr, e.colors[0]);
    Circle(cr, 0, -176, 9);
    Fill(cr, Hex(0xFFF3B0));
}

void DrawBench(cairo_t* cr, const Element& e, const Ctx&) {
    for (double x : {-48.0, 44.0}) {
        cairo_rectangle(cr, x, -26, 6, 26);
        Fill(cr, e.colors[1]);
    }
    for (int k = 0; k < 2; ++k) {
        RoundRect(cr, -58, -48 + k * 12, 116, 8, 3);
        Fill(cr, e.colors[0]);
    }
    RoundRect(cr, -60, -28, 120, 8, 3);
    Fill(cr, e.colors[0]);
}

// Body, cross piece and cap are one path with one shade; the cap is the upper half of a circle as
// wide as the body.
void DrawHydrant(cairo_t* cr, const Element& e, const Ctx&) {
    RoundRect(cr, -10, -36, 20, 36, 4);
    cairo_rectangle(cr, -14, -24, 28, 8);
    cairo_arc(cr, 0, -36, 10, PI, 2 * PI);
    FillV(cr, e.colors[0], -46, 0, 0.2);
}

// Bit 0 is the lid. It is wider than the bin and laid over the upper edge, so the bin looks
// complete without it as well.
void DrawBin(cairo_t* cr, const Element& e, const Ctx&) {
    Poly(cr, {-16, -44, 16, -44, 13, 0, -13, 0});
    FillV(cr, e.colors[0], -44, 0, 0.15);
    if (Part(e, 0)) {
        RoundRect(cr, -19, -50, 38, 8, 3);
        Fill(cr, Darker(e.colors[0], 0.2));
    }
}

// The arc draws the rounded top and the two lines add the straight lower half. cairo_new_sub_path
// keeps the arc from being tied to an earlier point. Bit 0 is the red flag at the side.
void DrawMailbox(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_rectangle(cr, -4, -44, 8, 44);
    Fill(cr, kDarkWood);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -62, 14, PI, 2 * PI);
    cairo_line_to(cr, 14, -42);
    cairo_line_to(cr, -14, -42);
    cairo_close_path(cr);
    FillV(cr, e.colors[0], -76, -42, 0.2);
    if (Part(e, 0)) {
        cairo_rectangle(cr, 12, -72, 4, 22);
        cairo_rectangle(cr, 12, -72, 12, 8);
        Fill(cr, Hex(0xE53935));
    }
}

// The two rails are drawn across the full width first. Each of the seven bits is one board over
// them, so a missing board leaves a gap in which the rails can be seen.
void DrawFence(cairo_t* cr, const Element& e, const Ctx&) {
    RoundRect(cr, -108, -40, 216, 9, 3);
    RoundRect(cr, -108, -20, 216, 9, 3);
    Fill(cr, e.colors[0]);
    for (int i = 0; i < 7; ++i) {
        if (!Part(e, i)) continue;
        double px = -96 + i * 32;
        Poly(cr, {px - 8, 0, px - 8, -46, px, -54, px + 8, -46, px + 8, 0});
        Fill(cr, e.colors[0]);
    }
}

// The hub's radius is a fixed share of the tyre's, so large and small wheels look alike. The
// centre should lie one radius above the ground for the wheel to stand on it.
void Wheel(cairo_t* cr, double x, double y, double r, RGB hub) {
    Circle(cr, x, y, r);
    Fill(cr, kTyre);
    Circle(cr, x, y, r * 0.48);
    Fill(cr, hub);
}

// The front is on the right, which is where both passes put the headlight. Variant 1 is the van, 2
// the round car, and the remaining one the ordinary car. The second colour is the window glass.
void DrawCar(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) {
        Ell(cr, 80, -34, 6, 5);
        Fill(cr, kLit);
        return;
    }
    if (e.variant == 1) {  // van
        Poly(cr, {-84, -18, -84, -86, 30, -86, 56, -54, 84, -46, 84, -18});
        FillV(cr, e.colors[0], -86, -18, 0.15);
        Poly(cr, {34, -80, 52, -56, 34, -56});
        Fill(cr, e.colors[1]);
        cairo_rectangle(cr, -70, -76, 34, 24);
        cairo_rectangle(cr, -26, -76, 40, 24);
        Fill(cr, e.colors[1]);
    } else if (e.variant == 2) {  // round little car
        cairo_move_to(cr, -80, -18);
        cairo_curve_to(cr, -80, -60, -50, -90, 0, -90);
        cairo_curve_to(cr, 50, -90, 84, -60, 84, -18);
        cairo_close_path(cr);
        FillV(cr, e.colors[0], -90, -18, 0.15);
        cairo_move_to(cr, -44, -52);
        cairo_curve_to(cr, -40, -72, -20, -80, -4, -80);
        cairo_line_to(cr, -4, -52);
        cairo_close_path(cr);
        cairo_move_to(cr, 6, -52);
        cairo_line_to(cr, 6, -80);
        cairo_curve_to(cr, 26, -80, 44, -72, 52, -52);
        cairo_close_path(cr);
        Fill(cr, e.colors[1]);
    } else {
        // The cabin and its windows come first and the body last, since the body's upper edge has
        // to cover the lower edge of the cabin.
        Poly(cr, {-52, -46, -32, -76, 30, -76, 54, -46});
        Fill(cr, e.colors[0]);
        Poly(cr, {-40, -48, -27, -68, -4, -68, -4, -48});
        Poly(cr, {4, -48, 4, -68, 25, -68, 42, -48});
        Fill(cr, e.colors[1]);
        RoundRect(cr, -84, -52, 168, 34, 12);
        FillV(cr, e.colors[0], -52, -18, 0.15);
    }
    Ell(cr, 80, -34, 5, 5);
    Fill(cr, Hex(0xFFF59D));
    cairo_rectangle(cr, -84, -32, 6, 8);
    Fill(cr, Hex(0xE53935));
    // The wheels are shared by the three shapes and come last, in front of the body. They reach
    // down to y = -1, almost to the anchor line.
    Wheel(cr, -50, -18, 17, kMetal);
    Wheel(cr, 50, -18, 17, kMetal);
}

// The five passenger windows are gathered into one path and filled at once. The same positions are
// written in both passes and must stay equal, or the light would miss the windows.
void DrawBus(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) {
        for (int i = 0; i < 5; ++i) {
            cairo_rectangle(cr, -128 + i * 46, -102, 36, 32);
        }
        Fill(cr, kLit);
        return;
    }
    RoundRect(cr, -146, -118, 292, 100, 14);
    FillV(cr, e.colors[0], -118, -18, 0.15);
    cairo_rectangle(cr, -146, -62, 292, 12);
    Fill(cr, e.colors[1]);
    for (int i = 0; i < 5; ++i) {
        cairo_rectangle(cr, -128 + i * 46, -102, 36, 32);
    }
    Fill(cr, kGlass);
    cairo_rectangle(cr, 112, -102, 26, 78);
    Fill(cr, kGlass);
    Wheel(cr, -96, -18, 18, kMetal);
    Wheel(cr, 96, -18, 18, kMetal);
}

// The bonnet is on the left, so unlike the car this one faces left until it is mirrored. The large
// rear wheel is painted over the cabin, the small front wheel over the bonnet.
void DrawTractor(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_rectangle(cr, -8, -100, 56, 60);
    Fill(cr, e.colors[0]);
    cairo_rectangle(cr, 0, -92, 40, 36);
    Fill(cr, kGlass);
    Poly(cr, {-80, -34, -80, -62, -10, -62, -10, -34});
    Fill(cr, e.colors[0]);
    cairo_rectangle(cr, -66, -84, 8, 24);
    Fill(cr, kInk);
    cairo_rectangle(cr, -80, -46, 140, 16);
    Fill(cr, Darker(e.colors[0], 0.2));
    Wheel(cr, 40, -36, 36, e.colors[1]);
    Wheel(cr, -56, -20, 20, e.colors[1]);
}

// The frame is one path of three separate lines with a single stroke, so its joints are rounded by
// the line settings that DrawElement makes. The wheels are outlines and leave the background
// visible.
void DrawBicycle(cairo_t* cr, const Element& e, const Ctx&) {
    for (double x : {-30.0, 30.0}) {
        Circle(cr, x, -20, 19);
        Line(cr, kTyre, 5);
    }
    cairo_move_to(cr, -30, -20);
    cairo_line_to(cr, -8, -46);
    cairo_line_to(cr, 20, -46);
    cairo_line_to(cr, 30, -20);
    cairo_move_to(cr, -8, -46);
    cairo_line_to(cr, 2, -20);
    cairo_line_to(cr, 20, -46);
    cairo_move_to(cr, 20, -46);
    cairo_line_to(cr, 16, -56);
    cairo_line_to(cr, 26, -56);
    Line(cr, e.colors[0], 5);
    RoundRect(cr, -16, -54, 18, 6, 3);
    Fill(cr, kInk);
}

// The runner is a stroke that curls up at the front on the right. The supports are filled after it
// and the seat last.
void DrawSled(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_move_to(cr, -46, -6);
    cairo_line_to(cr, 36, -6);
    cairo_curve_to(cr, 50, -6, 50, -22, 40, -24);
    Line(cr, Hex(0x9E9E9E), 4);
    for (double x : {-30.0, 20.0}) {
        cairo_rectangle(cr, x - 3, -22, 6, 16);
    }
    Fill(cr, e.colors[0]);
    RoundRect(cr, -46, -30, 84, 10, 4);
    Fill(cr, e.colors[0]);
}

// Bit 0 is the hat, 1 the nose, 2 the buttons and 3 the arms. The arms are drawn first because the
// middle ball has to hide their inner ends.
void DrawSnowman(cairo_t* cr, const Element& e, const Ctx&) {
    if (Part(e, 3)) {
        Seg(cr, -22, -72, -44, -92);
        Seg(cr, 22, -72, 44, -94);
        Line(cr, kDarkWood, 4);
    }
    Circle(cr, 0, -30, 32);
    Circle(cr, 0, -78, 24);
    Circle(cr, 0, -114, 18);
    FillV(cr, Hex(0xF7FBFF), -132, 0, 0.0);
    // The scarf is two pieces, the loop around the neck and the hanging end. Each has its own box
    // for the pattern, so that the pattern's unit suits the size of the piece.
    RoundRect(cr, -24, -100, 48, 12, 6);
    PatternFill(cr, e.pattern, e.colors[0], e.colors[1], {-24, -100, 24, -88});
    RoundRect(cr, 8, -100, 12, 32, 5);
    PatternFill(cr, e.pattern, e.colors[0], e.colors[1], {8, -100, 20, -68});
    if (Part(e, 0)) {
        cairo_rectangle(cr, -16, -144, 32, 20);
        cairo_rectangle(cr, -22, -128, 44, 6);
        Fill(cr, e.colors[2]);
    }
    if (Part(e, 1)) {
        Poly(cr, {0, -114, 18, -110, 0, -108});
        Fill(cr, Hex(0xFF8F00));
    }
    // The first two buttons are at -84 and -74. The third would be at -64, close to where the
    // balls meet, and is moved down by 24 to -40 onto the lower ball.
    if (Part(e, 2))
        for (int k = 0; k < 3; ++k) Circle(cr, 0, -84 + k * 10 + (k == 2 ? 24 : 0), 3);
    Fill(cr, kInk);
    Circle(cr, -6, -118, 2.5);
    Circle(cr, 6, -118, 2.5);
    Fill(cr, kInk);
}

// Box, lid, ribbon, bow, in this order: each covers part of the one before. The pattern is limited
// to the box, while the lid is a plain darker shade.
void DrawGift(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_rectangle(cr, -24, -38, 48, 38);
    PatternFill(cr, e.pattern, e.colors[0], e.colors[1], {-24, -38, 24, 0});
    cairo_rectangle(cr, -27, -46, 54, 10);
    Fill(cr, Darker(e.colors[0], 0.1));
    cairo_rectangle(cr, -4, -46, 8, 46);
    Fill(cr, e.colors[2]);
    Ell(cr, -8, -50, 8, 5);
    Ell(cr, 8, -50, 8, 5);
    Fill(cr, e.colors[2]);
}

void DrawBirdhouse(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_rectangle(cr, -4, -70, 8, 70);
    Fill(cr, kDarkWood);
    cairo_rectangle(cr, -16, -104, 32, 34);
    Fill(cr, e.colors[0]);
    Poly(cr, {-22, -102, 0, -118, 22, -102});
    Fill(cr, e.colors[1]);
    Circle(cr, 0, -90, 6);
    Fill(cr, kInk);
}

// The variant decides the shape of the fruit: small circles, larger circles or ovals. The fruit is
// drawn before the crate, which hides its lower half and makes it look as if it lay inside.
void DrawCrate(cairo_t* cr, const Element& e, const Ctx&) {
    for (int k = 0; k < 5; ++k) {
        double x = -26 + k * 13;
        if (e.variant == 2)
            Ell(cr, x, -34 - (k % 2) * 4, 9, 8);
        else
            Circle(cr, x, -34 - (k % 2) * 5, e.variant == 1 ? 9 : 8);
    }
    Fill(cr, e.colors[1]);
    cairo_rectangle(cr, -34, -32, 68, 32);
    FillV(cr, e.colors[0], -32, 0, 0.1);
    Seg(cr, -34, -16, 34, -16);
    Line(cr, Darker(e.colors[0], 0.3), 2);
}

// The sides bulge through their control points, and the hoops are straight strokes that end near
// that curve.
void DrawBarrel(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_move_to(cr, -20, 0);
    cairo_curve_to(cr, -28, -20, -28, -40, -20, -60);
    cairo_line_to(cr, 20, -60);
    cairo_curve_to(cr, 28, -40, 28, -20, 20, 0);
    cairo_close_path(cr);
    FillV(cr, e.colors[0], -60, 0, 0.15);
    Seg(cr, -24, -16, 24, -16);
    Seg(cr, -24, -44, 24, -44);
    Line(cr, Hex(0x5F5F5F), 4);
}

// The weave is fixed to checks in a darker shade, whatever pattern the element carries. The
// handle's arc starts on an empty path, as PatternFill has just cleared it.
void DrawBasket(cairo_t* cr, const Element& e, const Ctx&) {
    for (int k = 0; k < 4; ++k) Circle(cr, -18 + k * 12, -26 - (k % 2) * 4, 8);
    Fill(cr, e.colors[1]);
    Poly(cr, {-30, -24, 30, -24, 22, 0, -22, 0});
    PatternFill(cr, CHECKS, e.colors[0], Darker(e.colors[0], 0.2), {-30, -24, 30, 0});
    cairo_arc(cr, 0, -24, 22, PI, 2 * PI);
    Line(cr, e.colors[0], 4);
}

// The load first, then the box over its lower half, then the wheels in front. The handle points to
// the right until the element is mirrored.
void DrawCart(cairo_t* cr, const Element& e, const Ctx&) {
    for (int k = 0; k < 6; ++k) Circle(cr, -50 + k * 18, -66 - (k % 2) * 6, 11);
    Fill(cr, e.colors[1]);
    Poly(cr, {-66, -62, 56, -62, 50, -28, -60, -28});
    FillV(cr, e.colors[0], -62, -28, 0.15);
    Seg(cr, 56, -40, 80, -60);
    Line(cr, kDarkWood, 5);
    Wheel(cr, -30, -22, 22, kWood);
    Wheel(cr, 30, -22, 22, kWood);
}

// Variant 1 is the square bale with two strings, the other one is the round bale, where a darker
// ellipse on the right marks the cut end.
void DrawHayBale(cairo_t* cr, const Element& e, const Ctx&) {
    if (e.variant == 1) {
        cairo_rectangle(cr, -44, -46, 88, 46);
        FillV(cr, e.colors[0], -46, 0, 0.15);
        Seg(cr, -14, -46, -14, 0);
        Seg(cr, 14, -46, 14, 0);
        Line(cr, Darker(e.colors[0], 0.3), 2);
    } else {
        Ell(cr, 0, -28, 42, 28);
        FillV(cr, e.colors[0], -56, 0, 0.15);
        Ell(cr, 20, -28, 16, 22);
        Fill(cr, Darker(e.colors[0], 0.12));
    }
}

// The post comes first and is covered by the shirt and the head. The shirt is one outline with
// arms stretched out to the sides, so the pattern runs through sleeves and body without a break.
void DrawScarecrow(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_rectangle(cr, -4, -120, 8, 120);
    Fill(cr, kDarkWood);
    Poly(cr, {-48, -96, 48, -96, 44, -82, 18, -82, 20, -44, -20, -44, -18, -82, -44, -82});
    PatternFill(cr, e.pattern, e.colors[0], e.colors[1], {-48, -96, 48, -44});
    Circle(cr, 0, -112, 16);
    Fill(cr, Hex(0xE8D8A0));
    Ell(cr, 0, -126, 28, 5);
    RoundRect(cr, -15, -148, 30, 24, 6);
    Fill(cr, e.colors[2]);
}

// The four-legged animals share one drawing with their own proportions.
struct Beast {
    // Sizes in local units. The head's position is its centre measured from the anchor on the
    // ground, so headY is negative and has to be matched by hand to the body's height, which
    // follows from legH and bodyH.
    double bodyW, bodyH, legH, headR, headX, headY;
    int ears;  // 0 pointed, 1 round, 2 long, 3 floppy
    // The reach of the tail behind the body; 0 leaves the tail out.
    double tail;
};

// Everything follows from the proportions. The body's centre is half a body above the top of the
// legs: a cat with legs of 14 and a body of 24 has it at -26, so the body spans -38 to -14 and the
// legs end at 0. The parts go from back to front: legs, tail, body, ears, head, face.
void DrawBeast(cairo_t* cr, const Element& e, const Beast& b) {
    RGB fur = e.colors[0];
    double bodyY = -b.legH - b.bodyH / 2;
    // The legs begin at the middle of the body and not at its lower edge, so that the rounded
    // belly covers their upper ends without a gap.
    for (double lx : {-b.bodyW * 0.32, -b.bodyW * 0.16, b.bodyW * 0.18, b.bodyW * 0.32}) {
        RoundRect(cr, lx - 5, bodyY, 10, b.bodyH / 2 + b.legH, 4);
    }
    Fill(cr, Darker(fur, 0.12));
    if (b.tail > 0) {
        cairo_move_to(cr, -b.bodyW / 2 + 4, bodyY - 4);
        cairo_curve_to(cr, -b.bodyW / 2 - b.tail, bodyY - 4, -b.bodyW / 2 - b.tail, bodyY - b.tail,
                       -b.bodyW / 2 - b.tail * 0.6, bodyY - b.tail * 1.3);
        Line(cr, fur, 8);
    }
    Ell(cr, 0, bodyY, b.bodyW / 2, b.bodyH / 2);
    if (e.pattern != PLAIN) {
        cairo_save(cr);
        Ell(cr, 0, bodyY, b.bodyW / 2, b.bodyH / 2);
        PatternFill(cr, e.pattern == DOTS ? DOTS : e.pattern, fur, e.colors[1],
                    {-b.bodyW / 2, bodyY - b.bodyH / 2, b.bodyW / 2, bodyY + b.bodyH / 2});
        cairo_restore(cr);
    } else {
        FillV(cr, fur, bodyY - b.bodyH / 2, bodyY + b.bodyH / 2, 0.12);
    }
    double hx = b.headX, hy = b.headY, r = b.headR;
    // The ears are sized by the head's radius and filled before the head, which then covers where
    // they are attached. They are a little darker than the fur so that they stand out from the
    // head.
    switch (b.ears) {
        case 0:
            Poly(cr, {hx - r * 0.8, hy - r * 0.4, hx - r * 0.6, hy - r * 1.5, hx - r * 0.05, hy - r * 0.8});
            Poly(cr, {hx + r * 0.8, hy - r * 0.4, hx + r * 0.6, hy - r * 1.5, hx + r * 0.05, hy - r * 0.8});
            break;
        case 1:
            Circle(cr, hx - r * 0.7, hy - r * 0.8, r * 0.4);
            Circle(cr, hx + r * 0.7, hy - r * 0.8, r * 0.4);
            break;
        case 2:
            Ell(cr, hx - r * 0.35, hy - r * 1.4, r * 0.25, r * 0.8);
            Ell(cr, hx + r * 0.35, hy - r * 1.4, r * 0.25, r * 0.8);
            break;
        default:
            Ell(cr, hx - r * 0.9, hy, r * 0.3, r * 0.7);
            Ell(cr, hx + r * 0.9, hy, r * 0.3, r * 0.7);
            break;
    }
    Fill(cr, Darker(fur, 0.1));
    Circle(cr, hx, hy, r);
    FillV(cr, fur, hy - r, hy + r, 0.12);
    // Eyes and nose sit to the right of the head's centre, so the animals look to the right;
    // mirroring the element turns them round. The nose takes the third colour.
    Circle(cr, hx - r * 0.1, hy - r * 0.15, r * 0.12);
    Circle(cr, hx + r * 0.45, hy - r * 0.15, r * 0.12);
    Fill(cr, kInk);
    Ell(cr, hx + r * 0.35, hy + r * 0.3, r * 0.3, r * 0.2);
    Fill(cr, e.colors[2]);
}

// The values follow the order of Beast's fields: body width and height, leg height, head radius,
// head x and y, ears, tail. This animal and the next ones differ in these numbers and in what
// Dress gives them, not in code.
void DrawCat(cairo_t* cr, const Element& e, const Ctx&) {
    DrawBeast(cr, e, {52, 24, 14, 14, 26, -46, 0, 24});
}
void DrawDog(cairo_t* cr, const Element& e, const Ctx&) {
    DrawBeast(cr, e, {60, 28, 18, 16, 30, -56, 3, 16});
}
void DrawFox(cairo_t* cr, const Element& e, const Ctx&) {
    DrawBeast(cr, e, {62, 22, 16, 13, 34, -44, 0, 32});
}
// Long ears and a tail of 0, which skips the tail's stroke. The short legs of 4 make the body sit
// almost on the ground.
void DrawRabbit(cairo_t* cr, const Element& e, const Ctx&) {
    DrawBeast(cr, e, {30, 24, 4, 11, 12, -34, 2, 0});
}
// The largest of these. The ear number 3 falls into the default branch, the hanging ears at the
// sides of the head.
void DrawCow(cairo_t* cr, const Element& e, const Ctx&) {
    DrawBeast(cr, e, {104, 48, 26, 20, 54, -70, 3, 18});
}
void DrawPig(cairo_t* cr, const Element& e, const Ctx&) {
    DrawBeast(cr, e, {64, 34, 10, 17, 34, -34, 0, 8});
}

// The wool is eight circles around an ellipse, joined in one path. The dark legs come first and
// vanish into it, the head is laid over its right edge.
void DrawSheep(cairo_t* cr, const Element& e, const Ctx&) {
    for (double lx : {-20.0, -8.0, 12.0, 22.0}) {
        cairo_rectangle(cr, lx - 4, -22, 8, 22);
    }
    Fill(cr, kInk);
    for (int i = 0; i < 8; ++i) {
        double a = i * 2 * PI / 8;
        Circle(cr, std::cos(a) * 24, -36 + std::sin(a) * 12, 13);
    }
    Ell(cr, 0, -36, 26, 16);
    FillV(cr, e.colors[0], -52, -20, 0.1);
    Ell(cr, 32, -42, 10, 13);
    Fill(cr, e.colors[1]);
    Circle(cr, 35, -46, 2.5);
    Fill(cr, kWhite);
}

// All lengths are multiplied by size with the feet at y = 0, so a larger bird grows upwards and
// stays on the ground. The flag switches between a flat oval bill and a pointed beak.
void SittingBird(cairo_t* cr, const Element& e, double size, bool duck) {
    double s = size;
    Seg(cr, -3 * s, -6 * s, -4 * s, 0);
    Seg(cr, 3 * s, -6 * s, 4 * s, 0);
    Line(cr, Hex(0xF57C00), 2);
    Ell(cr, 0, -13 * s, 13 * s, 9 * s);
    Poly(cr, {-10 * s, -16 * s, -20 * s, -22 * s, -16 * s, -10 * s});
    Fill(cr, e.colors[0]);
    Circle(cr, 9 * s, -24 * s, 6.5 * s);
    Fill(cr, e.colors[0]);
    if (duck)
        Ell(cr, 17 * s, -23 * s, 5 * s, 2.5 * s);
    else
        Poly(cr, {14 * s, -26 * s, 21 * s, -24 * s, 14 * s, -21 * s});
    Fill(cr, Hex(0xF9A825));
    Ell(cr, -2 * s, -13 * s, 7 * s, 5 * s);
    Fill(cr, e.colors[1]);
    Circle(cr, 10 * s, -26 * s, 1.6 * s);
    Fill(cr, kInk);
}

void DrawChicken(cairo_t* cr, const Element& e, const Ctx& c) {
    SittingBird(cr, e, 1.3, false);
    (void)c;
    // The comb is given in plain units and fits the size 1.3 above: the head's centre is at 24 *
    // 1.3 = 31.2 above the ground, its radius is 8.45, so its top is near -39.6 and the comb
    // starts at -39. Another size needs other numbers here.
    Poly(cr, {8, -39, 11, -45, 14, -39});
    Fill(cr, Hex(0xE53935));
}
void DrawDuck(cairo_t* cr, const Element& e, const Ctx&) {
    SittingBird(cr, e, 1.15, true);
}
void DrawPigeon(cairo_t* cr, const Element& e, const Ctx&) {
    SittingBird(cr, e, 1.0, false);
}

// The anchor is the middle of the body, as fish hang in the water. Variant 1 is shorter and
// higher, variant 2 has a fin on its back. Tail and fin are filled first so that the body covers
// where they begin.
void DrawFish(cairo_t* cr, const Element& e, const Ctx&) {
    double bw = e.variant == 1 ? 30 : 36, bh = e.variant == 1 ? 20 : 15;
    Poly(cr, {-bw + 6, 0, -bw - 14, -16, -bw - 10, 0, -bw - 14, 16});
    Fill(cr, e.colors[1]);
    if (e.variant == 2) {
        Poly(cr, {-6, -bh + 2, 8, -bh - 12, 14, -bh + 2});
        Fill(cr, e.colors[1]);
    }
    Ell(cr, 0, 0, bw, bh);
    PatternFill(cr, e.pattern, e.colors[0], e.colors[1], {-bw, -bh, bw, bh});
    Circle(cr, bw * 0.55, -bh * 0.2, 3.5);
    Fill(cr, kInk);
}

void DrawJellyfish(cairo_t* cr, const Element& e, const Ctx&) {
    for (int k = 0; k < 4; ++k) {
        double x = -15 + k * 10;
        cairo_move_to(cr, x, 4);
        cairo_curve_to(cr, x - 8, 24, x + 8, 40, x, 60);
        Line(cr, Lighter(e.colors[0], 0.3), 3);
    }
    cairo_new_sub_path(cr);
    // The outline goes over the dome from left to right and returns along the hem in four small
    // arcs from right to left. They are 14 wide each, together the 56 of the dome. Going from 0 to
    // PI they bulge downwards, as y grows down.
    cairo_arc(cr, 0, 6, 28, PI, 2 * PI);
    for (int k = 0; k < 4; ++k) cairo_arc(cr, 21 - k * 14, 6, 7, 0, PI);
    cairo_close_path(cr);
    FillV(cr, e.colors[0], -22, 12, 0.2);
}

// Legs and head share one colour and are covered by the shell where they meet it. A shell without
// a pattern would look bare, so PLAIN is replaced by checks, in a darker shade of the shell's own
// colour.
void DrawTurtle(cairo_t* cr, const Element& e, const Ctx&) {
    Ell(cr, -28, 20, 16, 7);
    Ell(cr, 28, 20, 16, 7);
    Ell(cr, 52, -4, 12, 9);
    Fill(cr, e.colors[1]);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 12, 44, PI, 2 * PI);
    cairo_close_path(cr);
    PatternFill(cr, e.pattern == PLAIN ? CHECKS : e.pattern, e.colors[0], Darker(e.colors[0], 0.25),
                {-44, -32, 44, 12});
    Circle(cr, 56, -6, 2.5);
    Fill(cr, kInk);
}

// The factor s draws legs and claw once for each side. The body is laid over the inner ends of the
// legs afterwards.
void DrawCrab(cairo_t* cr, const Element& e, const Ctx&) {
    for (int s : {-1, 1}) {
        for (int k = 0; k < 3; ++k) Seg(cr, s * 12, -10, s * (22 + k * 4), -2 + k * 1.0);
        Line(cr, e.colors[0], 3);
        Circle(cr, s * 26, -22, 7);
        Fill(cr, e.colors[0]);
    }
    Ell(cr, 0, -12, 18, 11);
    FillV(cr, e.colors[0], -23, -1, 0.15);
    Circle(cr, -5, -24, 3);
    Circle(cr, 5, -24, 3);
    Fill(cr, kInk);
}

// Ten corners take the radii 22 and 9 in turn, which gives five arms, the first one pointing up.
// The vertical part is halved so that the star appears to lie on the sand.
void DrawStarfish(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        double a = -PI / 2 + i * PI / 5, r = i % 2 ? 9 : 22;
        double x = std::cos(a) * r, y = -11 + std::sin(a) * r * 0.5;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    FillV(cr, e.colors[0], -22, 0, 0.15);
}

// Vertical stripes stand in for PLAIN, as the ribs are what makes the shape readable as a shell.
void DrawShell(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -26, -4, -20, -24, 0, -24);
    cairo_curve_to(cr, 20, -24, 26, -4, 0, 0);
    PatternFill(cr, e.pattern == PLAIN ? STRIPES_V : e.pattern, e.colors[0], e.colors[1], {-20, -24, 20, 0});
}

// Mast, main sail, small sail, hull. The hull is last and covers the foot of the mast. The pattern
// appears on the main sail, in the second colour on white; the small sail takes a light shade of
// that same colour.
void DrawSailboat(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_rectangle(cr, -3, -136, 6, 126);
    Fill(cr, kDarkWood);
    Poly(cr, {5, -132, 5, -22, 62, -22});
    PatternFill(cr, e.pattern, kWhite, e.colors[1], {5, -132, 62, -22});
    Poly(cr, {-5, -110, -5, -22, -44, -22});
    Fill(cr, Lighter(e.colors[1], 0.5));
    Poly(cr, {-72, -16, 72, -16, 52, 8, -52, 8});
    FillV(cr, e.colors[0], -16, 8, 0.15);
}

void DrawUmbrella(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_rectangle(cr, -3, -130, 6, 130);
    Fill(cr, Hex(0xD7CCC8));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -100, 82, PI, 2 * PI);
    // These arcs run backwards from 0 to PI, so they curve up into the canopy and give it a hollow
    // edge, while the jellyfish's hem bulges down. Five of them with a diameter of 32.8 make up
    // the canopy's 164.
    for (int k = 0; k < 5; ++k) cairo_arc_negative(cr, 82 - 16.4 - k * 32.8, -100, 16.4, 0, PI);
    cairo_close_path(cr);
    PatternFill(cr, e.pattern, e.colors[0], e.colors[1], {-82, -182, 82, -100});
}

// A slanted four-sided shape, 20 units deep, so that it seems to lie flat on the ground; the table
// gives it no shadow for the same reason.
void DrawTowel(cairo_t* cr, const Element& e, const Ctx&) {
    Poly(cr, {-60, -20, 74, -20, 60, 0, -74, 0});
    PatternFill(cr, e.pattern, e.colors[0], e.colors[1], {-74, -20, 74, 0});
}

void DrawDeckchair(cairo_t* cr, const Element& e, const Ctx&) {
    Seg(cr, -36, 0, 30, -70);
    Seg(cr, 36, 0, -10, -36);
    Seg(cr, -20, -28, 36, -28);
    Line(cr, kWood, 5);
    Poly(cr, {-26, -14, 22, -62, 30, -54, -12, -6});
    PatternFill(cr, e.pattern, e.colors[0], e.colors[1], {-26, -62, 30, -6});
}

// Variant 1 has three towers with the middle one 80 high, the other has two of 64. The bits are
// the flags on the towers from left to right, so with two towers bit 2 shows nothing. The gate is
// filled last, over the wall.
void DrawSandcastle(cairo_t* cr, const Element& e, const Ctx&) {
    RGB sand = e.colors[0];
    cairo_rectangle(cr, -52, -40, 104, 40);
    for (int k = 0; k < 5; ++k) cairo_rectangle(cr, -52 + k * 22, -48, 12, 10);
    Fill(cr, sand);
    int towers = e.variant == 1 ? 3 : 2;
    for (int t = 0; t < towers; ++t) {
        // With three towers the centres are -34, 0 and 34, with two they are -26 and 26. The
        // middle tower is found by t == 1, which must be tied to the count, as the right one of
        // two also has that number.
        double x = towers == 3 ? -34 + t * 34 : -26 + t * 52, h = t == 1 && towers == 3 ? 80 : 64;
        cairo_rectangle(cr, x - 12, -h, 24, h);
        for (int k = 0; k < 3; ++k) cairo_rectangle(cr, x - 12 + k * 9, -h - 7, 6, 8);
        Fill(cr, Lighter(sand, 0.08));
        if (Part(e, t)) {
            Seg(cr, x, -h - 7, x, -h - 26);
            Line(cr, kInk, 2);
            Poly(cr, {x, -h - 26, x + 14, -h - 21, x, -h - 16});
            Fill(cr, e.colors[1]);
        }
    }
    RoundRect(cr, -8, -22, 16, 22, 8);
    Fill(cr, Darker(sand, 0.3));
}

void DrawBucket(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_arc(cr, 0, -34, 16, PI, 2 * PI);
    Line(cr, Darker(e.colors[0], 0.3), 3);
    Poly(cr, {-18, -34, 18, -34, 13, 0, -13, 0});
    FillV(cr, e.colors[0], -34, 0, 0.2);
}

// A ball without a pattern gets stripes, so that it does not look like a plain disc. The centre is
// one radius above the anchor, which puts the ball on the ground.
void DrawBall(cairo_t* cr, const Element& e, const Ctx&) {
    Circle(cr, 0, -18, 18);
    PatternFill(cr, e.pattern == PLAIN ? STRIPES_V : e.pattern, e.colors[0], e.colors[1], {-18, -36, 18, 0});
}

void DrawSurfboard(cairo_t* cr, const Element& e, const Ctx&) {
    Ell(cr, 0, -64, 15, 64);
    PatternFill(cr, e.pattern, e.colors[0], e.colors[1], {-15, -128, 15, 0});
}

// Feet, back, arms and seat, then the cushions. Bits 0 to 2 are the cushions, and the pattern is
// used on them alone; the sofa itself stays in one colour.
void DrawSofa(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_rectangle(cr, -126, -10, 10, 10);
    cairo_rectangle(cr, 116, -10, 10, 10);
    Fill(cr, kDarkWood);
    RoundRect(cr, -128, -110, 256, 70, 18);
    FillV(cr, e.colors[0], -110, -40, 0.12);
    RoundRect(cr, -140, -70, 40, 62, 14);
    RoundRect(cr, 100, -70, 40, 62, 14);
    RoundRect(cr, -110, -50, 220, 40, 10);
    FillV(cr, Darker(e.colors[0], 0.06), -70, -8, 0.12);
    for (int i = 0; i < 3; ++i) {
        if (!Part(e, i)) continue;
        RoundRect(cr, -96 + i * 66, -94, 58, 46, 12);
        // The pattern's box moves along with the cushion, so all the cushions show the same piece
        // of the pattern.
        PatternFill(cr, e.pattern, e.colors[1], Lighter(e.colors[1], 0.6),
                    {-96.0 + i * 66, -94, -38.0 + i * 66, -48});
    }
}

void DrawArmchair(cairo_t* cr, const Element& e, const Ctx&) {
    RoundRect(cr, -50, -100, 100, 70, 18);
    RoundRect(cr, -62, -64, 26, 56, 10);
    RoundRect(cr, 36, -64, 26, 56, 10);
    RoundRect(cr, -40, -44, 80, 36, 8);
    FillV(cr, e.colors[0], -100, -8, 0.14);
    cairo_rectangle(cr, -54, -8, 8, 8);
    cairo_rectangle(cr, 46, -8, 8, 8);
    Fill(cr, kDarkWood);
}

void DrawFloorLamp(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) {
        if (!c.evening) return;
        // The glowing shade is drawn slightly smaller than the shade of the first pass, 24 against
        // 26 units to the side, so a rim of the normal colour remains around it.
        Poly(cr, {-24, -178, 24, -178, 16, -222, -16, -222});
        Fill(cr, Lighter(e.colors[0], 0.45));
        return;
    }
    Ell(cr, 0, -4, 22, 5);
    cairo_rectangle(cr, -3, -180, 6, 176);
    Fill(cr, Hex(0x5D4037));
    Poly(cr, {-26, -176, 26, -176, 16, -224, -16, -224});
    FillV(cr, e.colors[0], -224, -176, 0.15);
}

// Variant 1 has nine leaves instead of six, variant 2 has shorter ones. The pot is drawn last and
// covers the point from which they spread.
void DrawPlant(cairo_t* cr, const Element& e, const Ctx&) {
    int leaves = e.variant == 1 ? 9 : 6;
    for (int i = 0; i < leaves; ++i) {
        // The leaves are spread evenly around straight up, 0.32 radians apart. With six of them
        // the offsets run from -2.5 to 2.5 steps, so the outer ones lean 0.8 radians to either
        // side.
        double a = -PI / 2 + (i - (leaves - 1) / 2.0) * 0.32;
        double len = e.variant == 2 ? 70 : 100;
        cairo_save(cr);
        cairo_translate(cr, 0, -44);
        cairo_rotate(cr, a + PI / 2);
        Ell(cr, 0, -len / 2, 10, len / 2);
        // cairo converts points to device space as they enter the path, so each leaf keeps its
        // turn after the restore. That is what lets all the leaves be filled together below.
        cairo_restore(cr);
    }
    Fill(cr, e.colors[1]);
    Poly(cr, {-28, -46, 28, -46, 20, 0, -20, 0});
    FillV(cr, e.colors[0], -46, 0, 0.15);
}

// Bit 0 is the television, bit 1 the vase. Kitchen and classroom clear bit 0 after the cabinet is
// made, so a change to its meaning has to be followed there.
void DrawCabinet(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) return;
    cairo_rectangle(cr, -80, -64, 160, 56);
    FillV(cr, e.colors[0], -64, -8, 0.12);
    cairo_rectangle(cr, -74, -8, 8, 8);
    cairo_rectangle(cr, 66, -8, 8, 8);
    Fill(cr, kDarkWood);
    Seg(cr, 0, -60, 0, -12);
    Line(cr, Darker(e.colors[0], 0.3), 2);
    if (Part(e, 0)) {
        RoundRect(cr, -56, -124, 86, 56, 4);
        Fill(cr, kInk);
        cairo_rectangle(cr, -52, -120, 78, 48);
        // The screen is brighter and bluer in the evening. This is painted in the first pass, so
        // the evening tint still goes over it.
        Fill(cr, c.evening ? Hex(0x5C7BD6) : Hex(0x4A5A70));
        cairo_rectangle(cr, -18, -68, 10, 4);
        Fill(cr, kInk);
    }
    if (Part(e, 1)) {
        Ell(cr, 54, -80, 11, 16);
        Fill(cr, e.colors[1]);
    }
}

void DrawRug(cairo_t* cr, const Element& e, const Ctx&) {
    Ell(cr, 0, 8, 220, 20);
    PatternFill(cr, e.pattern, e.colors[0], e.colors[1], {-220, -12, 220, 28});
}

// Three things on the table top, one bit each. They stand on the top's upper edge at -40 and do
// not overlap, so they can come and go independently.
void DrawCoffeeTable(cairo_t* cr, const Element& e, const Ctx&) {
    for (double x : {-70.0, 64.0}) cairo_rectangle(cr, x, -34, 6, 34);
    Fill(cr, kDarkWood);
    RoundRect(cr, -82, -40, 164, 10, 4);
    Fill(cr, e.colors[0]);
    if (Part(e, 0)) {
        RoundRect(cr, -60, -54, 14, 14, 3);
        Fill(cr, kWhite);
    }
    if (Part(e, 1)) {
        Ell(cr, 0, -52, 18, 13);
        Fill(cr, e.colors[1]);
        Seg(cr, 16, -54, 28, -62);
        Line(cr, e.colors[1], 4);
    }
    if (Part(e, 2)) {
        cairo_rectangle(cr, 36, -46, 34, 6);
        Fill(cr, Hex(0x1E88E5));
    }
}

// Variant 2 is an oval portrait and ends early. The others share one landscape in an upright or a
// wide frame; its hills are given as shares of the frame's width and height so that they fit both.
void DrawWallFrame(cairo_t* cr, const Element& e, const Ctx&) {
    if (e.variant == 2) {
        Ell(cr, 0, -34, 30, 34);
        Fill(cr, e.colors[0]);
        Ell(cr, 0, -34, 23, 27);
        Fill(cr, Hex(0xF3E5C0));
        Circle(cr, 0, -44, 8);
        Ell(cr, 0, -20, 14, 10);
        Fill(cr, Hex(0x6D4C41));
        return;
    }
    double w = e.variant == 1 ? 60 : 92, h = e.variant == 1 ? 78 : 62;
    cairo_rectangle(cr, -w / 2, -h, w, h);
    Fill(cr, e.colors[0]);
    cairo_rectangle(cr, -w / 2 + 7, -h + 7, w - 14, h - 14);
    FillV(cr, Hex(0x9FD3F0), -h + 7, -7, 0.2);
    Poly(cr, {-w / 2 + 7, -7, -w / 6, -h * 0.55, w / 8, -h * 0.3, w / 4, -h * 0.45, w / 2 - 7, -7});
    Fill(cr, Hex(0x66A84A));
    Circle(cr, w / 4, -h + 18, 6);
    Fill(cr, Hex(0xFFD54F));
}

void DrawClock(cairo_t* cr, const Element& e, const Ctx&) {
    Circle(cr, 0, -30, 28);
    Fill(cr, e.colors[0]);
    Circle(cr, 0, -30, 22);
    Fill(cr, kWhite);
    // The variant sets the longer hand, 1.3 radians further each time, counted clockwise from the
    // top: sine for x and minus cosine for y, as y grows down. The shorter hand always points to
    // the right.
    double a = e.variant * 1.3;
    Seg(cr, 0, -30, std::sin(a) * 14, -30 - std::cos(a) * 14);
    Seg(cr, 0, -30, 10, -30);
    Line(cr, kInk, 3);
}

// One bit each for the books, the vase, the plant and the yellow box, from left to right. The
// anchor is the shelf's lower edge, so everything stands above it.
void DrawShelf(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_rectangle(cr, -72, -10, 144, 10);
    Fill(cr, e.colors[0]);
    if (Part(e, 0))
        for (int b = 0; b < 5; ++b) {
            cairo_rectangle(cr, -64 + b * 11, -46 + (b % 2) * 4, 10, 36 - (b % 2) * 4);
            Fill(cr, kFabric[static_cast<std::size_t>(b + 2)]);
        }
    if (Part(e, 1)) {
        Ell(cr, 6, -26, 12, 16);
        Fill(cr, e.colors[1]);
    }
    if (Part(e, 2)) {
        Poly(cr, {30, -10, 50, -10, 46, -28, 34, -28});
        Fill(cr, Hex(0xC8642A));
        Circle(cr, 40, -40, 12);
        Fill(cr, Hex(0x43A047));
    }
    if (Part(e, 3)) {
        cairo_rectangle(cr, 56, -30, 12, 20);
        Fill(cr, Hex(0xFFD54F));
    }
}

// Three things on the table, one bit each. The cloth is drawn over the legs' upper ends, and the
// pattern belongs to the cloth.
void DrawPartyTable(cairo_t* cr, const Element& e, const Ctx&) {
    for (double x : {-80.0, 74.0}) cairo_rectangle(cr, x, -40, 6, 40);
    Fill(cr, kDarkWood);
    Poly(cr, {-92, -58, 92, -58, 96, -26, -96, -26});
    PatternFill(cr, e.pattern, e.colors[0], e.colors[1], {-96, -58, 96, -26});
    if (Part(e, 0)) {
        cairo_rectangle(cr, -66, -84, 44, 26);
        Fill(cr, Hex(0xF8BBD0));
        cairo_rectangle(cr, -66, -90, 44, 8);
        Fill(cr, kWhite);
        cairo_rectangle(cr, -46, -102, 4, 12);
        Fill(cr, Hex(0xFFD54F));
    }
    if (Part(e, 1)) {
        Ell(cr, 4, -72, 16, 14);
        Fill(cr, e.colors[2]);
        Seg(cr, 18, -76, 30, -84);
        Line(cr, e.colors[2], 4);
    }
    if (Part(e, 2))
        for (int k = 0; k < 2; ++k) {
            RoundRect(cr, 44 + k * 20, -72, 12, 14, 2);
            Fill(cr, kWhite);
        }
}

void DrawChair(cairo_t* cr, const Element& e, const Ctx&) {
    cairo_rectangle(cr, -22, -80, 8, 80);
    cairo_rectangle(cr, 16, -40, 6, 40);
    cairo_rectangle(cr, -22, -40, 44, 8);
    Fill(cr, e.colors[0]);
    cairo_rectangle(cr, -22, -78, 10, 40);
    Fill(cr, Darker(e.colors[0], 0.1));
}

void DrawGnome(cairo_t* cr, const Element& e, const Ctx&) {
    RoundRect(cr, -14, -30, 28, 30, 8);
    Fill(cr, e.colors[1]);
    Poly(cr, {-10, -30, 10, -30, 12, -12, 0, -6, -12, -12});
    Fill(cr, kWhite);
    Circle(cr, 0, -36, 9);
    Fill(cr, Hex(0xF5C6A5));
    Poly(cr, {-12, -40, 12, -40, 8, -58, 14, -62});
    Fill(cr, e.colors[0]);
}

// Two outlines that share the last two steps. Both are closed along y = 0, which gives the rock a
// flat foot.
void DrawRock(cairo_t* cr, const Element& e, const Ctx&) {
    if (e.variant == 1) {
        cairo_move_to(cr, -86, 0);
        cairo_curve_to(cr, -80, -50, -30, -76, 10, -66);
        cairo_curve_to(cr, 50, -60, 86, -30, 86, 0);
    } else {
        cairo_move_to(cr, -70, 0);
        cairo_curve_to(cr, -66, -40, -40, -56, -10, -52);
        cairo_curve_to(cr, 10, -78, 50, -70, 60, -40);
        cairo_curve_to(cr, 74, -30, 76, -10, 72, 0);
    }
    cairo_close_path(cr);
    FillV(cr, e.colors[0], -76, 0, 0.18);
}

// Bit 0 decides between an open chest with coins and a closed one with a rounded lid. The body
// comes after both and covers the lower half of the coins, so they seem to lie inside.
void DrawChest(cairo_t* cr, const Element& e, const Ctx&) {
    if (Part(e, 0)) {
        Poly(cr, {-44, -40, 44, -40, 40, -70, -40, -70});
        Fill(cr, Darker(e.colors[0], 0.15));
        for (int k = 0; k < 4; ++k) Circle(cr, -24 + k * 16, -42, 8);
        Fill(cr, Hex(0xFFD54F));
    } else {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -40, 44, PI, 2 * PI);
        cairo_close_path(cr);
        Fill(cr, Darker(e.colors[0], 0.1));
    }
    cairo_rectangle(cr, -44, -40, 88, 40);
    FillV(cr, e.colors[0], -40, 0, 0.15);
    cairo_rectangle(cr, -6, -46, 12, 16);
    Fill(cr, Hex(0xFFC107));
}

void DrawBubbles(cairo_t* cr, const Element& e, const Ctx&) {
    const double pts[5][3] = {{0, -8, 7}, {6, -24, 5}, {-4, -38, 8}, {4, -54, 5}, {-2, -64, 4}};
    for (auto& p : pts) Circle(cr, p[0], p[1], p[2]);
    // The colour is set by hand here because the bubbles are slightly transparent, which Fill has
    // no argument for in the way it is used in these drawings.
    SetColor(cr, e.colors[0], 0.9);
    cairo_fill(cr);
}

void DrawFridge(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) return;
    RoundRect(cr, -44, -188, 88, 188, 10);
    FillV(cr, e.colors[0], -188, 0, 0.12);
    Seg(cr, -44, -122, 44, -122);
    Line(cr, Darker(e.colors[0], 0.3), 3);
    cairo_rectangle(cr, 28, -170, 6, 36);
    cairo_rectangle(cr, 28, -110, 6, 50);
    Fill(cr, kMetal);
    if (Part(e, 0)) {
        Circle(cr, -18, -150, 8);
        Fill(cr, e.colors[1]);
        cairo_rectangle(cr, -24, -98, 28, 20);
        Fill(cr, kWhite);
    }
}

// Bit 0 means that the oven is on: its door is orange by day and is painted again in a warm light
// in the evening. The glow has the same rectangle as the oven's inner window below.
void DrawStove(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) {
        if (c.evening && Part(e, 0)) {
            RoundRect(cr, -34, -66, 68, 42, 5);
            Fill(cr, Hex(0xFFB74D));
        }
        return;
    }
    RoundRect(cr, -54, -96, 108, 96, 6);
    FillV(cr, e.colors[0], -96, 0, 0.12);
    cairo_rectangle(cr, -58, -108, 116, 12);
    Fill(cr, Darker(e.colors[0], 0.4));
    RoundRect(cr, -38, -70, 76, 50, 6);
    Fill(cr, Hex(0x37474F));
    RoundRect(cr, -34, -66, 68, 42, 5);
    Fill(cr, Part(e, 0) ? Hex(0xFF8A3D) : Hex(0x263238));
    for (int k = 0; k < 4; ++k) Circle(cr, -36 + k * 24, -84, 5);
    Fill(cr, kInk);
    cairo_rectangle(cr, -30, -78, 60, 4);
    Fill(cr, kMetal);
}

// Bit 0 is the lid. It lies over the pot's upper edge, so the open pot needs no drawing of its
// own.
void DrawPot(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) return;
    Poly(cr, {-30, -40, 30, -40, 26, 0, -26, 0});
    FillV(cr, e.colors[0], -40, 0, 0.2);
    cairo_rectangle(cr, -40, -36, 10, 6);
    cairo_rectangle(cr, 30, -36, 10, 6);
    Fill(cr, kInk);
    if (Part(e, 0)) {
        Ell(cr, 0, -42, 32, 6);
        Fill(cr, Darker(e.colors[0], 0.25));
        Circle(cr, 0, -50, 5);
        Fill(cr, kInk);
    }
}

void DrawBlackboard(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) return;
    cairo_rectangle(cr, -150, -160, 300, 160);
    Fill(cr, kWood);
    cairo_rectangle(cr, -140, -150, 280, 140);
    Fill(cr, e.colors[0]);
    // Chalk colour and line width are set once for the three drawings. Each branch adds lines to
    // the path and the one stroke after the branches paints them, so a branch must not fill or
    // stroke by itself.
    SetColor(cr, kWhite, 0.85);
    cairo_set_line_width(cr, 4);
    // what is written on it: a sum, a house, a sun
    if (e.variant == 0) {
        Seg(cr, -110, -110, -70, -110);
        Seg(cr, -90, -130, -90, -90);
        Seg(cr, -40, -115, -10, -115);
        Seg(cr, -40, -105, -10, -105);
        Circle(cr, 30, -110, 16);
    } else if (e.variant == 1) {
        cairo_move_to(cr, -60, -40);
        cairo_line_to(cr, -60, -90);
        cairo_line_to(cr, -20, -120);
        cairo_line_to(cr, 20, -90);
        cairo_line_to(cr, 20, -40);
        cairo_close_path(cr);
    } else {
        Circle(cr, 0, -90, 22);
        for (int k = 0; k < 8; ++k) {
            double a = k * PI / 4;
            Seg(cr, std::cos(a) * 30, -90 + std::sin(a) * 30, std::cos(a) * 42, -90 + std::sin(a) * 42);
        }
    }
    cairo_stroke(cr);
    // The piece of chalk on the lower frame, drawn after the stroke so that it is filled and not
    // outlined.
    if (Part(e, 0)) {
        cairo_rectangle(cr, 80, -20, 30, 10);
        Fill(cr, kWhite);
    }
}

// Three things on the desk, one bit each, standing on the top's upper edge at -64.
void DrawDesk(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) return;
    cairo_rectangle(cr, -64, -56, 8, 56);
    cairo_rectangle(cr, 56, -56, 8, 56);
    Fill(cr, Hex(0x607D8B));
    RoundRect(cr, -72, -64, 144, 12, 3);
    FillV(cr, e.colors[0], -64, -52, 0.15);
    if (Part(e, 0)) {
        Poly(cr, {-50, -64, -10, -64, -14, -72, -46, -72});
        Fill(cr, kWhite);
    }
    if (Part(e, 1)) {
        cairo_rectangle(cr, 14, -86, 30, 22);
        Fill(cr, e.colors[1]);
    }
    if (Part(e, 2)) {
        Circle(cr, 56, -74, 10);
        Fill(cr, Hex(0xE53935));
    }
}

// The arc from 0.6 to 1.4 PI is the holder behind the ball on the left side. Its radius of 36
// leaves a gap of 6 units to the ball, and the box's 37 units to the side are taken from it.
void DrawGlobe(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) return;
    Poly(cr, {-18, 0, 18, 0, 8, -14, -8, -14});
    Fill(cr, kDarkWood);
    cairo_rectangle(cr, -3, -24, 6, 12);
    Fill(cr, kDarkWood);
    Circle(cr, 0, -54, 30);
    Fill(cr, e.colors[0]);
    Ell(cr, -8, -62, 12, 9);
    Ell(cr, 12, -44, 10, 7);
    Fill(cr, Hex(0x7CB342));
    cairo_arc(cr, 0, -54, 36, PI * 0.6, PI * 1.4);
    Line(cr, kMetal, 4);
}

// The basin is an ellipse on a rectangle, and the water is a smaller ellipse 2 units higher, which
// leaves the stone rim visible. Bit 0 is the water that falls from the bowl.
void DrawFountain(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) return;
    Ell(cr, 0, -18, 96, 20);
    cairo_rectangle(cr, -96, -18, 192, 18);
    Fill(cr, e.colors[0]);
    Ell(cr, 0, -20, 84, 13);
    Fill(cr, Hex(0x64B5F6));
    cairo_rectangle(cr, -8, -90, 16, 70);
    Fill(cr, Darker(e.colors[0], 0.1));
    Ell(cr, 0, -90, 36, 8);
    Fill(cr, e.colors[0]);
    if (Part(e, 0)) {
        SetColor(cr, Hex(0xBBDEFB));
        cairo_set_line_width(cr, 5);
        cairo_move_to(cr, 0, -96);
        cairo_curve_to(cr, -10, -140, -40, -130, -52, -30);
        cairo_move_to(cr, 0, -96);
        cairo_curve_to(cr, 10, -140, 40, -130, 52, -30);
        cairo_stroke(cr);
    }
}

// Bit 0 is the rope: a loose end that hangs to the ground and the turn around the post, which is
// painted over the place where the end begins.
void DrawBollard(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) return;
    RoundRect(cr, -18, -44, 36, 44, 6);
    FillV(cr, e.colors[0], -44, 0, 0.2);
    Ell(cr, 0, -44, 24, 8);
    Fill(cr, Darker(e.colors[0], 0.2));
    if (Part(e, 0)) {
        cairo_set_line_width(cr, 5);
        SetColor(cr, Hex(0xD7B48A));
        cairo_move_to(cr, -18, -28);
        cairo_curve_to(cr, -26, -16, -24, -6, -30, 0);
        cairo_stroke(cr);
        cairo_rectangle(cr, -19, -32, 38, 7);
        Fill(cr, Hex(0xD7B48A));
    }
}

void DrawBuoy(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) return;
    Poly(cr, {-26, 0, 26, 0, 14, -54, -14, -54});
    PatternFill(cr, STRIPES_H, e.colors[0], kWhite, {-26, -54, 26, 0});
    cairo_rectangle(cr, -3, -74, 6, 20);
    Fill(cr, kInk);
    Circle(cr, 0, -76, 7);
    Fill(cr, e.colors[0]);
}

// Variant 1 is 40 units taller, variant 2 has a pointed roof on top of the battlements. Bit 0 is
// the gate. The narrow window has the same place in both passes and does not depend on the height.
void DrawTower(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) {
        if (!c.evening) return;
        RoundRect(cr, -12, -200, 24, 36, 10);
        Fill(cr, kLit);
        return;
    }
    double top = e.variant == 1 ? -300 : -260;
    cairo_rectangle(cr, -62, top + 30, 124, -top - 30);
    for (int k = 0; k < 5; ++k) cairo_rectangle(cr, -66 + k * 28, top + 6, 20, 28);
    cairo_rectangle(cr, -66, top + 24, 132, 12);
    FillV(cr, e.colors[0], top, 0, 0.12);
    SetColor(cr, Darker(e.colors[0], 0.18));
    // Rows of stones, 36 apart. The remainder by 72 moves every second row: on the low tower the
    // first rows start at -204 and -168 and get 60 / 3 = 20 and 24 / 3 = 8 units. The height is
    // negated first because fmod keeps the sign of its first argument.
    for (double y = top + 56; y < -10; y += 36)
        for (double x = -56 + std::fmod(-y, 72) / 3; x < 50; x += 44) cairo_rectangle(cr, x, y, 22, 4);
    cairo_fill(cr);
    RoundRect(cr, -12, -200, 24, 36, 10);
    Fill(cr, Hex(0x37474F));
    if (Part(e, 0)) {
        cairo_arc(cr, 0, -40, 26, PI, 2 * PI);
        cairo_rectangle(cr, -26, -40, 52, 40);
        Fill(cr, kDarkWood);
    }
    if (e.variant == 2) {
        Poly(cr, {-70, top + 6, 70, top + 6, 0, top - 40});
        Fill(cr, e.colors[1]);
    }
}

// Upper and lower edge follow the same wave, 46 units apart, which makes the cloth look as if it
// moved in the wind. The pattern's box is larger than the straight flag because the curves rise
// and fall.
void DrawFlag(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) return;
    cairo_rectangle(cr, -3, -160, 6, 160);
    Fill(cr, kDarkWood);
    Circle(cr, 0, -162, 6);
    Fill(cr, Hex(0xFFCA28));
    cairo_move_to(cr, 3, -154);
    cairo_curve_to(cr, 30, -164, 50, -140, 78, -150);
    cairo_line_to(cr, 78, -104);
    cairo_curve_to(cr, 50, -94, 30, -118, 3, -108);
    cairo_close_path(cr);
    PatternFill(cr, e.pattern, e.colors[0], e.colors[1], {3, -164, 78, -94});
}

// The anchor is the perch, so the tail hangs below it down to y = 40 and the box has to reach
// below zero. The tail is drawn before the body and the wing last.
void DrawParrot(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) return;
    cairo_rectangle(cr, -30, -4, 60, 6);
    Fill(cr, kDarkWood);
    Poly(cr, {-4, -30, 6, -30, 14, 34, 0, 40});
    Fill(cr, e.colors[1]);
    Ell(cr, 0, -34, 16, 26);
    Fill(cr, e.colors[0]);
    Circle(cr, 2, -62, 13);
    Fill(cr, e.colors[0]);
    Poly(cr, {12, -66, 24, -60, 12, -52});
    Fill(cr, Hex(0xFFCA28));
    Circle(cr, 5, -65, 3);
    Fill(cr, kInk);
    Ell(cr, -6, -32, 8, 18);
    Fill(cr, e.colors[2]);
}

// Seven leaves around straight up, 0.32 radians apart, the middle one 90 long and the outer ones
// 60. As with the plant, the turned leaves are collected in one path and shaded together.
void DrawFern(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) return;
    for (int k = -3; k <= 3; ++k) {
        double a = -PI / 2 + k * 0.32;
        double len = 90 - std::abs(k) * 10;
        cairo_save(cr);
        cairo_rotate(cr, a + PI / 2);
        Ell(cr, 0, -len / 2, 12, len / 2);
        cairo_restore(cr);
    }
    FillV(cr, e.colors[0], -96, 0, 0.25);
}

// Two carriages of 232 units with a gap of 8 between them, drawn with the same code. In the
// evening the loop fills just the windows, at the positions used by day.
void DrawTrain(cairo_t* cr, const Element& e, const Ctx& c) {
    for (int car = 0; car < 2; ++car) {
        double x0 = -236 + car * 240;
        if (c.lights) {
            for (int k = 0; k < 3; ++k) {
                cairo_rectangle(cr, x0 + 24 + k * 66, -124, 44, 34);
                Fill(cr, kLit);
            }
            continue;
        }
        RoundRect(cr, x0, -150, 232, 130, 16);
        // The first carriage has the first colour. The second one takes the second colour while
        // bit 0 is set and matches the first one when it is cleared.
        FillV(cr, car == 0 || !Part(e, 0) ? e.colors[0] : e.colors[1], -150, -20, 0.15);
        cairo_rectangle(cr, x0, -64, 232, 12);
        Fill(cr, e.colors[1]);
        for (int k = 0; k < 3; ++k) {
            cairo_rectangle(cr, x0 + 24 + k * 66, -124, 44, 34);
            FillV(cr, kGlass, -124, -90, 0.25);
        }
        for (double wx : {x0 + 40, x0 + 192}) Wheel(cr, wx, -16, 16, kMetal);
    }
}

// Bit 0 is the pair of wheels. The handle is drawn first, so that the case covers its lower ends.
void DrawSuitcase(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) return;
    cairo_arc(cr, 0, -50, 10, PI, 2 * PI);
    Line(cr, kInk, 4);
    RoundRect(cr, -30, -52, 60, 48, 6);
    FillV(cr, e.colors[0], -52, -4, 0.18);
    cairo_rectangle(cr, -20, -52, 6, 48);
    cairo_rectangle(cr, 14, -52, 6, 48);
    Fill(cr, Darker(e.colors[0], 0.3));
    if (Part(e, 0)) {
        Circle(cr, -20, -2, 4);
        Circle(cr, 20, -2, 4);
        Fill(cr, kInk);
    }
}

// The evening light is a triangle smaller than the entrance, 16 against 26 units to the side, so
// that a dark border stays around it. Bit 0 is the pennant on top.
void DrawTent(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) {
        if (!c.evening) return;
        Poly(cr, {-16, 0, 16, 0, 0, -60});
        Fill(cr, kLit);
        return;
    }
    Poly(cr, {-110, 0, 110, 0, 0, -140});
    PatternFill(cr, e.pattern, e.colors[0], e.colors[1], {-110, -140, 110, 0});
    Poly(cr, {-26, 0, 26, 0, 0, -72});
    Fill(cr, Darker(e.colors[0], 0.45));
    if (Part(e, 0)) {
        Poly(cr, {0, -140, 0, -176, 30, -166, 0, -156});
        Fill(cr, e.colors[1]);
    }
    Seg(cr, -110, 0, -126, 4);
    Seg(cr, 110, 0, 126, 4);
    Line(cr, kInk, 2);
}

void DrawCampfire(cairo_t* cr, const Element& e, const Ctx& c) {
    if (c.lights) {
        if (!c.evening) return;
        Poly(cr, {-20, -12, 20, -12, 0, -70});
        Fill(cr, Hex(0xFFE082));
        return;
    }
    // Each of the three logs is turned about a point 8 units above the ground, by -0.5, 0 and 0.5
    // radians. The points are stored already turned, so the single fill after the loop paints all
    // three.
    for (int k = 0; k < 3; ++k) {
        cairo_save(cr);
        cairo_translate(cr, 0, -8);
        cairo_rotate(cr, (k - 1) * 0.5);
        RoundRect(cr, -40, -6, 80, 12, 6);
        cairo_restore(cr);
    }
    Fill(cr, kWood);
    if (Part(e, 0)) {
        cairo_move_to(cr, -28, -12);
        cairo_curve_to(cr, -30, -50, -8, -56, 0, -84);
        cairo_curve_to(cr, 10, -56, 32, -50, 28, -12);
        cairo_close_path(cr);
        Fill(cr, e.colors[0]);
        Poly(cr, {-14, -12, 14, -12, 0, -52});
        Fill(cr, Hex(0xFFE082));
    }
    // The stones come last and lie in front of the logs and the flame.
    for (int k = 0; k < 5; ++k) Circle(cr, -44 + k * 22, -2, 8);
    Fill(cr, Hex(0x9E9E9E));
}

struct KindEntry {
    // What is fixed for all objects of a kind and the function that paints one. Keeping the two
    // together means that a kind cannot have a box without a drawing.
    KindDef def;
    DrawFn draw;
};

// name, box {x0, y0, x1, y1}, colour slots, parts, variants, pattern, mirror, removable, movable, shadow
const std::vector<KindEntry>& Table() {
    // The rows must stand in the order of the Kind values, because Def and DrawElement use the
    // value as an index. The box has to hold what the drawing paints, or the clip in DrawElement
    // cuts it off; outline and shadow are added by ElementBounds. The parts number is a count of
    // bits and the variants number is the limit of the random choice, so a kind whose special
    // variant is set by Dress can have 1 here. The table is built at the first call.
    static const std::vector<KindEntry> table = {
        {{"cloud", {-82, -66, 82, 10}, 0, 0, 1, false, false, true, true, false}, DrawCloud},
        {{"sun", {-62, -62, 62, 62}, 0, 0, 2, false, false, false, true, false}, DrawSun},
        {{"moon", {-46, -46, 46, 46}, 0, 0, 1, false, true, false, true, false}, DrawMoon},
        {{"gull", {-26, -14, 26, 6}, 0, 0, 1, false, false, true, true, false}, DrawGull},
        {{"balloon", {-24, -32, 24, 70}, 1, 0, 1, false, false, true, true, false}, DrawBalloon},
        {{"kite", {-34, -46, 34, 78}, 1, 0, 1, true, false, true, true, false}, DrawKite},
        {{"bunting", {-130, -4, 130, 62}, 2, 0, 1, true, false, false, false, false}, DrawBunting},
        {{"town house", {-98, -320, 98, 0}, 3, 8, 3, false, false, false, false, false}, DrawTownHouse},
        {{"shop", {-112, -246, 112, 0}, 3, 4, 1, true, false, false, false, false}, DrawShop},
        {{"cottage", {-112, -200, 112, 0}, 3, 4, 1, false, false, false, false, false}, DrawCottage},
        {{"barn", {-124, -232, 124, 0}, 2, 2, 1, false, false, false, false, false}, DrawBarn},
        {{"silo", {-34, -224, 34, 0}, 2, 0, 1, true, false, false, false, false}, DrawSilo},
        {{"windmill", {-92, -264, 92, 0}, 2, 0, 3, false, false, false, false, false}, DrawWindmill},
        {{"lighthouse", {-36, -246, 36, 0}, 2, 0, 1, true, false, false, false, false}, DrawLighthouse},
        {{"market stall", {-136, -230, 136, 0}, 3, 3, 1, true, false, false, false, true}, DrawStall},
        {{"shipwreck", {-212, -200, 202, 0}, 1, 4, 1, false, true, false, false, false}, DrawWreck},
        {{"hedge", {-148, -126, 148, 0}, 1, 5, 1, false, false, false, false, true}, DrawHedge},
        {{"window", {-100, -192, 100, 0}, 2, 1, 1, true, false, false, false, false}, DrawWallWindow},
        {{"bookcase", {-74, -264, 74, 0}, 2, 5, 1, false, false, false, false, true}, DrawBookcase},
        {{"tree", {-74, -196, 74, 0}, 2, 1, 1, false, false, true, true, true}, DrawRoundTree},
        {{"fir tree", {-60, -218, 60, 0}, 1, 1, 1, false, false, true, true, true}, DrawPineTree},
        {{"palm tree", {-50, -270, 122, 0}, 1, 1, 1, false, true, true, true, true}, DrawPalmTree},
        {{"bush", {-62, -76, 62, 0}, 2, 1, 1, false, false, true, true, true}, DrawBush},
        {{"flower pot", {-24, -60, 24, 0}, 2, 0, 1, false, false, true, true, true}, DrawFlowerPot},
        {{"flower bed", {-74, -64, 74, 0}, 2, 5, 1, false, false, true, true, false}, DrawFlowerBed},
        {{"seaweed", {-32, -142, 32, 0}, 1, 0, 1, false, false, true, true, false}, DrawSeaweed},
        {{"coral", {-50, -92, 50, 0}, 1, 0, 3, false, false, true, true, false}, DrawCoral},
        {{"pumpkin", {-28, -44, 28, 0}, 1, 0, 1, false, false, true, true, true}, DrawPumpkin},
        {{"street lamp", {-18, -194, 18, 0}, 1, 0, 1, false, false, true, true, true}, DrawLampPost},
        {{"bench", {-62, -50, 62, 0}, 2, 0, 1, false, false, true, true, true}, DrawBench},
        {{"hydrant", {-16, -48, 16, 0}, 1, 0, 1, false, false, true, true, true}, DrawHydrant},
        {{"bin", {-20, -52, 20, 0}, 1, 1, 1, false, false, true, true, true}, DrawBin},
        {{"mailbox", {-16, -78, 26, 0}, 1, 1, 1, false, true, true, true, true}, DrawMailbox},
        {{"fence", {-110, -56, 110, 0}, 1, 7, 1, false, false, true, true, true}, DrawFence},
        {{"car", {-88, -92, 88, 0}, 2, 0, 3, false, true, true, true, true}, DrawCar},
        {{"bus", {-148, -120, 148, 0}, 2, 0, 1, false, true, true, true, true}, DrawBus},
        {{"tractor", {-82, -102, 78, 0}, 2, 0, 1, false, true, true, true, true}, DrawTractor},
        {{"bicycle", {-52, -60, 52, 0}, 1, 0, 1, false, true, true, true, true}, DrawBicycle},
        {{"sled", {-48, -32, 50, 0}, 1, 0, 1, false, true, true, true, true}, DrawSled},
        {{"snowman", {-46, -146, 46, 0}, 3, 4, 1, true, false, true, true, true}, DrawSnowman},
        {{"gift", {-28, -56, 28, 0}, 3, 0, 1, true, false, true, true, true}, DrawGift},
        {{"birdhouse", {-24, -120, 24, 0}, 2, 0, 1, false, false, true, true, true}, DrawBirdhouse},
        {{"crate", {-36, -46, 36, 0}, 2, 0, 3, false, false, true, true, true}, DrawCrate},
        {{"barrel", {-28, -62, 28, 0}, 1, 0, 1, false, false, true, true, true}, DrawBarrel},
        {{"basket", {-32, -48, 32, 0}, 2, 0, 1, false, false, true, true, true}, DrawBasket},
        {{"cart", {-80, -90, 84, 0}, 2, 0, 1, false, true, true, true, true}, DrawCart},
        {{"hay bale", {-46, -58, 46, 0}, 1, 0, 2, false, false, true, true, true}, DrawHayBale},
        {{"scarecrow", {-50, -150, 50, 0}, 3, 0, 1, true, false, true, true, true}, DrawScarecrow},
        {{"cat", {-52, -62, 44, 0}, 1, 0, 1, true, true, true, true, true}, DrawCat},
        {{"dog", {-44, -78, 50, 0}, 1, 0, 1, true, true, true, true, true}, DrawDog},
        {{"fox", {-66, -66, 50, 0}, 1, 0, 1, false, true, true, true, true}, DrawFox},
        {{"rabbit", {-20, -62, 26, 0}, 1, 0, 1, false, true, true, true, true}, DrawRabbit},
        {{"cow", {-76, -104, 78, 0}, 1, 0, 1, true, true, true, true, true}, DrawCow},
        {{"sheep", {-40, -56, 44, 0}, 1, 0, 1, false, true, true, true, true}, DrawSheep},
        {{"pig", {-44, -56, 54, 0}, 1, 0, 1, true, true, true, true, true}, DrawPig},
        {{"chicken", {-30, -60, 30, 0}, 2, 0, 1, false, true, true, true, true}, DrawChicken},
        {{"duck", {-26, -36, 28, 0}, 2, 0, 1, false, true, true, true, true}, DrawDuck},
        {{"pigeon", {-22, -32, 24, 0}, 2, 0, 1, false, true, true, true, true}, DrawPigeon},
        {{"fish", {-52, -34, 40, 20}, 2, 0, 3, true, true, true, true, false}, DrawFish},
        {{"jellyfish", {-30, -26, 30, 64}, 1, 0, 1, false, false, true, true, false}, DrawJellyfish},
        {{"turtle", {-46, -34, 66, 30}, 2, 0, 1, true, true, true, true, false}, DrawTurtle},
        {{"crab", {-36, -32, 36, 0}, 1, 0, 1, false, false, true, true, true}, DrawCrab},
        {{"starfish", {-24, -24, 24, 0}, 1, 0, 1, false, false, true, true, false}, DrawStarfish},
        {{"shell", {-22, -26, 22, 0}, 2, 0, 1, true, false, true, true, true}, DrawShell},
        {{"sailboat", {-74, -138, 74, 10}, 2, 0, 1, true, true, true, true, false}, DrawSailboat},
        {{"beach umbrella", {-84, -184, 84, 0}, 2, 0, 1, true, false, true, true, true}, DrawUmbrella},
        {{"towel", {-76, -22, 76, 0}, 2, 0, 1, true, false, true, true, false}, DrawTowel},
        {{"deckchair", {-40, -72, 40, 0}, 2, 0, 1, true, true, true, true, true}, DrawDeckchair},
        {{"sandcastle", {-54, -110, 54, 0}, 2, 3, 2, false, false, true, true, true}, DrawSandcastle},
        {{"bucket", {-20, -52, 20, 0}, 1, 0, 1, false, false, true, true, true}, DrawBucket},
        {{"ball", {-20, -38, 20, 0}, 2, 0, 1, true, false, true, true, true}, DrawBall},
        {{"surfboard", {-17, -130, 17, 0}, 2, 0, 1, true, false, true, true, true}, DrawSurfboard},
        {{"sofa", {-142, -112, 142, 0}, 2, 3, 1, true, false, false, false, true}, DrawSofa},
        {{"armchair", {-64, -102, 64, 0}, 1, 0, 1, false, false, true, true, true}, DrawArmchair},
        {{"floor lamp", {-28, -226, 28, 0}, 1, 0, 1, false, false, true, true, true}, DrawFloorLamp},
        {{"plant", {-58, -150, 58, 0}, 2, 0, 3, false, false, true, true, true}, DrawPlant},
        {{"cabinet", {-82, -126, 82, 0}, 2, 2, 1, false, false, false, false, true}, DrawCabinet},
        {{"rug", {-222, -14, 222, 30}, 2, 0, 1, true, false, false, false, false}, DrawRug},
        {{"coffee table", {-84, -66, 84, 0}, 2, 3, 1, false, false, true, true, true}, DrawCoffeeTable},
        {{"picture", {-48, -80, 48, 0}, 1, 0, 3, false, false, true, true, false}, DrawWallFrame},
        {{"clock", {-30, -60, 30, 0}, 1, 0, 4, false, false, true, true, false}, DrawClock},
        {{"shelf", {-74, -54, 74, 0}, 2, 4, 1, false, false, false, false, false}, DrawShelf},
        {{"party table", {-98, -104, 98, 0}, 3, 3, 1, true, false, false, false, true}, DrawPartyTable},
        {{"chair", {-24, -82, 24, 0}, 1, 0, 1, false, true, true, true, true}, DrawChair},
        {{"garden gnome", {-16, -64, 16, 0}, 2, 0, 1, false, true, true, true, true}, DrawGnome},
        {{"rock", {-88, -80, 88, 0}, 1, 0, 2, false, false, true, true, false}, DrawRock},
        {{"treasure chest", {-46, -86, 46, 0}, 1, 1, 1, false, false, true, true, true}, DrawChest},
        {{"bubbles", {-14, -74, 14, 0}, 0, 0, 1, false, false, true, true, false}, DrawBubbles},
        {{"fridge", {-46, -190, 46, 0}, 1, 1, 1, false, true, false, false, true}, DrawFridge},
        {{"stove", {-58, -108, 58, 0}, 1, 1, 1, false, false, false, false, true}, DrawStove},
        {{"saucepan", {-40, -56, 40, 0}, 1, 1, 1, false, false, true, true, true}, DrawPot},
        {{"blackboard", {-150, -160, 150, 0}, 1, 1, 3, false, false, false, false, false}, DrawBlackboard},
        {{"desk", {-72, -86, 72, 0}, 2, 3, 1, false, false, true, true, true}, DrawDesk},
        {{"globe", {-37, -90, 37, 0}, 1, 0, 1, false, true, true, true, true}, DrawGlobe},
        {{"fountain", {-96, -140, 96, 0}, 1, 1, 1, false, false, false, false, true}, DrawFountain},
        {{"bollard", {-32, -52, 24, 0}, 1, 1, 1, false, true, true, true, true}, DrawBollard},
        {{"buoy", {-26, -83, 26, 0}, 1, 0, 1, false, false, true, true, false}, DrawBuoy},
        {{"tower", {-70, -340, 70, 0}, 2, 1, 3, false, false, false, false, false}, DrawTower},
        {{"flag", {-6, -168, 78, 0}, 2, 0, 1, true, true, true, true, false}, DrawFlag},
        {{"parrot", {-30, -76, 26, 40}, 3, 0, 1, false, true, true, true, false}, DrawParrot},
        {{"fern", {-62, -98, 62, 0}, 1, 0, 1, false, false, true, true, true}, DrawFern},
        {{"train", {-236, -150, 236, 0}, 2, 1, 1, false, false, false, false, true}, DrawTrain},
        {{"suitcase", {-30, -60, 30, 0}, 1, 1, 1, false, false, true, true, true}, DrawSuitcase},
        {{"tent", {-126, -176, 126, 4}, 2, 1, 1, true, false, true, true, true}, DrawTent},
        {{"campfire", {-52, -86, 52, 6}, 1, 1, 1, false, false, true, true, false}, DrawCampfire},
    };
    return table;
}

// --- the backdrop and the ground --------------------------------------------------------------

void Gradient(cairo_t* cr, double y0, double y1, RGB top, RGB bottom, double x0, double x1) {
    // Note the order of the arguments: the two heights come first and the two sides last. The same
    // heights serve the rectangle and the colour run, so the full range from top to bottom colour
    // is visible in it.
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    FillGradient(cr, y0, y1, top, bottom);
}

// The sky by time of day (day, evening, morning) and tint: top and bottom colours.
const std::uint32_t kSkies[BACKDROP_TIMES][BACKDROP_WALLS][2] = {
    {{0x5AAEEA, 0xCDEBFA}, {0x4A9BE0, 0xE6F4FF}, {0x7FB8E0, 0xE8EEF2}, {0x3D8FD8, 0xB8E4F8}},
    {{0x27306B, 0xF08A5D}, {0x2B2A5E, 0xE8795A}, {0x1F3A6B, 0xF2A65E}, {0x3A2F6B, 0xEE8C7A}},
    {{0x8EC5F0, 0xFFD9B0}, {0x9CC8EE, 0xFFE2C0}, {0x7FB4E8, 0xFFCFA8}, {0xA7CFF0, 0xFFE8C8}}};

// Wall colours of the rooms, by theme and tint.
RGB RoomWall(const Scene& s) {
    // The rows are living room, kitchen and classroom, the columns the four wall tints. Any theme
    // that is not kitchen or classroom reads the first row.
    static const std::uint32_t walls[3][BACKDROP_WALLS] = {{0xF3DFC1, 0xD9E8D2, 0xF6D5C8, 0xDCE3F0},
                                                           {0xFFF3D6, 0xD6EEF2, 0xF2E0B8, 0xE8DCEF},
                                                           {0xF1E7C9, 0xCFE3D4, 0xE6D8C3, 0xD9E4EE}};
    int t = s.theme == Theme::Kitchen ? 1 : s.theme == Theme::Classroom ? 2 : 0;
    RGB wall = Hex(walls[t][s.backdrop.wall]);
    // The tint of the hour is mixed into the wall itself, 30 percent brown in the evening and 15
    // percent orange in the morning. The backdrop does not pass through the dimming that
    // DrawGround applies to its colours.
    if (s.evening) wall = Mix(wall, Hex(0x6B4E3A), 0.3);
    if (s.backdrop.time == 2) wall = Mix(wall, Hex(0xFFD7A8), 0.15);
    return wall;
}

// Decides in DrawBackdrop between a wall and the open sky. A new room theme has to be listed here
// and in RoomWall's choice of a row.
bool Indoors(Theme t) {
    return t == Theme::LivingRoom || t == Theme::Kitchen || t == Theme::Classroom;
}

// The layer that RenderBackdrop shows by itself. Three cases: a wall with paper for rooms, a
// column of water under the sea, and a sky for the rest, each chosen by the scene's backdrop
// numbers.
void DrawBackdrop(cairo_t* cr, const Scene& s) {
    double w = s.width, h = s.height;
    const Backdrop& b = s.backdrop;
    if (Indoors(s.theme)) {
        RGB wall = RoomWall(s);
        Gradient(cr, 0, h, wall, Darker(wall, 0.1), 0, w);
        // the wallpaper: wide stripes, dots, pairs of thin stripes or plain
        SetColor(cr, Darker(wall, 0.06));
        // The paper depends on the same number as the tint. For the dots, rows 40 apart are moved
        // in turn: y = 20 starts at x = 20 and y = 60 at x = 40, half a spacing further. Number 3
        // adds nothing to the path, so the fill below paints nothing and the wall stays plain.
        if (b.wall == 0)
            for (double x = 0; x < w; x += 44) cairo_rectangle(cr, x, 0, 18, h);
        else if (b.wall == 1)
            for (double y = 20; y < h; y += 40)
                for (double x = std::fmod(y, 80) / 2 + 10; x < w; x += 40) Circle(cr, x, y, 5);
        else if (b.wall == 2)
            for (double x = 0; x < w; x += 60) {
                cairo_rectangle(cr, x, 0, 4, h);
                cairo_rectangle(cr, x + 10, 0, 4, h);
            }
        cairo_fill(cr);
        return;
    }
    if (s.theme == Theme::UnderSea) {
        static const std::uint32_t water[BACKDROP_WALLS][2] = {
            {0x4FC3E8, 0x0B4F86}, {0x5ED3D0, 0x0E5A78}, {0x44A8E0, 0x13397A}, {0x6CCFE0, 0x1A6A8A}};
        RGB top = Hex(water[b.wall][0]), bottom = Hex(water[b.wall][1]);
        // GenerateScene does not set the evening flag under the sea, so the hour is shown here by
        // the water: darker in the evening, a touch of green in the morning.
        if (b.time == 1) top = Darker(top, 0.25), bottom = Darker(bottom, 0.2);
        if (b.time == 2) top = Mix(top, Hex(0x9FE8C8), 0.25);
        Gradient(cr, 0, h, top, bottom, 0, w);
        return;
    }
    // First the hour, then the tint: the table holds one pair of colours for each of the
    // combinations. An evening sky is dark blue above and orange below.
    const auto& sky = kSkies[b.time][b.wall];
    Gradient(cr, 0, h * 0.5, Hex(sky[0]), Hex(sky[1]), 0, w);
}

// One layer of hills as a curve through 41 points. Two sine waves are multiplied, so the hills
// differ in height, and the curve can go up to amp above or below y. The shape is closed at 2000,
// far below, so a layer covers all that was painted under its edge and layers have to be drawn
// from far to near.
void Hills(cairo_t* cr, double w, double y, double amp, double phase, RGB c) {
    cairo_move_to(cr, 0, y);
    for (int i = 0; i <= 40; ++i) {
        double x = w * i / 40.0;
        cairo_line_to(cr, x,
                      y - amp * (0.6 + 0.4 * std::sin(x / w * 7 + phase)) * std::sin(x / w * 3 + phase));
    }
    cairo_line_to(cr, w, 2000);
    cairo_line_to(cr, 0, 2000);
    cairo_close_path(cr);
    SetColor(cr, c);
    cairo_fill(cr);
}

// The ground bands of a layout (roads, sand, water, floors), drawn over the backdrop.
struct Ground {
    double horizon = 0.5;  // fraction of the height where the ground begins
    double a = 0, b = 0, c = 0;
};

// A room's floor from y down: light planks, dark planks, tiles or a carpet.
void RoomFloor(cairo_t* cr, const Scene& s, double y, const std::function<RGB(RGB)>& dim) {
    // The floor number chooses the material, the theme just the colours. All colours go through
    // dim, which DrawGround hands over, so the floor follows the hour in the same way as the rest
    // of the ground.
    double w = s.width, h = s.height;
    switch (s.backdrop.floor) {
        case 0:
        case 1: {
            RGB wood = s.backdrop.floor == 0 ? Hex(0xC68A55) : Hex(0x8D5A35);
            Gradient(cr, y, h, dim(wood), dim(Darker(wood, 0.15)), 0, w);
            SetColor(cr, dim(Darker(wood, 0.22)));
            // Thin dark lines every 34 pixels mark the joints between the planks. They run across
            // the whole width, so no end of a plank is visible.
            for (double yy = y + 24; yy < h; yy += 34) cairo_rectangle(cr, 0, yy, w, 2);
            cairo_fill(cr);
            break;
        }
        case 2: {
            RGB a = s.theme == Theme::Kitchen ? Hex(0xECEFF1) : Hex(0xE0D6C2);
            RGB b = s.theme == Theme::Kitchen ? Hex(0x78909C) : Hex(0xA1887F);
            Gradient(cr, y, h, dim(a), dim(Darker(a, 0.08)), 0, w);
            SetColor(cr, dim(b));
            // Tiles of 50 by 40, flatter than wide to suggest the view from above. The second
            // colour is painted where row plus column is even, on top of the gradient in the first
            // colour.
            for (int j = 0; y + j * 40 < h; ++j)
                for (int i = 0; i * 50 < w; ++i)
                    if ((i + j) % 2 == 0) cairo_rectangle(cr, i * 50, y + j * 40, 50, 40);
            cairo_fill(cr);
            break;
        }
        default: {
            RGB carpet = s.theme == Theme::Classroom ? Hex(0x7E9CB8) : Hex(0xA35D6A);
            Gradient(cr, y, h, dim(carpet), dim(Darker(carpet, 0.12)), 0, w);
            SetColor(cr, dim(Lighter(carpet, 0.12)));
            // The rows are 30 apart and start at the remainder by 60, so one row is moved by half
            // a spacing against the next.
            for (double yy = y + 18; yy < h; yy += 30)
                for (double x = std::fmod(yy, 60); x < w; x += 60) Circle(cr, x, yy, 3);
            cairo_fill(cr);
            break;
        }
    }
    // The skirting board. It comes after the floor and covers its upper edge, whichever material
    // was chosen.
    cairo_rectangle(cr, 0, y, w, 10);
    SetColor(cr, dim(Hex(0xF5EEE0)));
    cairo_fill(cr);
}

// Far and near grass by season (summer, autumn, spring); the jungle's own greens.
std::pair<RGB, RGB> Grass(const Scene& s) {
    // Indexed by season. The jungle has its own table because it stays dark green in each season,
    // where a meadow turns yellow in autumn.
    static const std::uint32_t meadow[BACKDROP_SEASONS][2] = {
        {0x9CCC65, 0x7CB342}, {0xC9B458, 0xA8A046}, {0xB5DE7E, 0x8FCB4F}};
    static const std::uint32_t jungle[BACKDROP_SEASONS][2] = {
        {0x2E7D32, 0x388E3C}, {0x557B2A, 0x6B8E23}, {0x1B5E20, 0x2E7D32}};
    const auto& c = s.theme == Theme::Jungle ? jungle[s.backdrop.season] : meadow[s.backdrop.season];
    return {Hex(c[0]), Hex(c[1])};
}

void DrawGround(cairo_t* cr, const Scene& s, double horizon) {
    // Paints what lies below the horizon, and for rooms the lower part of the wall too, over the
    // backdrop and under the elements. The heights used here are repeated in the builders, which
    // place things on these bands, so a band and its rows have to be moved together.
    double w = s.width, h = s.height, y = horizon * h;
    // Ground colours pass through this to follow the hour: 35 percent dark blue in the evening, 12
    // percent warm light in the morning, unchanged by day. Elements are not touched by it;
    // DrawElement tints them itself.
    std::function<RGB(RGB)> dim = [&](RGB c) {
        if (s.evening) return Mix(c, Hex(0x1A2040), 0.35);
        if (s.backdrop.time == 2) return Mix(c, Hex(0xFFE0B0), 0.12);
        return c;
    };
    // Shifts the hills by the ground variant, so that pictures of one theme do not all show the
    // same skyline.
    const double phase = s.backdrop.floor * 1.7;
    switch (s.theme) {
        case Theme::Street: {
            // Three bands: the pavement in front of the houses, the road from 26 pixels below the
            // horizon to 0.84 of the height, and the near pavement with its kerb.
            Gradient(cr, y - 8, y + 26, dim(Hex(0xC9C2B8)), dim(Hex(0xB5ADA3)), 0, w);
            Gradient(cr, y + 26, h * 0.84, dim(Hex(0x62666E)), dim(Hex(0x4C5058)), 0, w);
            SetColor(cr, dim(Hex(0xF5F0E0)));
            // The middle line lies halfway between the road's edges and so follows the horizon,
            // which depends on the layout. Dashes and gaps are 60 pixels each.
            double mid = (y + 26 + h * 0.84) / 2;
            for (double x = 20; x < w; x += 120) cairo_rectangle(cr, x, mid - 3, 60, 6);
            cairo_fill(cr);
            Gradient(cr, h * 0.84, h, dim(Hex(0xD4CCC0)), dim(Hex(0xBDB3A6)), 0, w);
            SetColor(cr, dim(Hex(0xA39A8E)));
            cairo_rectangle(cr, 0, h * 0.84, w, 5);
            cairo_fill(cr);
            break;
        }
        case Theme::LivingRoom: {
            // The panelling takes the lower 0.24 of the height above the floor. BuildLivingRoom
            // subtracts the same share from the floor to find where pictures and shelves may hang.
            Gradient(cr, y - h * 0.24, y, dim(Hex(0xA7C4A0)), dim(Hex(0x8FB088)), 0, w);
            SetColor(cr, dim(Hex(0x6F8F6A)));
            cairo_rectangle(cr, 0, y - h * 0.24, w, 6);
            for (double x = 30; x < w; x += 110) cairo_rectangle(cr, x, y - h * 0.2, 80, h * 0.15);
            cairo_fill(cr);
            SetColor(cr, dim(Hex(0x9DBB96)));
            cairo_fill(cr);
            RoomFloor(cr, s, y, dim);
            break;
        }
        case Theme::Kitchen: {
            // the tiled wall behind the counter
            RGB tile = dim(s.backdrop.season == 1   ? Hex(0xF6E7C8)
                           : s.backdrop.season == 2 ? Hex(0xD9F0E3)
                                                    : kWhite);
            // Tiles from 0.26 of the height above the floor down to it, with joints every 28
            // pixels both ways. Their colour is chosen by the season, which has no other use in a
            // kitchen.
            double t0 = y - h * 0.26;
            Gradient(cr, t0, y, tile, Darker(tile, 0.06), 0, w);
            SetColor(cr, dim(Darker(tile, 0.18)));
            for (double yy = t0; yy < y; yy += 28) cairo_rectangle(cr, 0, yy, w, 2);
            for (double x = 0; x < w; x += 28) cairo_rectangle(cr, x, t0, 2, y - t0);
            cairo_fill(cr);
            // the cupboards along the top of the wall
            RGB wood = dim(s.backdrop.floor % 2 ? Hex(0xD7B48A) : Hex(0xF5F5F5));
            // The cupboards are one long board, divided by thin lines every 125 pixels, with a
            // handle 110 pixels into each door, so near its right edge.
            cairo_rectangle(cr, 0, 0, w, h * 0.13);
            Fill(cr, wood);
            SetColor(cr, dim(Darker(wood, 0.25)));
            for (double x = 0; x < w; x += 125) cairo_rectangle(cr, x, 0, 3, h * 0.13);
            cairo_rectangle(cr, 0, h * 0.13 - 4, w, 4);
            cairo_fill(cr);
            SetColor(cr, dim(kMetal));
            for (double x = 0; x < w; x += 125) cairo_rectangle(cr, x + 110, h * 0.07, 5, 18);
            cairo_fill(cr);
            RoomFloor(cr, s, y, dim);
            break;
        }
        case Theme::Classroom: {
            // the alphabet cards along the top of the wall
            for (int k = 0; k * 62 < w; ++k) {
                cairo_rectangle(cr, 8 + k * 62, h * 0.03, 50, 56);
                // Just the first eight bright colours are used. The two left out are white, on
                // which the white square in the middle would disappear, and brown.
                SetColor(cr, dim(kBright[static_cast<std::size_t>(k % 8)]));
                cairo_fill(cr);
                cairo_rectangle(cr, 18 + k * 62, h * 0.03 + 12, 30, 30);
                SetColor(cr, dim(kWhite));
                cairo_fill(cr);
            }
            RGB panel = dim(s.backdrop.season == 1   ? Hex(0xB08A63)
                            : s.backdrop.season == 2 ? Hex(0x9CB8C9)
                                                     : Hex(0xC9B48A));
            // The panelling covers the lower fifth of the height above the floor, with thin
            // upright joints every 120 pixels. Its colour follows the season number.
            Gradient(cr, y - h * 0.2, y, panel, Darker(panel, 0.08), 0, w);
            SetColor(cr, dim(Darker(panel, 0.2)));
            cairo_rectangle(cr, 0, y - h * 0.2, w, 6);
            for (double x = 40; x < w; x += 120) cairo_rectangle(cr, x, y - h * 0.17, 3, h * 0.15);
            cairo_fill(cr);
            RoomFloor(cr, s, y, dim);
            break;
        }
        case Theme::Beach: {
            RGB far = dim(Hex(0x2E8BC0)), near = dim(Hex(0x63C5DA));
            Gradient(cr, y, y + h * 0.2, far, near, 0, w);
            SetColor(cr, dim(Hex(0xFFFFFF)), 0.5);
            // The remainder by 7 serves as a cheap irregular offset: it moves the glints by 0 to
            // 18 pixels, the same way each time, without a random draw.
            for (double x = 10; x < w; x += 90)
                cairo_rectangle(cr, x, y + h * 0.1 + std::fmod(x, 7) * 3, 40, 3);
            cairo_fill(cr);
            // the headland with the lighthouse's rock, on the right or (layout 1) on the left
            cairo_save(cr);
            // For layout 1 the drawing is mirrored about the middle of the picture, so the
            // headland needs to be described once. BuildBeach uses the same test to put the
            // lighthouse at 0.12 or 0.88 of the width, and both have to agree.
            if (s.layout == 1) {
                cairo_translate(cr, w, 0);
                cairo_scale(cr, -1, 1);
            }
            cairo_move_to(cr, w * 0.7, y + 2);
            cairo_curve_to(cr, w * 0.76, y - h * 0.2, w * 0.92, y - h * 0.24, w, y - h * 0.26);
            cairo_line_to(cr, w, y + 2);
            cairo_close_path(cr);
            SetColor(cr, dim(Hex(0x7BA05B)));
            cairo_fill(cr);
            cairo_restore(cr);
            // The sea is a fifth of the height deep. BuildBeach computes the same line for the
            // first row on the sand.
            double sand = y + h * 0.2;
            // The waterline is a soft wave painted over the straight lower edge of the sea. The
            // gradient that follows starts 30 pixels lower, so it leaves the wave alone.
            cairo_move_to(cr, 0, sand + 10);
            cairo_curve_to(cr, w * 0.3, sand - 10, w * 0.7, sand + 14, w, sand - 4);
            cairo_line_to(cr, w, h);
            cairo_line_to(cr, 0, h);
            cairo_close_path(cr);
            SetColor(cr, dim(Hex(0xF6DFA4)));
            cairo_fill(cr);
            Gradient(cr, sand + 30, h, dim(Hex(0xF2D796)), dim(Hex(0xE8C57A)), 0, w);
            break;
        }
        case Theme::WinterVillage:
        case Theme::Farm:
        case Theme::GardenParty:
        case Theme::Park:
        case Theme::Castle:
        case Theme::Jungle:
        case Theme::CampSite: {
            // These themes share one landscape of three layers of hills and a meadow; the
            // conditions below add what is special to each. The snow replaces the grass colours
            // and then takes the same path.
            bool snow = s.theme == Theme::WinterVillage;
            auto [farC, nearC] = Grass(s);
            // the village's snow: fresh, blue in the cold or thawing grey
            static const std::uint32_t snows[BACKDROP_SEASONS][2] = {
                {0xDDE8F2, 0xEEF4FA}, {0xCFDDF0, 0xE2ECFA}, {0xDCDDD8, 0xECEDE6}};
            if (snow) farC = Hex(snows[s.backdrop.season][0]), nearC = Hex(snows[s.backdrop.season][1]);
            if (s.theme == Theme::CampSite) {
                // mountains far away, with snow on their tops
                RGB rock = dim(Mix(Hex(0x8A94A6), Hex(0x9FB8D0), 0.3));
                for (int k = 0; k < 5; ++k) {
                    // Five mountains, one in each fifth of the width, moved by up to 60 pixels to
                    // the side and between 0.20 and 0.32 of the height tall. The sines depend on k
                    // and the ground variant, so a picture paints the same mountains again each
                    // time.
                    double x = (k + 0.5) * w / 5 + std::sin(k * 2.3 + phase) * 60,
                           top = y - h * (0.26 + 0.06 * std::sin(k + phase));
                    Poly(cr, {x - 170, y, x, top, x + 170, y});
                    Fill(cr, rock);
                    Poly(cr, {x - 42, top + h * 0.06, x, top, x + 42, top + h * 0.06});
                    Fill(cr, dim(kWhite));
                }
            }
            // The jungle's hills are more than twice as high, which makes them read as a wall of
            // trees.
            double amp = s.theme == Theme::Jungle ? 2.2 : 1.0;
            // From far to near: the first layer is mixed with blue for distance, the next is
            // slightly darkened, the last has the plain grass colour. The meadow then starts a
            // little below the last one.
            Hills(cr, w, y - h * 0.13, h * 0.09 * amp, 1.3 + phase,
                  dim(Mix(Darker(farC, 0.1), Hex(0x9FB8D0), 0.35)));
            Hills(cr, w, y - h * 0.05, h * 0.08 * amp, 2.6 + phase, dim(Darker(farC, 0.06)));
            Hills(cr, w, y + 4, h * 0.06, 4.1 + phase, dim(farC));
            Gradient(cr, y + h * 0.06, h, dim(nearC), dim(Darker(nearC, 0.1)), 0, w);
            if (s.theme == Theme::Castle) {
                // the curtain wall between the towers, with its battlements
                RGB stone = dim(s.backdrop.floor % 2 ? Hex(0xB0A48E) : Hex(0xA8A8A8));
                double top = y - h * 0.16;
                cairo_rectangle(cr, 0, top, w, y + 12 - top);
                // The battlements are 24 wide every 40 pixels. They reach 2 pixels into the wall,
                // so no line shows between the two shapes, which are filled together.
                for (double x = 0; x < w; x += 40) cairo_rectangle(cr, x, top - 18, 24, 20);
                Fill(cr, stone);
                SetColor(cr, dim(Darker(stone, 0.18)));
                // The courses are 26 apart and start at the remainder by 52, so the joints move by
                // half a stone from one course to the next.
                for (double yy = top + 20; yy < y; yy += 26)
                    for (double x = std::fmod(yy, 52); x < w; x += 52) cairo_rectangle(cr, x, yy, 30, 3);
                cairo_fill(cr);
                RGB court = dim(s.backdrop.floor < 2 ? Hex(0xCFC2A6) : Hex(0xB7AC96));
                Gradient(cr, h * 0.8, h, court, Darker(court, 0.1), 0, w);
            }
            if (s.theme == Theme::Park || s.theme == Theme::CampSite || s.theme == Theme::Jungle) {
                // a pond, a lake or a river, on the side the ground variant says
                RGB water = dim(s.theme == Theme::Jungle ? Hex(0x4E9A8A) : Hex(0x64B5F6));
                // An odd ground variant puts the water on the left, an even one on the right.
                double cx = s.backdrop.floor % 2 ? w * 0.22 : w * 0.78;
                if (s.theme == Theme::Jungle) {
                    // The river is about 80 pixels wide at its far end and 260 at the picture's
                    // lower edge, which gives the depth.
                    cairo_move_to(cr, cx - 120, y + h * 0.06);
                    cairo_curve_to(cr, cx - 60, h * 0.7, cx - 260, h * 0.85, cx - 200, h);
                    cairo_line_to(cr, cx + 60, h);
                    cairo_curve_to(cr, cx, h * 0.85, cx + 120, h * 0.7, cx - 40, y + h * 0.06);
                    cairo_close_path(cr);
                } else {
                    // The lake of the camp site lies further up, near the horizon; the park's pond
                    // is lower, between the rows of things.
                    Ell(cr, cx, y + h * (s.theme == Theme::CampSite ? 0.09 : 0.2), w * 0.2, h * 0.05);
                }
                Fill(cr, water);
                // Variants 2 and 3 of the park also get a path. It is 0.06 of the width at its far
                // end and 0.25 at the lower edge, and it is painted after the pond and so over it.
                if (s.theme == Theme::Park && s.backdrop.floor >= 2) {
                    SetColor(cr, dim(Hex(0xE8D9B5)));
                    cairo_move_to(cr, w * 0.35, h);
                    cairo_curve_to(cr, w * 0.4, h * 0.8, w * 0.6, y + h * 0.2, w * 0.62, y + h * 0.06);
                    cairo_line_to(cr, w * 0.68, y + h * 0.06);
                    cairo_curve_to(cr, w * 0.68, y + h * 0.2, w * 0.55, h * 0.8, w * 0.6, h);
                    cairo_close_path(cr);
                    cairo_fill(cr);
                }
            }
            if (s.theme == Theme::GardenParty) {
                // The lawn's brighter front part, then the path in the same manner as in the park:
                // narrow at the back, wide at the front.
                Gradient(cr, y + h * 0.30, h, dim(Hex(0x8BC34A)), dim(Hex(0x689F38)), 0, w);
                SetColor(cr, dim(Hex(0xD7CCC8)));
                cairo_move_to(cr, w * 0.42, h);
                cairo_curve_to(cr, w * 0.46, h * 0.8, w * 0.5, y + h * 0.2, w * 0.5, y + h * 0.08);
                cairo_line_to(cr, w * 0.56, y + h * 0.08);
                cairo_curve_to(cr, w * 0.58, y + h * 0.2, w * 0.62, h * 0.8, w * 0.66, h);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
            if (s.theme == Theme::Farm) {
                SetColor(cr, dim(Hex(0xC8A165)));
                // A band of ploughed earth, a tenth of the height, that rises to the right. It
                // lies where BuildFarm puts the animals and the tractor.
                cairo_move_to(cr, 0, h * 0.8);
                cairo_curve_to(cr, w * 0.3, h * 0.74, w * 0.7, h * 0.78, w, h * 0.72);
                cairo_line_to(cr, w, h * 0.82);
                cairo_curve_to(cr, w * 0.7, h * 0.88, w * 0.3, h * 0.84, 0, h * 0.9);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
            break;
        }
        case Theme::Harbour: {
            // the far shore, the water and the quay
            Hills(cr, w, y - h * 0.04, h * 0.1, 0.7 + phase, dim(Mix(Grass(s).first, Hex(0x9FB8D0), 0.55)));
            Hills(cr, w, y + 2, h * 0.05, 2.1 + phase, dim(Mix(Grass(s).first, Hex(0x9FB8D0), 0.3)));
            // The quay's edge at 0.66 of the height is repeated in BuildHarbour, which keeps the
            // boats above it and the crates below it.
            double quay = h * 0.66;
            Gradient(cr, y, quay, dim(Hex(0x2E7DAF)), dim(Hex(0x4FA6CF)), 0, w);
            SetColor(cr, dim(kWhite), 0.45);
            // The remainder by 3 spreads the glints over three lines: x = 20 gives 0.7 of the way
            // to the quay, 130 gives 0.5 and 240 gives 0.3.
            for (double x = 20; x < w; x += 110)
                cairo_rectangle(cr, x, y + (quay - y) * (0.3 + std::fmod(x, 3) * 0.2), 46, 3);
            cairo_fill(cr);
            static const std::uint32_t quays[BACKDROP_FLOORS] = {0xB0AFA8, 0xB5735A, 0xA67C52, 0xD9C49A};
            // The ground variant chooses the material by its colour. The same rows of short joints
            // are drawn over all four.
            RGB q = dim(Hex(quays[s.backdrop.floor]));
            Gradient(cr, quay, h, q, Darker(q, 0.12), 0, w);
            SetColor(cr, dim(Darker(q, 0.3)));
            cairo_rectangle(cr, 0, quay, w, 8);
            for (double yy = quay + 30; yy < h; yy += 32)
                for (double x = std::fmod(yy, 70); x < w; x += 70) cairo_rectangle(cr, x, yy, 40, 3);
            cairo_fill(cr);
            break;
        }
        case Theme::TrainStation: {
            // the back platform, the tracks and the front platform with its yellow line
            static const std::uint32_t slabs[BACKDROP_FLOORS] = {0xC9C2B8, 0xB8B0A4, 0xD6CBB5, 0xAFA9A0};
            RGB slab = dim(Hex(slabs[s.backdrop.floor]));
            // The track bed lies between 0.6 and 0.74 of the height. BuildTrainStation puts the
            // train at 0.72, onto the rails, and the people's things above or below the bed.
            double t0 = h * 0.6, t1 = h * 0.74;
            Gradient(cr, y - 6, t0, slab, Darker(slab, 0.08), 0, w);
            Gradient(cr, t0, t1, dim(Hex(0x8D8577)), dim(Hex(0x6F695F)), 0, w);
            SetColor(cr, dim(Hex(0x5D4037)));
            // Sleepers first, then the two rails across them. The sleepers end before the bed's
            // edges, so gravel stays visible on both sides.
            for (double x = 0; x < w; x += 34) cairo_rectangle(cr, x, t0 + 14, 14, t1 - t0 - 24);
            cairo_fill(cr);
            SetColor(cr, dim(Hex(0xB0BEC5)));
            cairo_rectangle(cr, 0, t0 + 20, w, 5);
            cairo_rectangle(cr, 0, t1 - 22, w, 5);
            cairo_fill(cr);
            Gradient(cr, t1, h, slab, Darker(slab, 0.1), 0, w);
            SetColor(cr, dim(Hex(0xFDD835)));
            cairo_rectangle(cr, 0, t1 + 8, w, 7);
            cairo_fill(cr);
            SetColor(cr, dim(Darker(slab, 0.2)));
            for (double x = 0; x < w; x += 90) cairo_rectangle(cr, x, t1 + 20, 2, h - t1 - 20);
            cairo_fill(cr);
            break;
        }
        case Theme::Market: {
            Gradient(cr, y, h, dim(Hex(0xD8C7A8)), dim(Hex(0xBFA982)), 0, w);
            SetColor(cr, dim(Hex(0xB09A74)));
            // The rows of paving start at half the remainder by 80, so every second row is moved
            // by 20 pixels.
            for (double yy = y + 20; yy < h; yy += 40)
                for (double x = std::fmod(yy, 80) / 2; x < w; x += 80) cairo_rectangle(cr, x, yy, 36, 2);
            cairo_fill(cr);
            break;
        }
        case Theme::UnderSea: {
            // light shafts, the far reef and the sand
            SetColor(cr, kWhite, 0.08);
            // The shafts are very transparent and lean to the right on their way down. They are
            // painted before the reef, which therefore stands in front of them.
            for (int i = 0; i < 5; ++i) {
                double x = w * (0.1 + i * 0.2);
                Poly(cr, {x, 0, x + 70, 0, x + 170, h * 0.7, x + 60, h * 0.7});
            }
            cairo_fill(cr);
            // The colours here are used without dim, since the hour is already in the water. Two
            // layers of reef and one of sand go from far to near, and the flat sand fills the
            // rest.
            Hills(cr, w, y - h * 0.24, h * 0.1, 0.9, Hex(0x2F86AC));
            Hills(cr, w, y - h * 0.1, h * 0.14, 2.2, Hex(0x1D6E8E));
            Hills(cr, w, y + h * 0.14, h * 0.05, 0.4, Hex(0xE9D8A6));
            Gradient(cr, y + h * 0.2, h, Hex(0xE9D8A6), Hex(0xCDB57F), 0, w);
            break;
        }
    }
}

// --- placing objects ------------------------------------------------------------------------

RGB Pick(Rng& rng, const std::vector<RGB>& list) {
    // Returns a copy where the generator returns a reference into the list. Dress passes lists
    // that exist for one call, so a reference would outlive them.
    return rng.Pick(list);
}

int PickPattern(Rng& rng) {
    // Starts at 1 and so leaves out pattern number 0; a kind that should sometimes be plain gets
    // that in Dress.
    return rng.Int(1, PATTERN_COUNT - 1);
}

// Colours, parts and pattern of a new object of a kind.
void Dress(Element& e, Rng& rng, const Scene& s) {
    // First the general choices from the kind's table entry, then the switch, which overwrites
    // what has to look a certain way. Four bright colours are drawn for each object even if all
    // are replaced, so giving a kind fixed colours later does not change how many of these draws
    // are spent.
    const Theme theme = s.theme;
    const KindDef& d = Def(e.kind);
    // Sets the lowest d.parts bits, so a new object starts complete: 4 parts give (1 << 4) - 1 =
    // 15, bits 0 to 3. The cases below clear bits where a detail should be missing at times.
    if (d.parts > 0) e.parts = (1u << d.parts) - 1;
    if (d.variants > 1) e.variant = rng.Int(0, d.variants - 1);
    if (d.pattern) e.pattern = PickPattern(rng);
    if (d.mirror) e.flip = rng.Chance(0.5);
    auto& c = e.colors;
    c = {Pick(rng, kBright), Pick(rng, kBright), Pick(rng, kBright), Pick(rng, kBright)};
    if (c[1].r == c[0].r && c[1].g == c[0].g && c[1].b == c[0].b) c[1] = kWhite;
    switch (e.kind) {
        case Kind::Cloud:
            c[0] = kWhite;
            break;
        case Kind::Sun:
            c[0] = Hex(0xFFCA28);
            break;
        case Kind::Moon:
            c[0] = Hex(0xFFF3C4);
            break;
        case Kind::Gull:
            c[0] = Hex(0x37474F);
            break;
        case Kind::TownHouse:
        case Kind::Cottage:
            c = {Pick(rng, kWalls), Pick(rng, kRoofs), Pick(rng, kDoors), Pick(rng, kBright)};
            // Variant 1 means something different for the two kinds: snow on the cottage's roof,
            // and the tall flat-roofed form of the town house.
            if (theme == Theme::WinterVillage) e.variant = 1;
            if (e.kind == Kind::Cottage) c[3] = kWhite;
            // Bit 6 is the town house's chimney, so about three in ten have none. The draw is
            // spent for a cottage as well, which has no such bit.
            e.parts &= ~(rng.Chance(0.3) ? 1u << 6 : 0u);
            break;
        case Kind::Shop:
            c = {Pick(rng, kWalls), Pick(rng, kFabric), Pick(rng, kDoors), Pick(rng, kRoofs)};
            // Replaces the pattern drawn above: an awning is striped in four of five cases and
            // dotted otherwise. The other kinds that set a pattern here do the same.
            e.pattern = rng.Chance(0.8) ? STRIPES_V : DOTS;
            break;
        case Kind::Barn:
            // Empty braces leave the slots that the drawing does not read at their default.
            c = {Hex(0xB83A2E), Hex(0x5D4037), kWhite, {}};
            break;
        case Kind::Silo:
            c = {Hex(0xB0BEC5), Hex(0x78909C), {}, {}};
            e.pattern = STRIPES_H;
            break;
        case Kind::Windmill:
            c = {Hex(0xEFE3C8), Hex(0xF5F5F5), {}, {}};
            break;
        case Kind::Lighthouse:
            c = {kWhite, Hex(0xD32F2F), {}, {}};
            e.pattern = STRIPES_H;
            break;
        case Kind::Stall:
            c = {Pick(rng, kFabric),
                 kWhite,
                 Pick(rng, std::vector<RGB>{Hex(0x8D6E63), Hex(0xA1887F), Hex(0x6D4C41)}),
                 {}};
            e.pattern = rng.Chance(0.7) ? STRIPES_V : CHECKS;
            break;
        case Kind::Wreck:
            c[0] = Hex(0x6D4C41);
            break;
        case Kind::Hedge:
        case Kind::Bush:
        case Kind::RoundTree:
        case Kind::PineTree:
        case Kind::PalmTree:
            // The five kinds share the meaning of the first slot, the leaves. For trees the second
            // is the trunk and the third the fruit; for bush and hedge the second is the flowers.
            c[0] = Pick(rng, kGreens);
            c[1] = e.kind == Kind::PalmTree ? Hex(0xA1785A) : Hex(0x795548);
            c[2] = Hex(0xE53935);
            if (e.kind == Kind::Bush || e.kind == Kind::Hedge) c[1] = Pick(rng, kBright);
            // autumn turns the leaves, spring lightens them
            if (s.backdrop.season == 1 && e.kind != Kind::PineTree && e.kind != Kind::PalmTree &&
                theme != Theme::Jungle)
                c[0] =
                    Pick(rng, std::vector<RGB>{Hex(0xE08A1E), Hex(0xC8552B), Hex(0xD9A521), Hex(0xB5651D)});
            // Spring mixes 18 percent of light into the leaves. Fir trees are left out here and in
            // autumn, as they keep their needles.
            if (s.backdrop.season == 2 && e.kind != Kind::PineTree) c[0] = Lighter(c[0], 0.18);
            // The table offers one variant for the fir, so snow on it is decided by the theme
            // alone.
            if (e.kind == Kind::PineTree && theme == Theme::WinterVillage) e.variant = 1;
            if (e.kind == Kind::PineTree && theme != Theme::WinterVillage) e.variant = 0;
            // Fruit, flowers or the star appear on half of them. This overwrites the full mask
            // from above, so the hedge, whose five flowers are bits 0 to 4, gets its mask back in
            // the next step.
            e.parts = rng.Chance(0.5) ? 1u : 0u;
            if (e.kind == Kind::Hedge) e.parts = 0x1F;
            break;
        case Kind::FlowerPot:
            c[1] = Pick(rng, std::vector<RGB>{Hex(0xC8642A), Hex(0x1E88E5), Hex(0xF5F5F5), Hex(0x8E24AA)});
            break;
        case Kind::Seaweed:
            c[0] = Pick(rng, std::vector<RGB>{Hex(0x2E7D32), Hex(0x558B2F), Hex(0x00897B)});
            break;
        case Kind::Coral:
            c[0] = Pick(rng, kCorals);
            break;
        case Kind::Pumpkin:
            c[0] = Hex(0xF57C00);
            break;
        case Kind::LampPost:
            c[0] = Pick(rng, std::vector<RGB>{Hex(0x37474F), Hex(0x2E5E3A), Hex(0x4E342E)});
            break;
        case Kind::Bench:
            c = {kWood, Hex(0x37474F), {}, {}};
            break;
        case Kind::Car:
        case Kind::Bus:
        case Kind::Tractor:
            c[0] = Pick(rng, kCars);
            // The second colour is the glass of a car, the yellow hubs of a tractor and, set in
            // the next line, the white stripe of a bus.
            c[1] = e.kind == Kind::Tractor ? Hex(0xFFC107) : kGlass;
            if (e.kind == Kind::Bus) c[1] = kWhite;
            break;
        case Kind::Snowman:
            c = {Pick(rng, kFabric), kWhite, Hex(0x37474F), {}};
            break;
        case Kind::Gift:
            c[2] = kWhite;
            break;
        case Kind::Crate:
            c = {kWood,
                 Pick(rng, std::vector<RGB>{Hex(0xE53935), Hex(0xFF9800), Hex(0x8BC34A), Hex(0xFDD835),
                                            Hex(0x7B1FA2)}),
                 {},
                 {}};
            break;
        case Kind::Barrel:
            c[0] = Hex(0x8D5A35);
            break;
        case Kind::Basket:
            c[0] = Hex(0xC89B5E);
            break;
        case Kind::Cart:
            c[0] = Pick(rng, kFabric);
            c[1] = Pick(rng, std::vector<RGB>{Hex(0xE53935), Hex(0xFF9800), Hex(0x8BC34A)});
            break;
        case Kind::HayBale:
            c[0] = Hex(0xE5C158);
            break;
        case Kind::Scarecrow:
            c = {Pick(rng, kFabric), kWhite, Hex(0x8D6E63), {}};
            break;
        case Kind::Cat:
        case Kind::Dog:
            c = {Pick(rng, kFurs), kWhite, Hex(0x3E2723), {}};
            // Three in ten cats and dogs are spotted. The pattern drawn earlier for these kinds is
            // dropped.
            e.pattern = rng.Chance(0.3) ? DOTS : PLAIN;
            break;
        case Kind::Fox:
            c = {Hex(0xE8772E), kWhite, kInk, {}};
            break;
        case Kind::Rabbit:
            c = {Pick(rng, std::vector<RGB>{Hex(0xF5F5F5), Hex(0xA1887F), Hex(0xBDBDBD)}),
                 kWhite,
                 Hex(0xF48FB1),
                 {}};
            break;
        case Kind::Cow:
            c = {kWhite, Hex(0x3E2723), Hex(0xF8BBD0), {}};
            e.pattern = DOTS;
            break;
        case Kind::Sheep:
            c = {Hex(0xFAFAFA), Hex(0x3E3A3A), {}, {}};
            break;
        case Kind::Pig:
            c = {Hex(0xF8B4C0), Hex(0xE57F93), Hex(0xE57F93), {}};
            // The table lets a pattern be drawn for the pig, and this sets it back to plain. Its
            // pink snout is the third colour.
            e.pattern = PLAIN;
            break;
        case Kind::Chicken:
        case Kind::Duck:
        case Kind::Pigeon:
            c = {e.kind == Kind::Pigeon ? Hex(0x90A4AE)
                 : e.kind == Kind::Duck ? Hex(0xFFEB3B)
                                        : kWhite,
                 e.kind == Kind::Pigeon ? Hex(0x607D8B) : Hex(0xD7CCC8),
                 {},
                 {}};
            // Half of the chickens are brown. The draw is made for chickens alone, because the
            // kind is tested first.
            if (e.kind == Kind::Chicken && rng.Chance(0.5)) c[0] = Hex(0xA1673A);
            break;
        case Kind::Fish:
            c[0] = Pick(rng, kFish);
            c[1] = Pick(rng, kFish);
            // Red and green are enough to tell these colours apart, as no two in the list share
            // both. White is not in the list, so the replacement always differs from the body.
            if (c[1].r == c[0].r && c[1].g == c[0].g) c[1] = kWhite;
            break;
        case Kind::Jellyfish:
            c[0] = Pick(rng, std::vector<RGB>{Hex(0xF48FB1), Hex(0xCE93D8), Hex(0xFFCC80)});
            break;
        case Kind::Turtle:
            c = {Hex(0x7CB342), Hex(0xAED581), {}, {}};
            break;
        case Kind::Crab:
            c[0] = Hex(0xE64A19);
            break;
        case Kind::Starfish:
            c[0] = Pick(rng, std::vector<RGB>{Hex(0xFF7043), Hex(0xFFCA28), Hex(0xEC407A)});
            break;
        case Kind::Shell:
            c = {Hex(0xFFE0B2), Hex(0xF48FB1), {}, {}};
            break;
        case Kind::Sailboat:
            c[0] = Pick(rng, kCars);
            break;
        case Kind::Sandcastle:
            c = {Hex(0xE6C27A), Pick(rng, kBright), {}, {}};
            break;
        case Kind::Sofa:
        case Kind::Armchair:
            c[0] = Pick(rng, kFabric);
            c[1] = Pick(rng, kFabric);
            break;
        case Kind::Cabinet:
        case Kind::Bookcase:
        case Kind::Shelf:
            c[0] = Pick(rng, std::vector<RGB>{Hex(0x8D6E63), Hex(0xA1887F), Hex(0xF5F5F5), Hex(0x6D8BA8)});
            break;
        case Kind::Plant:
            c[0] = Pick(rng, std::vector<RGB>{Hex(0xC8642A), Hex(0xF5F5F5), Hex(0x455A64), Hex(0xFFB300)});
            c[1] = Pick(rng, kGreens);
            break;
        case Kind::Rock:
            c[0] = theme == Theme::UnderSea ? Hex(0x5D6D7E) : Hex(0x9E9E9E);
            break;
        case Kind::Chest:
            c[0] = Hex(0x8D5A35);
            // Half of the chests are open and show their coins.
            e.parts = rng.Chance(0.5) ? 1u : 0u;
            break;
        case Kind::Bubbles:
            c[0] = Hex(0xDFF6FF);
            break;
        case Kind::Fridge:
            c[0] = Pick(rng, std::vector<RGB>{Hex(0xF5F5F5), Hex(0xB3E5FC), Hex(0xFFCDD2), Hex(0xDCEDC8)});
            break;
        case Kind::Stove:
            c[0] = Pick(rng, std::vector<RGB>{Hex(0xECEFF1), Hex(0xFFF3E0), Hex(0x90A4AE)});
            // Half of the stoves are on, which shows by day and again in the evening pass.
            e.parts = rng.Chance(0.5) ? 1u : 0u;
            break;
        case Kind::Pot:
            c[0] = Pick(rng, std::vector<RGB>{Hex(0xE53935), Hex(0x1E88E5), Hex(0xB0BEC5), Hex(0xFB8C00)});
            break;
        case Kind::Blackboard:
            c[0] = Pick(rng, std::vector<RGB>{Hex(0x2E4A3A), Hex(0x263238), Hex(0x1B4D3E)});
            break;
        case Kind::Desk:
            c[0] = Pick(rng, std::vector<RGB>{Hex(0xD7B48A), Hex(0xBCAAA4), Hex(0xA1887F)});
            break;
        case Kind::Globe:
            c[0] = Hex(0x42A5F5);
            break;
        case Kind::Fountain:
            c[0] = Pick(rng, std::vector<RGB>{Hex(0xBDBDBD), Hex(0xD7CCC8), Hex(0xB0BEC5)});
            break;
        case Kind::Bollard:
            c[0] = Pick(rng, std::vector<RGB>{Hex(0x37474F), Hex(0x263238), Hex(0x5D4037)});
            e.parts = rng.Chance(0.6) ? 1u : 0u;
            break;
        case Kind::Buoy:
            c[0] = Pick(rng, std::vector<RGB>{Hex(0xE53935), Hex(0xFB8C00), Hex(0xFDD835)});
            break;
        case Kind::Tower:
            c = {Pick(rng, std::vector<RGB>{Hex(0xBCAAA4), Hex(0xB0A48E), Hex(0xA1A1A1), Hex(0xD7C29E)}),
                 Pick(rng, kRoofs),
                 {},
                 {}};
            break;
        case Kind::Parrot:
            c = {Pick(rng, std::vector<RGB>{Hex(0xE53935), Hex(0x43A047), Hex(0x1E88E5), Hex(0xFDD835)}),
                 Pick(rng, kBright),
                 Pick(rng, kBright),
                 {}};
            break;
        case Kind::Fern:
            c[0] = Pick(rng, kGreens);
            break;
        case Kind::Train:
            c = {Pick(rng, kCars), Pick(rng, std::vector<RGB>{kWhite, Hex(0xFDD835), Hex(0x37474F)}), {}, {}};
            break;
        case Kind::Suitcase:
            c[0] = Pick(rng, kFabric);
            break;
        case Kind::Tent:
            c[0] = Pick(rng, std::vector<RGB>{Hex(0xF57C00), Hex(0x43A047), Hex(0x1E88E5), Hex(0xE53935),
                                              Hex(0xFDD835)});
            c[1] = kWhite;
            break;
        case Kind::Campfire:
            c[0] = Hex(0xFF7043);
            break;
        // Kinds without a case keep the bright colours and the pattern from the general part.
        default:
            break;
    }
}

// The one place where elements are made, for the builders and for later additions alike. It gives
// no id: GenerateScene numbers the elements once they are sorted. The scene is needed because
// theme and season influence the colours.
Element Make(Kind kind, int row, double x, double y, double scale, Rng& rng, const Scene& s) {
    Element e;
    e.kind = kind;
    e.row = row;
    e.x = x;
    e.y = y;
    e.scale = scale;
    Dress(e, rng, s);
    return e;
}

// Weights are relative and need not add up to anything; a kind with 3 is chosen three times as
// often as one with 1.
struct Weighted {
    Kind kind;
    double weight;
};

// Walks through the list and takes each weight off the random value until it fits. With town house
// 3 and shop 2, a value of 3.4 is not below 3, becomes 0.4 and falls to the shop. The last return
// catches a remainder left by rounding. The list must not be empty.
Kind Choose(Rng& rng, const std::vector<Weighted>& list) {
    double total = 0;
    for (const auto& w : list) total += w.weight;
    double r = rng.Uniform(0, total);
    for (const auto& w : list) {
        if (r < w.weight) return w.kind;
        r -= w.weight;
    }
    return list.back().kind;
}

// Places `count` objects of the list along a band of ground lines, spread over the width.
void PlaceRow(Scene& s, Rng& rng, int row, double y0, double y1, double scale, int count,
              const std::vector<Weighted>& kinds, double margin = 40, bool appearable = true) {
    // The width between the margins is divided into count equal slots with one object in each.
    double w = s.width - 2 * margin;
    for (int i = 0; i < count; ++i) {
        // The object lies at the middle of its slot, moved by up to 0.42 of a slot. Neighbours
        // stay at least 0.16 of a slot apart and keep their order. With a width of 1000, a margin
        // of 40 and four objects, the first lies at 155, give or take 97.
        double x = margin + w * (i + 0.5 + rng.Uniform(-0.42, 0.42)) / count;
        double y = rng.Uniform(y0, y1);
        // Nearer objects are larger: 0.92 of the scale at the back of the band, 1.08 at the front.
        // A band without depth counts as its middle, which gives exactly the scale and avoids a
        // division by zero.
        double depth = y1 > y0 ? (y - y0) / (y1 - y0) : 0.5;
        s.elements.push_back(Make(Choose(rng, kinds), row, x, y, scale * (0.92 + 0.16 * depth), rng, s));
    }
    // Remembers the band for MakeNewElement. Just the kinds that the table marks as removable are
    // kept, and without their weights; a band where none is left adds no plan. Callers pass false
    // for things that should not appear later, such as tables or far trees.
    if (appearable) {
        RowSpec plan;
        plan.row = row;
        plan.y0 = y0;
        plan.y1 = y1;
        plan.scale = scale;
        plan.floating = false;
        for (const auto& k : kinds)
            if (Def(k.kind).removable) plan.kinds.push_back(k.kind);
        if (!plan.kinds.empty()) s.rows.push_back(plan);
    }
}

void FloatRow(Scene& s, Rng& rng, int row, double y0, double y1, double scale, int count,
              const std::vector<Weighted>& kinds) {
    // The wider margin of 70 keeps things that hang in the air further from the sides.
    PlaceRow(s, rng, row, y0, y1, scale, count, kinds, 70, true);
    // The row number has to be compared because PlaceRow may have added no plan, as happens for
    // bunting, which is not removable. The last plan would then belong to another band and must
    // not be marked.
    if (!s.rows.empty() && s.rows.back().row == row) s.rows.back().floating = true;
}

// A row of buildings side by side that fills the width.
void Buildings(Scene& s, Rng& rng, int row, double y, double scale, const std::vector<Weighted>& kinds,
               double gap) {
    // Here x is the left edge of the next building, while the element's anchor is its middle. The
    // first one starts up to 160 pixels outside the picture, so the row does not always begin with
    // a whole house.
    double x = rng.Uniform(-160, 40);
    while (x < s.width + 60) {
        Kind k = Choose(rng, kinds);
        const Box& b = Def(k).box;
        // Half the box's width at this scale. A town house is 196 wide: with x = -100, scale 1 and
        // a gap of 20 it stands at -2 and the next one starts at 116. No row plan is recorded, so
        // buildings are not added later.
        double half = (b.x1 - b.x0) / 2 * scale;
        Element e = Make(k, row, x + half, y, scale, rng, s);
        s.elements.push_back(e);
        x += 2 * half + gap;
    }
}

// Row 0 holds the sun or the moon and row 1 the clouds, so clouds pass in front. The bottom is the
// lowest height that the buildings or trees leave free; the two max calls keep the ranges in order
// when that is little.
void Sky(Scene& s, Rng& rng, double bottom, int clouds) {
    Element sun = Make(s.evening ? Kind::Moon : Kind::Sun, 0, rng.Uniform(90, s.width - 90),
                       rng.Uniform(60, std::max(70.0, bottom - 60)), 0.9, rng, s);
    s.elements.push_back(sun);
    PlaceRow(s, rng, 1, 50, std::max(60.0, bottom - 30), 0.9, clouds, {{Kind::Cloud, 1}}, 80);
    // PlaceRow has just added the plan for the clouds, which are removable, so the last plan is
    // theirs.
    if (!s.rows.empty()) s.rows.back().floating = true;
}

// Turns a share of the picture's height into pixels, which keeps the layouts independent of the
// picture's size.
double H(const Scene& s, double f) {
    return s.height * f;
}

// Rows are numbered from far to near, here and in the other builders, and the number decides what
// is painted over what. The line repeats the value that HorizonOf gives for this theme and layout;
// if the two differ, the houses no longer stand on the pavement.
void BuildStreet(Scene& s, Rng& rng) {
    double line = H(s, s.layout == 1 ? 0.56 : 0.52);
    Sky(s, rng, line - 230, 3);
    FloatRow(s, rng, 2, 50, 140, 1, rng.Int(1, 2), {{Kind::Gull, 2}, {Kind::Balloon, 1}});
    std::vector<Weighted> houses = {{Kind::TownHouse, 3}, {Kind::Shop, 2}};
    Buildings(s, rng, 3, line, rng.Uniform(0.9, 1.08), houses, rng.Uniform(4, 50));
    PlaceRow(s, rng, 4, line + 6, line + 14, 0.9, rng.Int(3, 4),
             {{Kind::LampPost, 2},
              {Kind::RoundTree, 2},
              {Kind::Bin, 1},
              {Kind::Hydrant, 1},
              {Kind::FlowerPot, 1}});
    // Two lanes within the road that DrawGround paints: the far cars smaller and in a lower row,
    // the near ones larger and in front of them. The margins keep the long vehicles mostly inside
    // the picture.
    double road0 = line + 60, road1 = H(s, 0.82);
    PlaceRow(s, rng, 5, road0 + 20, road0 + 30, 0.95, rng.Int(2, 3), {{Kind::Car, 4}, {Kind::Bus, 1}}, 110);
    PlaceRow(s, rng, 6, road1 - 10, road1 - 2, 1.05, rng.Int(1, 2), {{Kind::Car, 3}, {Kind::Bicycle, 1}},
             120);
    // The nearest row stands on the front pavement, between 0.93 and 0.985 of the height, at the
    // largest scale. The other scenes end with a row of this sort too.
    PlaceRow(s, rng, 7, H(s, 0.93), H(s, 0.985), 1.15, rng.Int(4, 5),
             {{Kind::Bench, 2},
              {Kind::Dog, 2},
              {Kind::Cat, 1},
              {Kind::Pigeon, 2},
              {Kind::FlowerPot, 2},
              {Kind::Bin, 1},
              {Kind::Mailbox, 1},
              {Kind::Bicycle, 1}});
}

void BuildLivingRoom(Scene& s, Rng& rng) {
    // The floor line matches HorizonOf, and the 0.24 matches the panelling in DrawGround, so wall
    // is the panelling's upper edge.
    double floor = H(s, 0.62);
    double wall = floor - H(s, 0.24);
    // the bookcase on one side, the window and the shelf with its hangings anywhere else
    bool left = rng.Chance(0.5);
    // The bookcase stands 80 to 320 pixels from one side. The window's range below is moved away
    // from that side.
    double bookX = left ? rng.Uniform(80, 320) : s.width - rng.Uniform(80, 320);
    s.elements.push_back(Make(Kind::Bookcase, 2, bookX, floor, 1.05, rng, s));
    double wx = left ? rng.Uniform(0.35, 0.85) * s.width : rng.Uniform(0.15, 0.65) * s.width;
    s.elements.push_back(Make(Kind::WallWindow, 1, wx, wall + 10, rng.Uniform(1.1, 1.3), rng, s));
    // The shelf goes into the half of the wall that the window does not use. If it comes within
    // 120 pixels of the bookcase, it is mirrored to the other side.
    double ox = wx > s.width / 2 ? rng.Uniform(0.12, 0.4) * s.width : rng.Uniform(0.6, 0.88) * s.width;
    if (std::abs(ox - bookX) < 120) ox = s.width - ox;
    s.elements.push_back(Make(Kind::Shelf, 1, ox, wall - 110, 1.1, rng, s));
    // Two hangings are made with their colours and heights, but their places are set afterwards.
    // The false keeps PlaceRow from recording a plan, since one is added by hand further down.
    PlaceRow(s, rng, 1, wall - 10, wall - 4, 1.1, 2, {{Kind::WallFrame, 3}, {Kind::Clock, 1}}, 0, false);
    // These refer to the last two elements, the hangings. They stay valid as long as nothing is
    // added to the list, so both places are set before the next push.
    auto& a = s.elements[s.elements.size() - 2];
    auto& b = s.elements.back();
    a.x = ox - rng.Uniform(70, 100);
    b.x = ox + rng.Uniform(70, 100);
    s.rows.push_back({1, wall - 10, wall - 4, 1.1, false, {Kind::WallFrame, Kind::Clock}});
    // furniture along the wall
    double sofaX = s.width * rng.Uniform(0.28, 0.72);
    s.elements.push_back(Make(Kind::Sofa, 3, sofaX, floor + 16, rng.Uniform(1.05, 1.2), rng, s));
    // Again two objects whose places are replaced right after, this time around the sofa. The
    // count must stay 2, since the lines below address the last two elements.
    PlaceRow(s, rng, 3, floor + 4, floor + 10, 1.05, 2,
             {{Kind::FloorLamp, 2}, {Kind::Plant, 2}, {Kind::Armchair, 1}, {Kind::Cabinet, 1}});
    double before = rng.Uniform(200, 300), after = rng.Uniform(200, 300);
    // One stands 200 to 300 pixels to the left of the sofa's middle, or to the right if it would
    // come closer than 60 pixels to the picture's left side. The other stands to the right and is
    // held 60 pixels inside.
    s.elements[s.elements.size() - 2].x = sofaX - before < 60 ? sofaX + before : sofaX - before;
    s.elements.back().x = std::min(s.width - 60.0, sofaX + after);
    // the floor: a rug or none, the table and what lies around
    if (rng.Chance(0.7))
        s.elements.push_back(
            Make(Kind::Rug, 4, s.width * rng.Uniform(0.3, 0.7), H(s, rng.Uniform(0.78, 0.86)), 1.0, rng, s));
    s.elements.push_back(Make(rng.Chance(0.7) ? Kind::CoffeeTable : Kind::Armchair, 5,
                              s.width * rng.Uniform(0.15, 0.85), H(s, rng.Uniform(0.83, 0.88)), 1.2, rng, s));
    PlaceRow(s, rng, 6, H(s, 0.9), H(s, 0.99), 1.2, rng.Int(3, 5),
             {{Kind::Cat, 2},
              {Kind::Dog, 1},
              {Kind::Ball, 2},
              {Kind::Plant, 1},
              {Kind::Basket, 1},
              {Kind::Gift, 1}});
}

void BuildBeach(Scene& s, Rng& rng) {
    // The horizon of HorizonOf for the beach. The sea's depth of 0.2 of the height is counted from
    // it here and in DrawGround.
    double horizon = H(s, 0.33);
    Sky(s, rng, horizon - 40, 3);
    FloatRow(s, rng, 2, 50, horizon - 50, 1, rng.Int(2, 3),
             {{Kind::Gull, 2}, {Kind::Kite, 2}, {Kind::Balloon, 1}});
    // On the headland, which DrawGround mirrors for layout 1.
    double lighthouseX = s.layout == 1 ? s.width * 0.12 : s.width * 0.88;
    s.elements.push_back(Make(Kind::Lighthouse, 3, lighthouseX, horizon - H(s, 0.07), 0.7, rng, s));
    double sea = rng.Uniform(-25, 25);  // the boats sail nearer or further out
    // The boats keep to the middle of the water: 0.1 to 0.13 of the height below the horizon,
    // moved together by up to 25 pixels.
    PlaceRow(s, rng, 4, horizon + H(s, 0.1) + sea, horizon + H(s, 0.13) + sea, 0.8, rng.Int(2, 4),
             {{Kind::Sailboat, 1}}, 90);
    double sand = horizon + H(s, 0.2);
    PlaceRow(s, rng, 5, sand + 10, sand + 20, 1.0, rng.Int(2, 3),
             {{Kind::PalmTree, 2}, {Kind::Umbrella, 3}, {Kind::Surfboard, 1}}, 60);
    PlaceRow(s, rng, 6, sand + 50, sand + 90, 1.05, rng.Int(3, 4),
             {{Kind::Towel, 2}, {Kind::Deckchair, 2}, {Kind::Umbrella, 1}, {Kind::Sandcastle, 2}}, 70);
    PlaceRow(s, rng, 7, H(s, 0.9), H(s, 0.985), 1.15, rng.Int(4, 5),
             {{Kind::Bucket, 2},
              {Kind::Ball, 2},
              {Kind::Crab, 2},
              {Kind::Starfish, 1},
              {Kind::Shell, 2},
              {Kind::Sandcastle, 1},
              {Kind::Towel, 1}});
}

void BuildWinter(Scene& s, Rng& rng) {
    double line = H(s, 0.5);
    Sky(s, rng, line - 180, 3);
    FloatRow(s, rng, 2, 50, 130, 1, 1, {{Kind::Gull, 1}, {Kind::Balloon, 1}});
    // layout 0: a row of cottages; 1: fewer, larger cottages with woods behind; 2: a church-like
    // tall house among the cottages
    double woods = rng.Uniform(-40, 10);  // the woods behind the village stand nearer or further
    // The woods are in a lower row than the cottages, so they are painted behind them, and at 0.8
    // of the size.
    PlaceRow(s, rng, 3, line - 30 + woods, line - 20 + woods, 0.8, rng.Int(2, 5), {{Kind::PineTree, 1}}, 30);
    if (s.layout == 2)
        Buildings(s, rng, 4, line + 10, 0.95, {{Kind::Cottage, 3}, {Kind::TownHouse, 1}},
                  rng.Uniform(20, 60));
    else
        Buildings(s, rng, 4, line + 10, s.layout == 1 ? 1.15 : 1.0, {{Kind::Cottage, 3}},
                  s.layout == 1 ? rng.Uniform(90, 140) : rng.Uniform(30, 90));
    PlaceRow(s, rng, 5, line + 30, line + 50, 1.0, rng.Int(3, 4),
             {{Kind::PineTree, 3}, {Kind::LampPost, 2}, {Kind::Birdhouse, 1}, {Kind::Snowman, 1}}, 40);
    // The middle and the front row stand on open snow; things get larger towards the viewer, at
    // 1.1 and then 1.2.
    PlaceRow(s, rng, 6, H(s, 0.76), H(s, 0.84), 1.1, rng.Int(3, 4),
             {{Kind::Snowman, 3}, {Kind::Sled, 2}, {Kind::Fox, 1}, {Kind::Bench, 1}, {Kind::Mailbox, 1}});
    PlaceRow(s, rng, 7, H(s, 0.92), H(s, 0.99), 1.2, rng.Int(3, 5),
             {{Kind::Gift, 3}, {Kind::Rabbit, 2}, {Kind::Pigeon, 1}, {Kind::Sled, 1}, {Kind::Snowman, 1}});
}

void BuildMarket(Scene& s, Rng& rng) {
    double line = H(s, 0.52);
    Sky(s, rng, line - 260, 2);
    // The houses behind the market are smaller than in the street, which pushes them into the
    // distance. Their foot is 10 pixels above the horizon line and is covered by nothing but the
    // stalls.
    Buildings(s, rng, 2, line - 10, rng.Uniform(0.7, 0.92),
              {{Kind::TownHouse, 3}, {Kind::Shop, 2}, {Kind::Cottage, 1}}, rng.Uniform(4, 90));
    double flags = H(s, rng.Uniform(0.08, 0.2));
    FloatRow(s, rng, 3, flags, flags + H(s, 0.03), 1.0, rng.Int(1, 3), {{Kind::Bunting, 1}});
    double stalls = H(s, 0.74) + rng.Uniform(-30, 20);
    // The number of stalls is drawn at random, while their size follows the layout: large ones in
    // layout 1, small ones in layout 2.
    const int stallCount[] = {3, 2, 4};
    const double stallScale[] = {1.0, 1.2, 0.82};
    PlaceRow(s, rng, 4, stalls, stalls + 8, stallScale[s.layout], stallCount[rng.Int(0, 2)],
             {{Kind::Stall, 1}}, rng.Uniform(80, 200), false);
    PlaceRow(s, rng, 5, stalls + 20, stalls + 40, 1.05, rng.Int(2, 4),
             {{Kind::Crate, 3}, {Kind::Barrel, 2}, {Kind::Basket, 2}, {Kind::FlowerPot, 1}, {Kind::Cat, 1}},
             50);
    PlaceRow(s, rng, 6, H(s, 0.92), H(s, 0.99), 1.2, rng.Int(3, 5),
             {{Kind::Cart, 1},
              {Kind::Cat, 2},
              {Kind::Dog, 1},
              {Kind::Crate, 2},
              {Kind::Basket, 2},
              {Kind::Pigeon, 2},
              {Kind::Bicycle, 1}});
}

void BuildFarm(Scene& s, Rng& rng) {
    // Layout 1 moves the barn and the silo to the right side and the third building to the left;
    // layout 2 has a cottage instead of the windmill.
    double line = H(s, 0.5);
    Sky(s, rng, line - 150, 4);
    FloatRow(s, rng, 2, 50, 130, 1, rng.Int(1, 2), {{Kind::Gull, 2}, {Kind::Balloon, 1}});
    s.elements.push_back(
        Make(Kind::Barn, 3, s.layout == 1 ? s.width * 0.72 : s.width * 0.28, line + 20, 1.05, rng, s));
    s.elements.push_back(
        Make(Kind::Silo, 3, s.layout == 1 ? s.width * 0.9 : s.width * 0.09, line + 20, 1.0, rng, s));
    s.elements.push_back(Make(s.layout == 2 ? Kind::Cottage : Kind::Windmill, 3,
                              s.layout == 1 ? s.width * 0.3 : s.width * 0.66, line + 14, 0.95, rng, s));
    // The trees share row 3 with the buildings and stand no lower than the barn, so sorting by
    // height within the row paints them behind it.
    PlaceRow(s, rng, 3, line + 10, line + 20, 0.9, 4, {{Kind::RoundTree, 2}, {Kind::PineTree, 1}}, 30);
    PlaceRow(s, rng, 4, line + 60, line + 70, 1.0, 3, {{Kind::Fence, 1}}, 110);
    PlaceRow(s, rng, 5, H(s, 0.76), H(s, 0.8), 1.05, rng.Int(2, 3),
             {{Kind::Cow, 3}, {Kind::Sheep, 2}, {Kind::HayBale, 2}, {Kind::Scarecrow, 1}}, 80);
    PlaceRow(s, rng, 6, H(s, 0.82), H(s, 0.84), 1.1, 1, {{Kind::Tractor, 1}, {Kind::Cart, 1}}, 150);
    PlaceRow(s, rng, 7, H(s, 0.92), H(s, 0.99), 1.2, rng.Int(4, 5),
             {{Kind::Chicken, 3},
              {Kind::Pig, 2},
              {Kind::Duck, 2},
              {Kind::Pumpkin, 2},
              {Kind::Dog, 1},
              {Kind::Basket, 1},
              {Kind::Cat, 1}});
}

void BuildGardenParty(Scene& s, Rng& rng) {
    double line = H(s, 0.52);
    Sky(s, rng, line - 200, 2);
    FloatRow(s, rng, 2, 60, line - 200, 1, rng.Int(2, 3), {{Kind::Balloon, 3}, {Kind::Gull, 1}});
    double trees = rng.Uniform(-40, 10);  // the trees behind the hedge stand nearer or further
    // layout 2: the house the party belongs to stands behind the hedge
    if (s.layout == 2) {
        // In layout 2 the house takes the left part, and the trees are pressed into the right part
        // afterwards.
        s.elements.push_back(Make(Kind::TownHouse, 3, s.width * 0.3, line + 10, 1.0, rng, s));
        PlaceRow(s, rng, 3, line - 10 + trees, line + trees, 1.1, 3,
                 {{Kind::RoundTree, 2}, {Kind::PineTree, 1}}, 20, false);
        // The last three elements are the trees just placed, so the 3 has to match the count
        // above. Their range is squeezed into the right 45 percent: in a picture 1000 wide, x =
        // 200 becomes 550 + 90 = 640.
        for (std::size_t i = s.elements.size() - 3; i < s.elements.size(); ++i)
            s.elements[i].x = s.width * 0.55 + (s.elements[i].x / s.width) * s.width * 0.45;
    } else {
        PlaceRow(s, rng, 3, line - 10 + trees, line + trees, 1.1, rng.Int(3, 6),
                 {{Kind::RoundTree, 2}, {Kind::PineTree, 1}}, 20, false);
    }
    double hedge = line + 16 + rng.Uniform(-20, 25);
    // A hedge is 296 wide. The step is 0.8 to 1.0 of that, drawn anew for each piece, so
    // neighbours overlap or just touch and no hole opens between them.
    for (double x = rng.Uniform(0, 296); x < s.width + 150; x += 296 * rng.Uniform(0.8, 1.0))
        s.elements.push_back(Make(Kind::Hedge, 4, x, hedge, 1.0, rng, s));
    double flags = line - rng.Uniform(100, 170);
    FloatRow(s, rng, 5, flags - 20, flags, 1.0, rng.Int(1, 3), {{Kind::Bunting, 1}});
    // Layout 1 has one large table, the others have two. They are not recorded for later
    // additions.
    PlaceRow(s, rng, 6, H(s, 0.72), H(s, 0.76), s.layout == 1 ? 1.25 : 1.0, s.layout == 1 ? 1 : 2,
             {{Kind::PartyTable, 1}}, 200, false);
    PlaceRow(s, rng, 7, H(s, 0.76), H(s, 0.8), 1.05, rng.Int(3, 4),
             {{Kind::Chair, 3}, {Kind::FlowerBed, 2}, {Kind::Umbrella, 1}, {Kind::Gnome, 1}}, 50);
    PlaceRow(s, rng, 8, H(s, 0.92), H(s, 0.99), 1.2, rng.Int(3, 5),
             {{Kind::Gift, 3},
              {Kind::Dog, 1},
              {Kind::Cat, 1},
              {Kind::Ball, 2},
              {Kind::Gnome, 2},
              {Kind::FlowerPot, 2}});
}

void BuildUnderSea(Scene& s, Rng& rng) {
    // There is no sky here: fish swim in two bands, one far up in row 1 and one in row 4, in front
    // of the wreck and the first plants.
    double line = H(s, 0.62);
    FloatRow(s, rng, 1, 60, H(s, 0.3), 1.0, rng.Int(3, 4),
             {{Kind::Fish, 4}, {Kind::Jellyfish, 2}, {Kind::Turtle, 1}});
    // Layout 1 has no wreck, layout 2 has it on the left and layout 0 on the right. It lies in row
    // 2, so the rocks and corals of row 3 cover its lower edge.
    if (s.layout != 1)
        s.elements.push_back(
            Make(Kind::Wreck, 2, s.layout == 2 ? s.width * 0.3 : s.width * 0.68, line + 30, 1.0, rng, s));
    PlaceRow(s, rng, 3, line + 20, line + 34, 1.0, rng.Int(3, 4),
             {{Kind::Rock, 2}, {Kind::Seaweed, 3}, {Kind::Coral, 3}}, 40);
    FloatRow(s, rng, 4, H(s, 0.34), H(s, 0.5), 1.05, rng.Int(3, 4),
             {{Kind::Fish, 5}, {Kind::Jellyfish, 1}, {Kind::Turtle, 1}});
    PlaceRow(s, rng, 5, H(s, 0.8), H(s, 0.86), 1.1, rng.Int(3, 4),
             {{Kind::Coral, 3}, {Kind::Seaweed, 2}, {Kind::Chest, 1}, {Kind::Rock, 1}}, 50);
    PlaceRow(s, rng, 6, H(s, 0.93), H(s, 0.99), 1.2, rng.Int(4, 5),
             {{Kind::Crab, 2}, {Kind::Starfish, 2}, {Kind::Shell, 2}, {Kind::Bubbles, 1}, {Kind::Chest, 1}});
}

// Wall things of a room: a window, and pictures or a clock, apart from one another.
void RoomWall(Scene& s, Rng& rng, double wall, const std::vector<Weighted>& hangings) {
    // Shares its name with the function that returns the wall's colour; the arguments tell the two
    // apart. Kitchen calls this one with its own list of hangings.
    double wx = s.width * rng.Uniform(0.15, 0.85);
    s.elements.push_back(Make(Kind::WallWindow, 1, wx, wall + 10, 1.15, rng, s));
    int count = rng.Int(1, 3);
    for (int i = 0; i < count; ++i) {
        double x = s.width * rng.Uniform(0.08, 0.92);
        // A thing within 150 pixels of the window's middle is moved by half the width. The
        // remainder keeps it between 0.08 and 0.92 of the width: in a room 1000 wide with the
        // window at 300, x = 350 becomes 850, then 10, then 90.
        if (std::abs(x - wx) < 150) x = std::fmod(x + s.width * 0.5, s.width * 0.84) + s.width * 0.08;
        s.elements.push_back(Make(Choose(rng, hangings), 1, x, wall - rng.Uniform(10, 60), 1.1, rng, s));
    }
    std::vector<Kind> kinds;
    for (const auto& k : hangings) kinds.push_back(k.kind);
    // The fields are row, upper and lower height, scale, floating and the kinds. The heights
    // repeat the range used for the hangings above, so later additions hang among them.
    s.rows.push_back({1, wall - 60, wall - 10, 1.1, false, kinds});
}

void BuildKitchen(Scene& s, Rng& rng) {
    double floor = H(s, 0.62);
    RoomWall(s, rng, floor - H(s, 0.3), {{Kind::Clock, 2}, {Kind::WallFrame, 1}, {Kind::Shelf, 2}});
    // the units along the wall, in an order of their own: one fridge, one or two stoves
    std::vector<Weighted> units = {{Kind::Fridge, 2}, {Kind::Stove, 2}, {Kind::Cabinet, 3}, {Kind::Plant, 1}};
    // One scale for all the units, so that their tops line up, and one gap between them.
    const double unitScale = rng.Uniform(0.95, 1.1), gap = rng.Uniform(0, 40);
    int fridges = 0, stoves = 0;
    for (double x = rng.Uniform(-160, 40); x < s.width + 60;) {
        Kind k = Choose(rng, units);
        // Limits the row to one fridge and two stoves: a further one becomes a cabinet. The draw
        // has been spent by then, so the limit does not shift the numbers that follow.
        if ((k == Kind::Fridge && fridges == 1) || (k == Kind::Stove && stoves == 2)) k = Kind::Cabinet;
        // The comparison counts as 0 or 1. The counting comes after the replacement, so a unit
        // that was turned into a cabinet is not counted.
        fridges += k == Kind::Fridge;
        stoves += k == Kind::Stove;
        const Box& b = Def(k).box;
        double half = (b.x1 - b.x0) / 2 * unitScale;
        s.elements.push_back(Make(k, 3, x + half, floor + 8, unitScale, rng, s));
        if (k == Kind::Cabinet) s.elements.back().parts &= ~1u;  // no television in the kitchen
        // The same walk from left edge to left edge as in Buildings, with its own loop because of
        // the limits and the change to the cabinets.
        x += 2 * half + gap;
    }
    PlaceRow(s, rng, 4, H(s, 0.8), H(s, 0.84), 1.1, rng.Int(1, 2), {{Kind::PartyTable, 2}, {Kind::Chair, 1}},
             rng.Uniform(120, 220), false);
    PlaceRow(s, rng, 5, H(s, 0.84), H(s, 0.88), 1.1, rng.Int(2, 3), {{Kind::Chair, 3}, {Kind::Basket, 1}},
             60);
    PlaceRow(s, rng, 6, H(s, 0.92), H(s, 0.99), 1.2, rng.Int(3, 5),
             {{Kind::Cat, 2},
              {Kind::Pot, 3},
              {Kind::Basket, 2},
              {Kind::Bucket, 1},
              {Kind::Dog, 1},
              {Kind::Crate, 1}});
}

void BuildClassroom(Scene& s, Rng& rng) {
    double floor = H(s, 0.62), wall = floor - H(s, 0.3);
    s.elements.push_back(Make(Kind::Blackboard, 1, s.width * rng.Uniform(0.3, 0.7), wall + 40, 1.0, rng, s));
    // Read back from the element because the board's place was drawn inside the call. Hangings and
    // window are then placed relative to it.
    double bx = s.elements.back().x;
    int hangings = rng.Int(1, 2);
    for (int i = 0; i < hangings; ++i) {
        // Hangings go to the side where the board leaves more room, at least 220 pixels from its
        // middle; the board itself reaches 150 to each side.
        double x = bx < s.width / 2 ? rng.Uniform(bx + 220, s.width - 60) : rng.Uniform(60, bx - 220);
        s.elements.push_back(Make(rng.Chance(0.5) ? Kind::Clock : Kind::WallFrame, 1, x,
                                  wall - rng.Uniform(0, 60), 1.1, rng, s));
    }
    s.rows.push_back({1, wall - 60, wall, 1.1, false, {Kind::Clock, Kind::WallFrame}});
    if (rng.Chance(0.6)) {  // a window on the far side of the board
        // The window is 280 pixels or more from the board's middle. In a narrow picture that would
        // pass the limit of 130 pixels from the side, so min and max bring the two ends of the
        // range together there.
        double x = bx < s.width / 2 ? rng.Uniform(std::min(bx + 280, s.width - 130.0), s.width - 130.0)
                                    : rng.Uniform(130.0, std::max(130.0, bx - 280));
        s.elements.push_back(Make(Kind::WallWindow, 1, x, wall + rng.Uniform(0, 30), 1.05, rng, s));
    }
    PlaceRow(s, rng, 2, floor + 4, floor + 10, 1.05, rng.Int(2, 3),
             {{Kind::Bookcase, 2}, {Kind::Plant, 2}, {Kind::Cabinet, 1}, {Kind::Globe, 1}}, 80);
    // Takes the television off the cabinets of the row just placed. It has to come after that row;
    // the rows below bring no cabinets.
    for (auto& e : s.elements)
        if (e.kind == Kind::Cabinet) e.parts &= ~1u;
    // Two rows of desks, the nearer ones larger, with chairs and smaller things in the rows
    // between and in front. Desks are not recorded, so none appears later.
    PlaceRow(s, rng, 3, H(s, 0.72), H(s, 0.78), 1.0, rng.Int(1, 3), {{Kind::Desk, 1}}, rng.Uniform(90, 160),
             false);
    PlaceRow(s, rng, 4, H(s, 0.8), H(s, 0.83), 1.05, rng.Int(2, 4),
             {{Kind::Chair, 3}, {Kind::Globe, 1}, {Kind::Basket, 1}, {Kind::Cat, 1}}, 80);
    PlaceRow(s, rng, 5, H(s, 0.9), H(s, 0.93), 1.15, rng.Int(1, 3), {{Kind::Desk, 1}}, rng.Uniform(120, 200),
             false);
    PlaceRow(s, rng, 6, H(s, 0.95), H(s, 0.99), 1.2, rng.Int(3, 5),
             {{Kind::Ball, 2},
              {Kind::Basket, 1},
              {Kind::Globe, 1},
              {Kind::Suitcase, 2},
              {Kind::Gift, 1},
              {Kind::Plant, 1},
              {Kind::Chair, 1}});
}

void BuildPark(Scene& s, Rng& rng) {
    double line = H(s, 0.5);
    // This park varies its numbers more than the street does: clouds, things in the air, trees and
    // the fountain all depend on a draw.
    Sky(s, rng, line - 160, rng.Int(2, 4));
    FloatRow(s, rng, 2, 50, 150, 1, rng.Int(1, 3), {{Kind::Kite, 2}, {Kind::Balloon, 2}, {Kind::Gull, 1}});
    PlaceRow(s, rng, 3, line + 6, line + 16, rng.Uniform(0.9, 1.1), rng.Int(4, 6),
             {{Kind::RoundTree, 3}, {Kind::PineTree, 1}, {Kind::Bush, 1}}, 20);
    // In six of ten parks. The fountain shares row 4 with lamps and benches, so their heights
    // decide what is in front.
    if (rng.Chance(0.6))
        s.elements.push_back(
            Make(Kind::Fountain, 4, s.width * rng.Uniform(0.25, 0.75), H(s, 0.7), 1.0, rng, s));
    PlaceRow(s, rng, 4, H(s, 0.66), H(s, 0.72), 1.0, rng.Int(2, 3),
             {{Kind::LampPost, 2}, {Kind::Bench, 2}, {Kind::FlowerBed, 2}, {Kind::Bin, 1}}, 60);
    PlaceRow(s, rng, 5, H(s, 0.8), H(s, 0.86), 1.1, rng.Int(2, 4),
             {{Kind::Bench, 2},
              {Kind::Dog, 2},
              {Kind::Bicycle, 1},
              {Kind::Bush, 1},
              {Kind::Duck, 2},
              {Kind::Rabbit, 1}});
    PlaceRow(s, rng, 6, H(s, 0.93), H(s, 0.99), 1.2, rng.Int(3, 5),
             {{Kind::Duck, 2},
              {Kind::Pigeon, 2},
              {Kind::Ball, 2},
              {Kind::FlowerPot, 1},
              {Kind::Dog, 1},
              {Kind::Cat, 1}});
}

void BuildHarbour(Scene& s, Rng& rng) {
    // The two lines that DrawGround uses as well: the horizon at 0.4 and the quay's edge at 0.66.
    // The water lies between them.
    double line = H(s, 0.4), quay = H(s, 0.66);
    Sky(s, rng, line - 60, rng.Int(3, 4));
    FloatRow(s, rng, 2, 50, line - 60, 1, rng.Int(2, 3), {{Kind::Gull, 3}, {Kind::Kite, 1}});
    if (rng.Chance(0.6))
        s.elements.push_back(
            Make(Kind::Lighthouse, 3, s.width * (rng.Chance(0.5) ? 0.1 : 0.9), line + 6, 0.6, rng, s));
    // The town on the far shore: ordinary houses at 0.6 of their size, not recorded for later
    // additions.
    PlaceRow(s, rng, 3, line + 2, line + 6, 0.6, rng.Int(3, 5), {{Kind::TownHouse, 2}, {Kind::Cottage, 1}},
             120, false);
    // The boats lie between 0.12 of the height below the horizon and 10 pixels above the quay, so
    // they do not run onto the stones.
    PlaceRow(s, rng, 4, line + H(s, 0.12), quay - 10, 0.9, rng.Int(2, 4),
             {{Kind::Sailboat, 3}, {Kind::Buoy, 1}}, 80);
    PlaceRow(s, rng, 5, quay + 30, quay + 50, 1.05, rng.Int(3, 4),
             {{Kind::Crate, 3}, {Kind::Barrel, 2}, {Kind::Bollard, 2}, {Kind::LampPost, 1}, {Kind::Cart, 1}},
             60);
    PlaceRow(s, rng, 6, H(s, 0.93), H(s, 0.99), 1.2, rng.Int(3, 5),
             {{Kind::Cat, 2},
              {Kind::Crate, 2},
              {Kind::Barrel, 1},
              {Kind::Bollard, 2},
              {Kind::Basket, 1},
              {Kind::Dog, 1},
              {Kind::Fish, 1}});
}

void BuildCastle(Scene& s, Rng& rng) {
    double line = H(s, 0.5);
    Sky(s, rng, line - 260, rng.Int(2, 3));
    FloatRow(s, rng, 2, 40, 120, 1, rng.Int(1, 2), {{Kind::Gull, 2}, {Kind::Balloon, 1}});
    int towers = rng.Int(2, 3);
    // Each tower has an equal part of the width and moves within it by up to 0.4 of that part.
    // They stand in front of the curtain wall, which belongs to the ground and is painted before
    // all elements.
    for (int i = 0; i < towers; ++i)
        s.elements.push_back(Make(Kind::Tower, 3, s.width * (i + 0.5 + rng.Uniform(-0.4, 0.4)) / towers,
                                  line + rng.Uniform(-10, 30), rng.Uniform(0.85, 1.0), rng, s));
    PlaceRow(s, rng, 4, line + 30, line + 50, 1.0, rng.Int(2, 4),
             {{Kind::Flag, 2}, {Kind::PineTree, 2}, {Kind::HayBale, 1}, {Kind::Cart, 1}, {Kind::Rock, 1}},
             50);
    PlaceRow(s, rng, 5, H(s, 0.78), H(s, 0.84), 1.1, rng.Int(2, 4),
             {{Kind::Barrel, 2},
              {Kind::Crate, 1},
              {Kind::Chicken, 2},
              {Kind::Dog, 1},
              {Kind::Cart, 1},
              {Kind::Flag, 1}});
    PlaceRow(s, rng, 6, H(s, 0.93), H(s, 0.99), 1.2, rng.Int(3, 5),
             {{Kind::Chicken, 2},
              {Kind::Pumpkin, 2},
              {Kind::Basket, 2},
              {Kind::Cat, 1},
              {Kind::Chest, 1},
              {Kind::Rabbit, 1}});
}

void BuildJungle(Scene& s, Rng& rng) {
    double line = H(s, 0.48);
    Sky(s, rng, line - 200, rng.Int(1, 2));
    // The tall trees form the background and are not recorded for later additions. Parrots fly in
    // two bands, one behind and one in front of the row of ferns.
    PlaceRow(s, rng, 2, line - 10, line + 10, rng.Uniform(1.0, 1.2), rng.Int(5, 7),
             {{Kind::PalmTree, 3}, {Kind::RoundTree, 2}, {Kind::Bush, 1}}, 10, false);
    FloatRow(s, rng, 3, H(s, 0.12), H(s, 0.36), 1.0, rng.Int(2, 3), {{Kind::Parrot, 1}});
    PlaceRow(s, rng, 4, H(s, 0.68), H(s, 0.74), 1.05, rng.Int(3, 4),
             {{Kind::Fern, 3}, {Kind::Bush, 2}, {Kind::Rock, 1}, {Kind::Tent, 1}}, 50);
    FloatRow(s, rng, 5, H(s, 0.44), H(s, 0.58), 1.0, rng.Int(1, 2), {{Kind::Parrot, 1}});
    PlaceRow(s, rng, 6, H(s, 0.93), H(s, 0.99), 1.2, rng.Int(3, 5),
             {{Kind::Fern, 2},
              {Kind::Crate, 1},
              {Kind::Chest, 1},
              {Kind::Basket, 1},
              {Kind::Suitcase, 1},
              {Kind::Rock, 1},
              {Kind::FlowerPot, 1}});
}

void BuildTrainStation(Scene& s, Rng& rng) {
    double line = H(s, 0.5);
    Sky(s, rng, line - 240, rng.Int(2, 3));
    FloatRow(s, rng, 2, 50, 130, 1, rng.Int(1, 2), {{Kind::Gull, 1}, {Kind::Balloon, 1}});
    Buildings(s, rng, 3, line, rng.Uniform(0.75, 0.9), {{Kind::TownHouse, 3}, {Kind::Shop, 2}},
              rng.Uniform(10, 80));
    PlaceRow(
        s, rng, 4, H(s, 0.56), H(s, 0.58), 0.95, rng.Int(2, 4),
        {{Kind::LampPost, 2}, {Kind::Bench, 2}, {Kind::Bin, 1}, {Kind::FlowerPot, 1}, {Kind::Mailbox, 1}},
        50);
    // In three of four pictures a train stands on the track. Row 5 puts it in front of the things
    // on the back platform and behind those on the near one.
    if (rng.Chance(0.75))
        s.elements.push_back(Make(Kind::Train, 5, s.width * rng.Uniform(0.3, 0.7), H(s, 0.72),
                                  rng.Uniform(0.95, 1.05), rng, s));
    PlaceRow(s, rng, 6, H(s, 0.84), H(s, 0.88), 1.1, rng.Int(2, 4),
             {{Kind::Bench, 2}, {Kind::Suitcase, 2}, {Kind::Bicycle, 1}, {Kind::Bin, 1}, {Kind::Dog, 1}}, 60);
    PlaceRow(s, rng, 7, H(s, 0.94), H(s, 0.99), 1.2, rng.Int(3, 5),
             {{Kind::Suitcase, 3},
              {Kind::Pigeon, 2},
              {Kind::Cat, 1},
              {Kind::FlowerPot, 1},
              {Kind::Dog, 1},
              {Kind::Basket, 1}});
}

void BuildCampSite(Scene& s, Rng& rng) {
    double line = H(s, 0.5);
    Sky(s, rng, line - 220, rng.Int(1, 3));
    FloatRow(s, rng, 2, 50, 140, 1, rng.Int(1, 2), {{Kind::Gull, 2}, {Kind::Kite, 1}});
    double woods = rng.Uniform(-40, 20);  // the edge of the woods, nearer or further
    // The edge of the woods moves as a whole, up to 40 pixels further or 20 nearer, so the trees
    // keep their order in depth.
    PlaceRow(s, rng, 3, line + 4 + woods, line + 14 + woods, rng.Uniform(0.85, 1.05), rng.Int(4, 7),
             {{Kind::PineTree, 4}, {Kind::RoundTree, 1}}, 10, false);
    // Each tent gets an equal part of the width: with two of them the middles are at a quarter and
    // three quarters, moved by up to 0.15 of the width.
    int tents = rng.Int(1, 2);
    for (int i = 0; i < tents; ++i)
        s.elements.push_back(Make(Kind::Tent, 4, s.width * (i + 0.5 + rng.Uniform(-0.3, 0.3)) / tents,
                                  H(s, 0.7) + rng.Uniform(-30, 30), rng.Uniform(0.9, 1.05), rng, s));
    PlaceRow(s, rng, 5, H(s, 0.8), H(s, 0.85), 1.1, rng.Int(2, 4),
             {{Kind::Campfire, 2},
              {Kind::Chair, 2},
              {Kind::Bicycle, 1},
              {Kind::Rock, 1},
              {Kind::Fox, 1},
              {Kind::Basket, 1}},
             60);
    PlaceRow(s, rng, 6, H(s, 0.93), H(s, 0.99), 1.2, rng.Int(3, 5),
             {{Kind::Rabbit, 2},
              {Kind::Fox, 1},
              {Kind::Bucket, 2},
              {Kind::Basket, 1},
              {Kind::Crate, 1},
              {Kind::Dog, 1},
              {Kind::Pot, 1}});
}

// Where the ground begins, as a share of the height. The builders write the same numbers again for
// their own lines, so a change here needs one there. The last return serves values that the switch
// does not name.
double HorizonOf(const Scene& s) {
    switch (s.theme) {
        case Theme::Street:
            return s.layout == 1 ? 0.56 : 0.52;
        case Theme::LivingRoom:
            return 0.62;
        case Theme::Beach:
            return 0.33;
        case Theme::WinterVillage:
        case Theme::Farm:
            return 0.5;
        case Theme::Market:
        case Theme::GardenParty:
            return 0.52;
        case Theme::UnderSea:
        case Theme::Kitchen:
        case Theme::Classroom:
            return 0.62;
        case Theme::Harbour:
            return 0.4;
        case Theme::Jungle:
            return 0.48;
        case Theme::Park:
        case Theme::Castle:
        case Theme::TrainStation:
        case Theme::CampSite:
            return 0.5;
    }
    return 0.5;
}

void SortElements(Scene& s) {
    // The list's order is the painting order: rows from far to near, and within a row the things
    // higher up first. The sort is stable, so objects with equal heights, such as the houses of
    // one row, keep the order in which they were placed.
    std::stable_sort(s.elements.begin(), s.elements.end(), [](const Element& a, const Element& b) {
        return a.row != b.row ? a.row < b.row : a.y < b.y;
    });
}

// Paints one element within its bounds b: shadow, outline, the object itself, light and, in the
// evening, tint and lights. The context must be in scene coordinates. The table is indexed without
// a check here, so the kind has to be valid.
void DrawElement(cairo_t* cr, const Scene& s, const Element& e, const IntRect& b) {
    const auto& entry = Table()[static_cast<std::size_t>(e.kind)];
    const KindDef& d = entry.def;
    cairo_save(cr);
    // Nothing is painted outside the bounds, so whoever repaints that rectangle has caught all
    // traces of the element.
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_clip(cr);
    // A negative horizontal factor mirrors the drawing about its anchor. The height always uses
    // the plain scale.
    double sx = e.flip ? -e.scale : e.scale;
    if (d.shadow) {
        // The shadow's half width is 0.42 of the box, so a little narrower than the object. Its
        // middle is the middle of the box, which for palm trees and the like is not the anchor. It
        // is painted before the group and therefore gets no outline.
        double half = (d.box.x1 - d.box.x0) * 0.42 * e.scale;
        Ell(cr, e.x + (d.box.x0 + d.box.x1) / 2 * sx, e.y, half, 5 * e.scale);
        cairo_set_source_rgba(cr, 0.1, 0.08, 0.12, 0.2);
        cairo_fill(cr);
    }
    Ctx ctx{s.evening, false};
    // The object is drawn onto a transparent layer first. The layer's coverage is then the
    // silhouette, which the steps below use as a mask for outline, light and tint.
    cairo_push_group(cr);
    cairo_save(cr);
    cairo_translate(cr, e.x, e.y);
    cairo_scale(cr, sx, e.scale);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    entry.draw(cr, e, ctx);
    cairo_restore(cr);
    cairo_pattern_t* group = cairo_pop_group(cr);
    // cairo_pop_group gives the pattern a matrix that puts the layer back where it was drawn. It
    // is kept, as the shifts below are built on it and the object itself needs it again.
    cairo_matrix_t base;
    cairo_pattern_get_matrix(group, &base);
    // one outline around the whole silhouette: the silhouette's mask, shifted all around
    RGB ink = Mix(Darker(e.colors[0], 0.72), kInk, 0.55);
    SetColor(cr, ink);
    // Eight copies of the silhouette in the ink colour, moved by the outline's width in steps of
    // 45 degrees. A pattern's matrix leads from the picture to the pattern, so the offset is
    // negative: for k = 0 it is -2.4 and the copy moves to the right. The object's scale is no
    // longer in force here, so the outline is equally wide on small and large objects.
    for (int k = 0; k < 8; ++k) {
        double a = k * PI / 4;
        cairo_matrix_t shift, m;
        cairo_matrix_init_translate(&shift, -OUTLINE * std::cos(a), -OUTLINE * std::sin(a));
        cairo_matrix_multiply(&m, &shift, &base);
        cairo_pattern_set_matrix(group, &m);
        cairo_mask(cr, group);
    }
    // The unshifted matrix has to be back before the object is painted, or it would land where the
    // last copy of the outline was.
    cairo_pattern_set_matrix(group, &base);
    cairo_set_source(cr, group);
    cairo_paint(cr);
    // soft light from the top left
    double bx0 = e.x + std::min(d.box.x0 * sx, d.box.x1 * sx), by0 = e.y + d.box.y0 * e.scale;
    double bw = (d.box.x1 - d.box.x0) * e.scale, bh = (d.box.y1 - d.box.y0) * e.scale;
    cairo_pattern_t* light = cairo_pattern_create_linear(bx0, by0, bx0 + bw * 0.5, by0 + bh);
    // Sixteen percent white at the upper left fades to nothing in the middle and turns into
    // sixteen percent dark at the other end. Masking with the silhouette keeps it off the
    // background and the outline.
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(light, 0.5, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(light, 1, 0.05, 0.02, 0.1, 0.16);
    cairo_set_source(cr, light);
    cairo_mask(cr, group);
    cairo_pattern_destroy(light);
    if (s.evening) {
        // The dark blue goes over the object's silhouette. The second call of the drawing function
        // comes after it and paints straight into the picture, not into the layer, so its colours
        // are neither tinted nor outlined. It needs the same move and scale as the first call.
        cairo_set_source_rgba(cr, 0.10, 0.10, 0.30, 0.34);
        cairo_mask(cr, group);
        ctx.lights = true;
        cairo_save(cr);
        cairo_translate(cr, e.x, e.y);
        cairo_scale(cr, sx, e.scale);
        entry.draw(cr, e, ctx);
        cairo_restore(cr);
    }
    // The layer is a picture of its own and is released once the last mask has been made from it.
    cairo_pattern_destroy(group);
    cairo_restore(cr);
}

// Edges that just touch do not count as overlapping, since the rectangles end before their right
// and lower limits.
bool Intersects(const IntRect& a, double x0, double y0, double x1, double y1) {
    return a.x < x1 && x0 < a.x + a.w && a.y < y1 && y0 < a.y + a.h;
}

void DrawAll(cairo_t* cr, const Scene& s, bool backdropOnly) {
    DrawBackdrop(cr, s);
    // Stops before the ground: what RenderBackdrop shows is the wall, the water or the sky alone.
    if (backdropOnly) return;
    DrawGround(cr, s, HorizonOf(s));
    double x0, y0, x1, y1;
    // The clip is read in scene coordinates, as the callers have moved the context. For a small
    // region this spares the drawing of elements that lie elsewhere; backdrop and ground are
    // painted in any case and cut by the clip.
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    // The list is painted as it stands, so it has to be in the order of SortElements;
    // InsertElement keeps it so.
    for (const auto& e : s.elements) {
        if (!e.present) continue;
        IntRect b = ElementBounds(s, e);
        if (b.Empty() || !Intersects(b, x0, y0, x1, y1)) continue;
        DrawElement(cr, s, e, b);
    }
}

}  // namespace

std::string ThemeName(Theme theme) {
    // The names follow the order of the Theme values, and the value is used as the index without a
    // check. A new theme needs its name at the matching place.
    static const char* names[] = {"street",  "living room", "beach",         "winter village",
                                  "market",  "farm",        "garden party",  "under the sea",
                                  "kitchen", "classroom",   "park",          "harbour",
                                  "castle",  "jungle",      "train station", "camp site"};
    return names[static_cast<int>(theme)];
}

const KindDef& Def(Kind kind) {
    static_assert(static_cast<int>(Kind::Count) > 0);
    // at throws for a kind that has no row in the table, so a kind added without a row is noticed
    // at its first use here.
    return Table().at(static_cast<std::size_t>(kind)).def;
}

std::string KindName(Kind kind) {
    return Def(kind).name;
}

// The bright colours in their fixed order, returned by reference to a list that exists for the
// whole run.
const std::vector<RGB>& Palette() {
    return kBright;
}

// The pixels that an element can touch: its box, moved and scaled, plus outline, 2 pixels for soft
// edges and the shadow, cut to the picture. A car at (300, 500) with scale 1 has the box 212 to
// 388 by 408 to 500; with the shadow down to 506 and 4.4 pixels around, the result starts at (207,
// 403) and is 186 by 108. An element that is not present has empty bounds.
IntRect ElementBounds(const Scene& s, const Element& e) {
    if (!e.present) return {};
    const KindDef& d = Def(e.kind);
    double sx = e.flip ? -e.scale : e.scale;
    double xa = e.x + d.box.x0 * sx, xb = e.x + d.box.x1 * sx;
    // For a mirrored element the box's left side becomes the right one, so the two ends are
    // sorted.
    double x0 = std::min(xa, xb), x1 = std::max(xa, xb);
    double y0 = e.y + d.box.y0 * e.scale, y1 = e.y + d.box.y1 * e.scale;
    // The shadow reaches 5 units below the anchor; 6 are reserved. Objects whose box already goes
    // lower are not changed.
    if (d.shadow) y1 = std::max(y1, e.y + 6 * e.scale);
    int ix0 = std::max(0, static_cast<int>(std::floor(x0 - OUTLINE - 2)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0 - OUTLINE - 2)));
    int ix1 = std::min(s.width, static_cast<int>(std::ceil(x1 + OUTLINE + 2)));
    int iy1 = std::min(s.height, static_cast<int>(std::ceil(y1 + OUTLINE + 2)));
    // An element wholly outside the picture ends here with empty bounds, and the drawing functions
    // skip it.
    if (ix1 <= ix0 || iy1 <= iy0) return {};
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

Scene GenerateScene(Rng& rng, int index, int width, int height) {
    Scene s;
    s.width = width;
    s.height = height;
    // Pictures are counted from 1, and the themes take turns. The index must be at least 1, as a
    // negative remainder is no valid theme.
    s.theme = static_cast<Theme>((index - 1) % THEME_COUNT);
    s.layout = rng.Int(0, 2);
    // The backdrops of a theme's pictures: the time of day, the season and the wall run through
    // their 36 combinations and the floor follows their sum, so that two of a theme's first 36
    // pictures have at most two of the four choices alike; the next 36 shift the floor by one,
    // and so on through all 144.
    const int k = (index - 1) / THEME_COUNT;
    // The counter k is split like digits. For k = 5 the hour is 5 % 3 = 2, the season 5 / 3 = 1
    // and the wall 5 / 9 = 0; the floor is then (2 + 1 + 0 + 0) % 4 = 3.
    s.backdrop.time = k % BACKDROP_TIMES;
    s.backdrop.season = k / BACKDROP_TIMES % BACKDROP_SEASONS;
    s.backdrop.wall = k / (BACKDROP_TIMES * BACKDROP_SEASONS) % BACKDROP_WALLS;
    const int round = k / (BACKDROP_TIMES * BACKDROP_SEASONS * BACKDROP_WALLS);
    s.backdrop.floor = (s.backdrop.time + s.backdrop.season + s.backdrop.wall + round) % BACKDROP_FLOORS;
    // Under the sea the flag stays off, so objects are not tinted there; the water shows the hour
    // instead. This has to be set before the builders run, because they choose between sun and
    // moon by it.
    s.evening = s.backdrop.time == 1 && s.theme != Theme::UnderSea;
    switch (s.theme) {
        case Theme::Street:
            BuildStreet(s, rng);
            break;
        case Theme::LivingRoom:
            BuildLivingRoom(s, rng);
            break;
        case Theme::Beach:
            BuildBeach(s, rng);
            break;
        case Theme::WinterVillage:
            BuildWinter(s, rng);
            break;
        case Theme::Market:
            BuildMarket(s, rng);
            break;
        case Theme::Farm:
            BuildFarm(s, rng);
            break;
        case Theme::GardenParty:
            BuildGardenParty(s, rng);
            break;
        case Theme::UnderSea:
            BuildUnderSea(s, rng);
            break;
        case Theme::Kitchen:
            BuildKitchen(s, rng);
            break;
        case Theme::Classroom:
            BuildClassroom(s, rng);
            break;
        case Theme::Park:
            BuildPark(s, rng);
            break;
        case Theme::Harbour:
            BuildHarbour(s, rng);
            break;
        case Theme::Castle:
            BuildCastle(s, rng);
            break;
        case Theme::Jungle:
            BuildJungle(s, rng);
            break;
        case Theme::TrainStation:
            BuildTrainStation(s, rng);
            break;
        case Theme::CampSite:
            BuildCampSite(s, rng);
            break;
    }
    // The order of the last two steps matters: ids are given after sorting, so they run from 1 in
    // painting order.
    SortElements(s);
    for (std::size_t i = 0; i < s.elements.size(); ++i) s.elements[i].id = static_cast<int>(i) + 1;
    return s;
}

// Makes an element that fits the scene without adding it; InsertElement does that. It takes one of
// the recorded bands and one of its kinds, each with equal chance. False means that the scene has
// no band to offer, and out is then left as it was.
bool MakeNewElement(const Scene& s, Rng& rng, Element& out) {
    if (s.rows.empty()) return false;
    const RowSpec& row = s.rows[static_cast<std::size_t>(rng.Int(0, static_cast<int>(s.rows.size()) - 1))];
    if (row.kinds.empty()) return false;
    Kind k = row.kinds[static_cast<std::size_t>(rng.Int(0, static_cast<int>(row.kinds.size()) - 1))];
    double y = rng.Uniform(row.y0, row.y1);
    // The same rule as in PlaceRow, so a new object has the size that its neighbours at this
    // height have.
    double depth = row.y1 > row.y0 ? (y - row.y0) / (row.y1 - row.y0) : 0.5;
    // The element comes without an id, as Make gives none. Its x keeps 60 pixels from the sides
    // but does not look at what is already there.
    out = Make(k, row.row, rng.Uniform(60, s.width - 60), y, row.scale * (0.92 + 0.16 * depth), rng, s);
    return true;
}

// Finds the first element that has to be painted later and inserts before it, so the list stays
// sorted and a new element follows those with the same row and height. The returned index is valid
// until the next change. Elements behind it move by one place, so indexes and references taken
// earlier no longer fit, while ids do.
std::size_t InsertElement(Scene& s, const Element& e) {
    auto pos = std::find_if(s.elements.begin(), s.elements.end(),
                            [&](const Element& t) { return t.row != e.row ? t.row > e.row : t.y > e.y; });
    auto it = s.elements.insert(pos, e);
    return static_cast<std::size_t>(it - s.elements.begin());
}

// The whole picture is the region that covers it, so both ways use the same code.
Surface RenderScene(const Scene& scene) {
    return RenderRegion(scene, {0, 0, scene.width, scene.height});
}

Surface RenderRegion(const Scene& scene, const IntRect& r) {
    Surface s = MakeSurface(r.w, r.h);
    cairo_t* cr = cairo_create(s.get());
    // Moves the region's corner to the surface's origin, so everything below can go on using scene
    // coordinates. The rectangle that follows is in those coordinates too; as a clip it tells
    // DrawAll which elements it may skip.
    cairo_translate(cr, -r.x, -r.y);
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_clip(cr);
    DrawAll(cr, scene, false);
    cairo_destroy(cr);
    // cairo may hold back drawing, so the surface is flushed before the caller reads its pixels.
    cairo_surface_flush(s.get());
    return s;
}

// One element without backdrop, ground or neighbours, at the place in the region r where it would
// be in the picture. The scene is still needed for its size and for the evening look. An element
// that is absent or outside the picture leaves the surface as MakeSurface made it.
Surface RenderElementAlone(const Scene& scene, const Element& e, const IntRect& r) {
    Surface s = MakeSurface(r.w, r.h);
    cairo_t* cr = cairo_create(s.get());
    cairo_translate(cr, -r.x, -r.y);
    IntRect b = ElementBounds(scene, e);
    if (!b.Empty()) DrawElement(cr, scene, e, b);
    cairo_destroy(cr);
    cairo_surface_flush(s.get());
    return s;
}

// The full size without any move or clip, since the backdrop is needed as a whole.
Surface RenderBackdrop(const Scene& scene) {
    Surface s = MakeSurface(scene.width, scene.height);
    cairo_t* cr = cairo_create(s.get());
    DrawAll(cr, scene, true);
    cairo_destroy(cr);
    cairo_surface_flush(s.get());
    return s;
}

}  // namespace content
