#pragma once
// Textures and pixel buffers.
//
// A Texture is owned by shared pointers (sprites, text caches, the sprite registry); it is freed when
// the last one goes. A texture that outlives its renderer becomes inert: it keeps its size but is no
// longer drawn. PixelBuffer holds straight (not premultiplied) ARGB8888 pixels, row by row from the
// top, the layout SDL's software renderer and screenshots use.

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
    bool Opaque() const {
        for (std::uint32_t v : argb)
            if ((v >> 24) != 0xFF) return false;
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
        : _width(width), _height(height), _name(std::move(name)) {}
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::string& Name() const { return _name; }
    // Every pixel fully opaque (drawn without blending when its tint is opaque too).
    bool Opaque() const { return _opaque; }
    void SetOpaque(bool opaque) { _opaque = opaque; }

  private:
    bool _opaque = false;
    int _width;
    int _height;
    std::string _name;
};

}  // namespace engine
