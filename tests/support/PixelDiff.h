#pragma once
// How far two frames of the same size differ, pixel by pixel: the number of pixels whose largest
// colour channel difference exceeds a small and a large threshold. Edge sampling moves single
// columns and rows of texels; a wrong draw changes whole regions.

#include <algorithm>
#include <cstdlib>

#include "engine/render/Texture.h"

namespace test {

struct PixelDiff {
    int differing = 0;  // by more than 2 of 255 in some channel
    int far = 0;        // by more than 96
};

inline PixelDiff ComparePixels(const engine::PixelBuffer& a, const engine::PixelBuffer& b) {
    PixelDiff d;
    if (a.width != b.width || a.height != b.height) return {a.width * a.height, a.width * a.height};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const engine::Rgba8 p = a.Pixel(x, y), q = b.Pixel(x, y);
            const int m = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            d.differing += m > 2;
            d.far += m > 96;
        }
    return d;
}

}  // namespace test
