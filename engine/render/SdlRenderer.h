#pragma once
// The SDL2 renderer, in a window or headless.
//
// Headless, it draws with SDL's software renderer into an ARGB8888 surface of the given size: no
// video driver, no window, deterministic pixels (screenshots and pixel checks). In a window it uses
// the first renderer SDL offers (accelerated when there is one) and follows the window's size.
// Headless, textures are sampled nearest; in a window, linearly (scaled quads then read their
// source rectangle inset by half a texel, so atlas neighbours never blend in).
//
// Creating it initialises SDL's video subsystem (window mode only); it is quit again when the
// renderer goes. Textures made by it die with it: one that outlives it is no longer drawn.

#include <memory>
#include <optional>
#include <string>

#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_FRect;

namespace engine {

struct SdlRendererOptions {
    int width = 540;
    int height = 960;
    bool headless = false;
    std::string title = "Dovetide";
    bool vsync = false;
    // The software renderer's fast paths (on by default; off only to measure against them): scaled
    // copies cut to the target before SDL stretches them, and opaque sprites of sheets that are not
    // opaque drawn without blending.
    bool clipScaledCopies = true;
    bool spriteOpacity = true;
};

class SdlRenderer final : public Renderer {
  public:
    // Null (with the reason in the error log) when SDL cannot open the window or the renderer. A
    // window needs a display: SDL's drivers that show nothing ("offscreen", "dummy") are refused.
    static std::unique_ptr<SdlRenderer> Create(const SdlRendererOptions& options);
    // The usable size of the first display (without the desktop's panels), or nothing when there
    // is no display to open a window on.
    static std::optional<OutputSize> DisplaySize();
    ~SdlRenderer() override;

    std::string_view Name() const override { return _name; }
    OutputSize Output() const override;
    bool Headless() const { return _surface != nullptr; }
    SDL_Window* Window() const { return _window; }
    // Switches both fast paths of the options at once (to compare frames with and without them).
    void SetFastPaths(bool on) { _options.clipScaledCopies = _options.spriteOpacity = on; }

    std::shared_ptr<Texture> CreateTexture(const PixelBuffer& pixels, std::string name) override;
    void BeginFrame(Color clear) override;
    void SetClip(const ClipRect* clip) override;
    void DrawQuad(const Texture* texture, const SourceRect& source, const Vec2 (&corners)[4],
                  Color color) override;
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;
    std::optional<PixelBuffer> ReadPixels() override;

  protected:
    void Present() override;

  private:
    SdlRenderer() = default;
    // Cuts a scaled copy to the target (the frame and the clip), its source in proportion. False
    // when nothing of it shows.
    bool ClipScaledCopy(SDL_Rect& src, SDL_FRect& dst, bool flipX, bool flipY) const;

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;
    bool _videoInit = false;
    SdlRendererOptions _options;
    OutputSize _frameSize;          // the output's size, read when a frame begins
    std::optional<ClipRect> _clip;  // the clip of the following draws
    bool _linearFiltering = false;  // textures are sampled linearly (in a window), else nearest
    std::string _name = "sdl";
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace engine
