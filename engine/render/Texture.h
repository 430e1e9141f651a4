#pragma once
// Textures and pixel buffers.
//
// A Texture is owned by shared pointers (sprites, text caches, the sprite registry); it is freed when
// the last one goes. A texture that outlives its renderer becomes inert: it keeps its size but is no
// longer drawn. PixelBuffer holds straight (not premultiplied) ARGB8888 pixels, row by row from the
// top, the layout SDL's software renderer and screenshots use.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(Rgba8, Rgba8) = default;
};

struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // width * height values, 0xAARRGGBB

    PixelBuffer() = default;
    PixelBuffer(int w, int h, std::uint32_t fill = 0)
        : width(w), height(h), argb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    bool Opaque() const { return OpaqueRect(0, 0, width, height); }
    // Every pixel of the rectangle (clamped to the buffer) fully opaque; an empty one is not.
    bool OpaqueRect(int x, int y, int w, int h) const {
        const int x0 = std::max(0, x), y0 = std::max(0, y);
        const int x1 = std::min(width, x + w), y1 = std::min(height, y + h);
        if (x1 <= x0 || y1 <= y0) return false;
        for (int row = y0; row < y1; ++row) {
            const std::uint32_t* p = argb.data() + static_cast<std::size_t>(row) * width;
            for (int col = x0; col < x1; ++col)
                if ((p[col] >> 24) != 0xFF) return false;
        }
        return true;
    }
    std::uint32_t& At(int x, int y) { return argb[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
    Rgba8 Pixel(int x, int y) const {
        std::uint32_t v = At(x, y);
        return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 24)};
    }
};

class Texture {
  public:
    Texture(int width, int height, std::string name)
        : _serial(NextSerial()), _width(width), _height(height), _name(std::move(name)) {}
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::string& Name() const { return _name; }
    // Unique among all textures of the process, never reused (unlike an address): a frame that
    // names the same serials draws the same pixels.
    std::uint64_t Serial() const { return _serial; }
    // Every pixel fully opaque (drawn without blending when its tint is opaque too).
    bool Opaque() const { return _opaque; }
    void SetOpaque(bool opaque) { _opaque = opaque; }
    // A rectangle of texels known to be fully opaque (an opaque sprite of an atlas that also holds
    // transparent ones): a draw whose source lies inside it is drawn as from an opaque texture.
    void MarkOpaqueRegion(int x, int y, int w, int h) {
        if (w > 0 && h > 0) _opaqueRegions.push_back({x, y, x + w, y + h});
    }
    // The texels [x0, x1) x [y0, y1) are all opaque: the whole texture is, or one marked region
    // holds them.
    bool OpaqueWithin(int x0, int y0, int x1, int y1) const {
        if (_opaque) return true;
        for (const Region& r : _opaqueRegions)
            if (x0 >= r.x0 && y0 >= r.y0 && x1 <= r.x1 && y1 <= r.y1) return true;
        return false;
    }

  private:
    struct Region {
        int x0, y0, x1, y1;
    };
    static std::uint64_t NextSerial() {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
    std::uint64_t _serial;
    bool _opaque = false;
    std::vector<Region> _opaqueRegions;
    int _width;
    int _height;
    std::string _name;
};

}  // namespace engine
