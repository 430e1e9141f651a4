#pragma once
// Colours, CIELAB and the cairo image helpers of the toolchain: PNG encoding and decoding in
// memory, cropping, pixel access.

#include <cairo/cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace content {

using Bytes = std::vector<std::uint8_t>;

struct RGB {
    double r = 0, g = 0, b = 0;
};

RGB Hex(std::uint32_t rgb);
RGB Mix(RGB a, RGB b, double t);
RGB Darker(RGB c, double amount);
RGB Lighter(RGB c, double amount);

struct Lab {
    double L = 0, a = 0, b = 0;
};
Lab ToLab(RGB c);
Lab PixelToLab(std::uint32_t argb);
// An sRGB channel (0 to 1, or one byte) in linear light.
double ToLinear(double c);
double ByteToLinear(std::uint32_t byte);
// CIELAB of a colour in linear RGB (0 to 1 per channel).
Lab LinearToLab(double r, double g, double b);
// CIE76 colour difference.
double DeltaE(const Lab& x, const Lab& y);
// CIEDE2000 colour difference (kL = kC = kH = 1).
double DeltaE2000(const Lab& x, const Lab& y);

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

Surface MakeSurface(int width, int height);
Bytes EncodePng(cairo_surface_t* surface);
// For opaque images: an RGB PNG without the alpha channel (smaller).
Bytes EncodePngOpaque(cairo_surface_t* surface);
// Nothing when the bytes are not a PNG. Always an ARGB32 surface (opaque PNGs get alpha 255).
Surface DecodePng(const Bytes& png);
Surface Crop(cairo_surface_t* surface, int x, int y, int w, int h);

// Read access to an ARGB32 surface (premultiplied; the scenes are opaque).
struct PixelView {
    const std::uint8_t* data = nullptr;
    int width = 0, height = 0, stride = 0;
    explicit PixelView(cairo_surface_t* s);
    std::uint32_t At(int x, int y) const {
        return *reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride +
                                                       x * 4);
    }
};

void SetColor(cairo_t* cr, RGB c, double alpha = 1.0);

}  // namespace content
