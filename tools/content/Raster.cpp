/*
 * Converts colours from sRGB through linear light to CIELAB, measures how far apart two of them
 * are, and carries cairo images to and from PNG bytes held in memory. Both Lab routes end in
 * LinearToLab: ToLab computes the exact curve for fractional channels, while PixelToLab looks its
 * bytes up in a table. PNG data passes through small callbacks that append to or read from a byte
 * vector. DecodePng leans on Crop to bring other pixel formats to ARGB32, and EncodePngOpaque
 * reads its pixels through PixelView.
 */
#include "tools/content/Raster.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace content {

RGB Hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}
// Blends the stored sRGB values, not linear light, and does not clamp t. Darker(c, 0.2) therefore
// keeps 80% of each channel.
RGB Mix(RGB a, RGB b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
RGB Darker(RGB c, double amount) {
    return Mix(c, {0, 0, 0}, amount);
}
RGB Lighter(RGB c, double amount) {
    return Mix(c, {1, 1, 1}, amount);
}

namespace {

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
const std::array<double, 256>& LinearTable();
// The straight piece replaces the cube root near zero. At t = 0 it gives 16/116, which makes L
// exactly 0 for black in LinearToLab.
double LabF(double t) {
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

}  // namespace

Lab LinearToLab(double r, double g, double b) {
    // The divisors are the white point: r = g = b = 1 brings x, y and z to about 1, so white gets
    // L = 100 with a and b close to 0.
    double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    double fx = LabF(x), fy = LabF(y), fz = LabF(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

namespace {

// Filled once, on the first call, and then shared by the per-pixel conversions, which so avoid a
// pow for each channel.
const std::array<double, 256>& LinearTable() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = Linear(i / 255.0);
        return t;
    }();
    return table;
}

cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

struct PngReader {
    const Bytes* bytes;
    std::size_t offset = 0;
};

// Hands over exactly the requested bytes or fails without moving the offset. A truncated PNG thus
// ends as an error status on the surface, which DecodePng checks.
cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    if (reader->offset + length > reader->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes->data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

double ToLinear(double c) {
    return Linear(c);
}
double ByteToLinear(std::uint32_t byte) {
    // The mask keeps the index inside the table: 300 reads entry 44.
    return LinearTable()[byte & 255];
}

Lab ToLab(RGB c) {
    return LinearToLab(Linear(c.r), Linear(c.g), Linear(c.b));
}

// The alpha byte is ignored and the colour is taken as stored, premultiplied, so a
// half-transparent white counts as a mid grey.
Lab PixelToLab(std::uint32_t argb) {
    const auto& t = LinearTable();
    return LinearToLab(t[(argb >> 16) & 255], t[(argb >> 8) & 255], t[argb & 255]);
}

double DeltaE(const Lab& x, const Lab& y) {
    double dl = x.L - y.L, da = x.a - y.a, db = x.b - y.b;
    return std::sqrt(dl * dl + da * da + db * db);
}

double DeltaE2000(const Lab& x, const Lab& y) {
    constexpr double PI = 3.14159265358979323846;
    auto deg = [](double r) { return r * 180.0 / PI; };
    auto rad = [](double d) { return d * PI / 180.0; };
    double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b), cm = (c1 + c2) / 2;
    double cm7 = std::pow(cm, 7);
    // Stretches the a axis for dull colours: at zero chroma g is 0.5 and a grows by half, while at
    // high chroma g approaches 0.
    double g = 0.5 * (1 - std::sqrt(cm7 / (cm7 + 6103515625.0)));  // 25^7
    double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    double c1p = std::hypot(a1, x.b), c2p = std::hypot(a2, y.b);
    auto hue = [&](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    double h1 = hue(x.b, a1), h2 = hue(y.b, a2);
    double dl = y.L - x.L, dc = c2p - c1p, dh = 0;
    // A grey has no hue. Its angle is set to 0 and dh stays 0, so hm, left as the plain sum, is
    // the hue of the other colour.
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
    double lm = (x.L + y.L) / 2, cpm = (c1p + c2p) / 2, hm = h1 + h2;
    if (c1p * c2p != 0) {
        // Averages the hues across the shorter arc. For 350 and 20 the difference of -330 became
        // 30 above, and the mean is (370 - 360) / 2 = 5, not 185.
        if (std::abs(h1 - h2) <= 180)
            hm = (h1 + h2) / 2;
        else
            hm = (h1 + h2 < 360) ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    double t = 1 - 0.17 * std::cos(rad(hm - 30)) + 0.24 * std::cos(rad(2 * hm)) +
               0.32 * std::cos(rad(3 * hm + 6)) - 0.20 * std::cos(rad(4 * hm - 63));
    // The rotation term matters only around blue: dTheta is 30 degrees at hue 275 and already
    // below 0.01 at hue 200.
    double dTheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    double cpm7 = std::pow(cpm, 7);
    double rc = 2 * std::sqrt(cpm7 / (cpm7 + 6103515625.0));
    double sl = 1 + 0.015 * (lm - 50) * (lm - 50) / std::sqrt(20 + (lm - 50) * (lm - 50));
    double sc = 1 + 0.045 * cpm, sh = 1 + 0.015 * cpm * t;
    double rt = -std::sin(rad(2 * dTheta)) * rc;
    double l = dl / sl, c = dc / sc, h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

Surface MakeSurface(int width, int height) {
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

Bytes EncodePng(cairo_surface_t* surface) {
    Bytes out;
    cairo_surface_flush(surface);
    cairo_surface_write_to_png_stream(surface, AppendPng, &out);
    return out;
}

namespace {

void PngAppend(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

}  // namespace

// Drops alpha without undoing the premultiplication, so the colours come out right only where the
// surface is fully opaque.
Bytes EncodePngOpaque(cairo_surface_t* surface) {
    PixelView view(surface);
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return EncodePng(surface);
    }
    png_set_write_fn(png, &out, PngAppend, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(view.width), static_cast<png_uint_32>(view.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 8);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(view.width) * 3);
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) {
            std::uint32_t p = view.At(x, y);
            row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>((p >> 16) & 255);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>((p >> 8) & 255);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(p & 255);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Surface DecodePng(const Bytes& png) {
    PngReader reader{&png};
    Surface s(cairo_image_surface_create_from_png_stream(ReadPng, &reader));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // Cairo loads an opaque PNG as RGB24, whose top byte is undefined. Redrawing the whole image
    // into an ARGB32 surface sets alpha to 255.
    if (cairo_image_surface_get_format(s.get()) == CAIRO_FORMAT_ARGB32) return s;
    int w = cairo_image_surface_get_width(s.get()), h = cairo_image_surface_get_height(s.get());
    return Crop(s.get(), 0, 0, w, h);
}

Surface Crop(cairo_surface_t* surface, int x, int y, int w, int h) {
    Surface out = MakeSurface(w, h);
    cairo_t* cr = cairo_create(out.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Shifts the source so that its pixel (x, y) lands on (0, 0). Whatever part of the rectangle
    // lies outside the source stays transparent.
    cairo_set_source_surface(cr, surface, -x, -y);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out.get());
    return out;
}

PixelView::PixelView(cairo_surface_t* s) {
    // Pending drawing must reach the memory before the pointer is taken. The view does not own the
    // surface, which has to outlive it.
    cairo_surface_flush(s);
    data = cairo_image_surface_get_data(s);
    width = cairo_image_surface_get_width(s);
    height = cairo_image_surface_get_height(s);
    stride = cairo_image_surface_get_stride(s);
}

void SetColor(cairo_t* cr, RGB c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

}  // namespace content
