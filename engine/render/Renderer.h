#pragma once
// The renderer contract. A frame is BeginFrame, any number of draws, EndFrame (which takes the
// requested screenshots and then presents). Coordinates are output pixels, origin at the top left,
// y down. Colours multiply the texture (straight alpha, normal blending); a null texture draws the
// colour alone.
//
// Textures are created from decoded pixels or from PNG bytes (file or memory). A PNG that cannot be
// decoded is refused: the error log names it and the result is null. Screenshots are PNG files of
// the whole output.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct OutputSize {
    int width = 0;
    int height = 0;
};

// A rectangle in output pixels.
struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    ClipRect Intersect(const ClipRect& o) const;
};

struct Vertex {
    Vec2 position;  // output pixels
    Color color;
    Vec2 uv;  // normalised texture coordinates
};

// Source rectangle in texture pixels (may be fractional).
struct SourceRect {
    float x = 0, y = 0, w = 0, h = 0;
};

class Renderer {
  public:
    using ScreenshotDone = std::function<void(bool ok)>;

    virtual ~Renderer() = default;

    virtual std::string_view Name() const = 0;
    virtual OutputSize Output() const = 0;
    // False for renderers that never show pixels: texts are then laid out but not rasterised.
    virtual bool ShowsPixels() const { return true; }

    virtual std::shared_ptr<Texture> CreateTexture(const PixelBuffer& pixels, std::string name) = 0;
    // Decodes PNG (or any format SDL_image reads) bytes. Null, with an error naming `name`, on failure.
    std::shared_ptr<Texture> CreateTextureFromPng(std::span<const std::uint8_t> bytes, std::string name);
    std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& path);

    virtual void BeginFrame(Color clear) = 0;
    // Restricts the following draws to `clip` (null: the whole output).
    virtual void SetClip(const ClipRect* clip) = 0;
    // A textured quad: corners in the order top-left, top-right, bottom-right, bottom-left of the
    // source rectangle. The quad never shows texels from outside its source rectangle (atlas
    // neighbours stay out, whatever the filtering). An axis-aligned quad covers the output pixels
    // whose centres lie inside it, so quads that share an edge leave no gap between them.
    virtual void DrawQuad(const Texture* texture, const SourceRect& source, const Vec2 (&corners)[4],
                          Color color) = 0;
    virtual void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) = 0;
    // Takes the screenshots asked for, then presents.
    void EndFrame();

    // The pixels of the output as drawn so far in this frame (or of the last frame when nothing was
    // drawn since); nullopt when the renderer has none.
    virtual std::optional<PixelBuffer> ReadPixels() = 0;
    // Writes the output as drawn so far as PNG now. False (logged) on failure.
    bool SaveScreenshot(const std::filesystem::path& path);
    // Writes a screenshot of the next frame at its EndFrame, before it is presented.
    void RequestScreenshot(std::filesystem::path path, ScreenshotDone done = {});
    bool ScreenshotPending() const { return !_screenshots.empty(); }

    // Draw calls of the last completed frame and of the current one.
    int LastFrameDrawCalls() const { return _lastDrawCalls; }

  protected:
    virtual void Present() = 0;
    void CountDraw() { ++_drawCalls; }

  private:
    struct PendingShot {
        std::filesystem::path path;
        ScreenshotDone done;
    };
    std::vector<PendingShot> _screenshots;
    int _drawCalls = 0;
    int _lastDrawCalls = 0;
};

}  // namespace engine
