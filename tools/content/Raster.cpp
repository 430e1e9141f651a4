#include "tools/content/Raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace content {

RGB Hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}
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
double LabF(double t) {
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

Lab LinearToLab(double r, double g, double b) {
    double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    double fx = LabF(x), fy = LabF(y), fz = LabF(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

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

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    if (reader->offset + length > reader->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes->data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Lab ToLab(RGB c) {
    return LinearToLab(Linear(c.r), Linear(c.g), Linear(c.b));
}

Lab PixelToLab(std::uint32_t argb) {
    const auto& t = LinearTable();
    return LinearToLab(t[(argb >> 16) & 255], t[(argb >> 8) & 255], t[argb & 255]);
}

double DeltaE(const Lab& x, const Lab& y) {
    double dl = x.L - y.L, da = x.a - y.a, db = x.b - y.b;
    return std::sqrt(dl * dl + da * da + db * db);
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

Surface DecodePng(const Bytes& png) {
    PngReader reader{&png};
    Surface s(cairo_image_surface_create_from_png_stream(ReadPng, &reader));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return s;
}

Surface Crop(cairo_surface_t* surface, int x, int y, int w, int h) {
    Surface out = MakeSurface(w, h);
    cairo_t* cr = cairo_create(out.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface, -x, -y);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out.get());
    return out;
}

PixelView::PixelView(cairo_surface_t* s) {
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
