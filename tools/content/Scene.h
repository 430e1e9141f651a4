#pragma once
// Countryside scenes for the picture pairs: a list of elements (sky, sun or moon, clouds, hills,
// houses, trees, bushes, flowers, fences, animals, vehicles, birds, balloons) laid out from a
// seed and drawn with cairo. A difference is one change to one element (see Picture.h), so a
// scene is drawn again with the change applied and compared with the original.

#include <cairo/cairo.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/Raster.h"
#include "tools/content/Rng.h"

namespace content {

enum class ElementKind {
    Sky,
    Sun,
    Moon,
    Cloud,
    Hill,
    House,
    Tree,
    Bush,
    Flower,
    Fence,
    Sheep,
    Cat,
    Car,
    Bird,
    Balloon
};

struct Element {
    ElementKind kind = ElementKind::Sky;
    double x = 0, y = 0;  // anchor: bottom centre for things on the ground, centre for things in the sky
    double scale = 1;
    int variant = 0;
    bool flip = false;
    bool present = true;
    std::uint32_t parts = ~0u;  // optional parts shown (chimney, windows, apples, ...), one bit each
    std::array<RGB, 4> colors{};
};

struct Scene {
    int width = 1000, height = 700;
    bool night = false;
    std::vector<Element> elements;  // in drawing order
};

Scene GenerateScene(Rng& rng, int width, int height);
void DrawElement(cairo_t* cr, const Element& e, bool night);
void DrawScene(cairo_t* cr, const Scene& scene);
Surface RenderScene(const Scene& scene);

// Number of optional-part bits the kind uses (0 when it has none).
int PartCount(ElementKind kind);
// Colour slots that can be changed for a difference.
int ColorSlots(ElementKind kind);
std::string KindName(ElementKind kind);
// A new small element for an "appears" difference, placed near (x, y).
Element MakeSmallElement(Rng& rng, double x, double y, bool sky);
// Colours that the scenes pick from.
const std::vector<RGB>& Palette();

}  // namespace content
