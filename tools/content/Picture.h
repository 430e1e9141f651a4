#pragma once
// Picture pairs: a scene, 3 to 9 differences and the picture's bundle.
//
// A picture is the base image plus one detail patch per difference: the copy with differences
// shows every patch over the base at its rectangle, the copy without shows the base alone. The
// layout JSON (the picture's object template, asset "<id>", entry "<id>.json"):
//
//   {"format": "dovetide-picture-layout", "version": 1, "id": "picture_001",
//    "width": 1000, "height": 700, "image": "picture_001_base", "difficulty": 1,
//    "frame_sprite": "diff_frame", "mask_sprite": "white",
//    "differences": [
//      {"id": 1, "difference_type": 0, "kind": "colour", "element": "house",
//       "image": "picture_001_diff_1",
//       "rect": {"x": 412, "y": 288, "w": 96, "h": 74},
//       "polygon": [[x, y], ...],
//       "frame": {"x": .., "y": .., "w": .., "h": ..},
//       "visible_pixels": 1830, "delta_e": 41.5, "lightness_pixels": 1700}, ...]}
//
// Coordinates are reference pixels of the picture, origin at the top-left corner, y down. ids
// run 1..n without gaps; difference_type is EASY 0, MEDIUM 1, HARD 2; "polygon" is the tap area
// (an octagon around the patch); "frame" is where the ring ("diff_frame") and its fill mask
// ("white") go when the difference is found. Both sprites travel in the picture's bundle.
//
// Guarantees, checked when a picture is made and again by CheckPictureBundle on the written
// bundle: the two copies differ only inside the difference rectangles; each rectangle is at
// least MIN_AREA_SIDE pixels in both directions; rectangles do not overlap; inside each, at
// least MIN_VISIBLE_PIXELS pixels differ by a CIE76 ΔE of VISIBLE_DELTA_E or more, and at least
// MIN_LIGHTNESS_PIXELS pixels differ in CIELAB lightness by MIN_LIGHTNESS_DELTA or more (no
// difference is a change of hue alone).

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "tools/content/Raster.h"

namespace content {

constexpr int PICTURE_WIDTH = 1000;
constexpr int PICTURE_HEIGHT = 700;
constexpr int MIN_AREA_SIDE = 48;
constexpr int MAX_AREA_SIDE = 300;
constexpr double VISIBLE_DELTA_E = 12;
constexpr int MIN_VISIBLE_PIXELS = 150;
constexpr double MIN_LIGHTNESS_DELTA = 8;
constexpr int MIN_LIGHTNESS_PIXELS = 120;
constexpr int MIN_DIFFERENCES = 3;
constexpr int MAX_DIFFERENCES = 9;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Overlaps(const Rect& o, int gap = 0) const {
        return x < o.x + o.w + gap && o.x < x + w + gap && y < o.y + o.h + gap && o.y < y + h + gap;
    }
};

struct DifferenceArea {
    int id = 0;
    int type = 0;         // EASY 0, MEDIUM 1, HARD 2
    std::string kind;     // "appear", "disappear", "colour", "size", "shape", "position"
    std::string element;  // what changed
    Rect rect;
    int visiblePixels = 0;
    int lightnessPixels = 0;
    double meanDeltaE = 0;
    Bytes patchPng;
};

struct Picture {
    std::string resourceId;  // "picture_007": also the bundle's name
    int width = PICTURE_WIDTH, height = PICTURE_HEIGHT;
    int difficulty = 0;  // DifficultyType
    std::vector<DifferenceArea> differences;
    Bytes basePng;
    nlohmann::ordered_json layout;
    Bytes bundle;       // the archive
    Surface base;       // kept for previews
    Surface withDiffs;  // base with every patch
};

std::string PictureResourceId(int index);  // 1-based
// Deterministic from (seed, index).
Picture GeneratePicture(std::uint64_t seed, int index, const Bytes& framePng, const Bytes& whitePng,
                        bool keepSurfaces);

// Measures the change between two same-sized images inside a rectangle.
struct ChangeStats {
    int changedPixels = 0;  // any channel differs
    int visiblePixels = 0;
    int lightnessPixels = 0;
    double meanDeltaE = 0;
};
ChangeStats MeasureChange(cairo_surface_t* a, cairo_surface_t* b, const Rect& r);

// Problems found in a picture bundle (empty when it keeps every guarantee). `expectedCount` is
// the length of the picture's difference list in the content (-1: not checked).
std::vector<std::string> CheckPictureBundle(engine::AssetBundle& bundle, int expectedCount);

}  // namespace content
