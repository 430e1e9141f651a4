/*
 * Draws quads and triangles with SDL's 2D renderer, into a window or, when headless, into a
 * surface in memory. Create picks the target and the filtering; BeginFrame then lifts the clip and
 * notes the output size that the cutting of scaled copies depends on. DrawQuad turns axis-aligned
 * quads into fills or copies where it can and hands the rest to SDL_RenderGeometry, as
 * DrawTriangles does. Blend mode is state kept by SDL on the texture or the renderer, so each draw
 * sets it anew. Textures hold a weak token of the renderer and may outlive it.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/log/PlatformLog.h"

namespace engine {

namespace {

// Owns its SDL_Texture only while the renderer lives. SDL_DestroyRenderer frees the renderer's
// textures itself, so once the token has expired the handle is stale: the destructor must not free
// it again and Get() returns null.
class SdlTexture final : public Texture {
  public:
    SdlTexture(int w, int h, std::string name, SDL_Texture* texture, std::weak_ptr<bool> alive)
        : Texture(w, h, std::move(name)), handle(texture), _alive(std::move(alive)) {}
    ~SdlTexture() override {
        if (!_alive.expired()) SDL_DestroyTexture(handle);
    }
    SDL_Texture* Get() const { return _alive.expired() ? nullptr : handle; }

    SDL_Texture* handle;

  private:
    std::weak_ptr<bool> _alive;
};

// Clamps first, then rounds to the nearest step: 0.5 is 127.5 and becomes 128, while 1.7 becomes
// 255 instead of wrapping around.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}
// Half-way values go up, for negative values too, so a shared edge rounds the same from both sides.
float Round(float v) {
    // For example -1.5 becomes -1 and 0.5 becomes 1; std::round would give -2 and 1, stretching a
    // one-pixel... span of 2 to 3.
    return std::floor(v + 0.5f);
}

}  // namespace

// Each resource is stored in the object as soon as it exists, so an early return of null lets the
// destructor release whatever was made up to that point. Every failure is logged before returning.
std::unique_ptr<SdlRenderer> SdlRenderer::Create(const SdlRendererOptions& options) {
    std::unique_ptr<SdlRenderer> self(new SdlRenderer());
    self->_options = options;
    self->_linearFiltering = !options.headless;
    // SDL reads this hint when a texture is created, so it has to be set before the first
    // CreateTexture. Nearest sampling in headless mode also lets DrawQuad use plain copies for
    // scaled quads.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, self->_linearFiltering ? "1" : "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // A zero or negative size still gives a target of one pixel.
    const int w = std::max(1, options.width), h = std::max(1, options.height);
    if (options.headless) {
        self->_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!self->_surface) {
            PlatformLog::Error(std::string("Cannot create the headless frame: ") + SDL_GetError());
            return nullptr;
        }
        // The software renderer draws into the surface but does not own it, which is why the
        // destructor frees both.
        self->_renderer = SDL_CreateSoftwareRenderer(self->_surface);
        if (!self->_renderer) {
            PlatformLog::Error(std::string("Cannot create the software renderer: ") + SDL_GetError());
            return nullptr;
        }
        self->_name = "sdl-headless";
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            PlatformLog::Error(std::string("Cannot initialise SDL video: ") + SDL_GetError());
            return nullptr;
        }
        // Set only after the subsystem has started, so the destructor quits it exactly when this
        // object initialised it.
        self->_videoInit = true;
        // Without a display SDL falls back to a driver that draws nowhere: the game would run
        // unseen and never end. Refuse it and say what to do instead.
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string driverName = driver ? driver : "";
        if (driverName.empty() || driverName == "offscreen" || driverName == "dummy") {
            PlatformLog::Error("No display to open the window on (SDL video driver \"" + driverName +
                               "\"): start the game from a desktop session, or run it with --headless");
            return nullptr;
        }
        self->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
        if (!self->_window) {
            PlatformLog::Error(std::string("Cannot open the window: ") + SDL_GetError());
            return nullptr;
        }
        const Uint32 flags = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        self->_renderer = SDL_CreateRenderer(self->_window, -1, flags);
        // The second attempt asks for SDL's software renderer and drops the vsync flag, so a
        // machine without a usable accelerated driver still gets a picture.
        if (!self->_renderer) self->_renderer = SDL_CreateRenderer(self->_window, -1, SDL_RENDERER_SOFTWARE);
        if (!self->_renderer) {
            PlatformLog::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
            return nullptr;
        }
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(self->_renderer, &info) == 0 && info.name)
            self->_name = std::string("sdl-") + info.name;
    }
    SDL_SetRenderDrawBlendMode(self->_renderer, SDL_BLENDMODE_BLEND);
    PlatformLog::Info("Renderer " + self->_name + " at " + std::to_string(w) + "x" + std::to_string(h));
    return self;
}

// Refuses the same drivers as Create, so a size is returned only where a window could be shown.
// SDL counts subsystem starts, so the matching quit leaves video running if something else had
// started it.
std::optional<OutputSize> SdlRenderer::DisplaySize() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
    std::optional<OutputSize> size;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string driverName = driver ? driver : "";
    SDL_Rect bounds{};
    if (!driverName.empty() && driverName != "offscreen" && driverName != "dummy" &&
        SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0)
        size = OutputSize{bounds.w, bounds.h};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return size;
}

// The token goes first, because destroying the renderer frees its textures and any SdlTexture
// still held must see that. The surface and the window follow, since the renderer draws into them
// until it is gone.
SdlRenderer::~SdlRenderer() {
    _alive.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    if (_window) SDL_DestroyWindow(_window);
    if (_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

OutputSize SdlRenderer::Output() const {
    // Stays 0 by 0 without a renderer; ReadPixels treats such a size as having nothing to read.
    int w = 0, h = 0;
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
    return {w, h};
}

std::shared_ptr<Texture> SdlRenderer::CreateTexture(const PixelBuffer& pixels, std::string name) {
    if (pixels.Empty()) {
        PlatformLog::Error("Cannot create an empty texture: " + name);
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       pixels.width, pixels.height);
    if (!t) {
        PlatformLog::Error("Cannot create texture " + name + ": " + SDL_GetError());
        return nullptr;
    }
    // The pitch is in bytes: four per ARGB pixel, rows packed without padding. A 100-pixel row is
    // 400 bytes.
    SDL_UpdateTexture(t, nullptr, pixels.argb.data(), pixels.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    auto texture = std::make_shared<SdlTexture>(pixels.width, pixels.height, std::move(name), t, _alive);
    // DrawQuad relies on this flag to skip blending, so it has to describe the pixels just
    // uploaded.
    texture->SetOpaque(pixels.Opaque());
    return texture;
}

void SdlRenderer::BeginFrame(Color clear) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    _clip.reset();
    // Read once per frame; ClipScaledCopy uses this size for its bounds in every draw that
    // follows.
    _frameSize = Output();
    const SDL_Color c = ToSdl(clear);
    // The clear colour's own alpha is ignored: the background is opaque.
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(_renderer);
}

void SdlRenderer::SetClip(const ClipRect* clip) {
    // A copy is kept besides SDL's own clip because ClipScaledCopy needs it to work out the
    // visible part. The caller's rectangle need not outlive the call.
    _clip = clip ? std::optional<ClipRect>(*clip) : std::nullopt;
    if (!clip) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const SDL_Rect r{clip->x, clip->y, std::max(0, clip->w), std::max(0, clip->h)};
    SDL_RenderSetClipRect(_renderer, &r);
}

// Shrinks a scaled copy to its visible part, changing src and dst together; false means nothing is
// visible. The casts lose nothing because DrawQuad passes rounded edges, and its check for empty
// quads keeps the division in cut from meeting zero.
bool SdlRenderer::ClipScaledCopy(SDL_Rect& src, SDL_FRect& dst, bool flipX, bool flipY) const {
    ClipRect bounds{0, 0, _frameSize.width, _frameSize.height};
    if (_clip) bounds = bounds.Intersect(*_clip);
    const int dx0 = static_cast<int>(dst.x), dy0 = static_cast<int>(dst.y);
    const int dx1 = dx0 + static_cast<int>(dst.w), dy1 = dy0 + static_cast<int>(dst.h);
    // A copy wholly inside the bounds stays untouched, so it suffers no rounding of its source.
    if (dx0 >= bounds.x && dy0 >= bounds.y && dx1 <= bounds.x + bounds.w && dy1 <= bounds.y + bounds.h)
        return true;
    const int vx0 = std::max(dx0, bounds.x), vy0 = std::max(dy0, bounds.y);
    const int vx1 = std::min(dx1, bounds.x + bounds.w), vy1 = std::min(dy1, bounds.y + bounds.h);
    if (vx1 <= vx0 || vy1 <= vy0) return false;
    // The visible span of one axis in texels, measured from the source's start (from its end when
    // the copy is mirrored on that axis); at least one texel stays.
    const auto cut = [](int& start, int& size, int d0, int d1, int v0, int v1, bool mirrored) {
        // Ten texels drawn from x = -50 to 50 give a scale of 0.1. With 0 to 50 visible, a and b
        // are 50 and 100, so texels 5 to 10 stay; mirrored, they are 0 and 50, so texels 0 to 5
        // stay.
        const double scale = static_cast<double>(size) / (d1 - d0);
        const double a = mirrored ? d1 - v1 : v0 - d0, b = mirrored ? d1 - v0 : v1 - d0;
        int t0 = static_cast<int>(std::floor(a * scale + 0.5)),
            t1 = static_cast<int>(std::floor(b * scale + 0.5));
        // Guards strong magnification: one texel over 100 pixels with the last 10 visible rounds
        // to the empty span 1 to 1, and the clamps turn it into 0 to 1.
        t0 = std::clamp(t0, 0, size - 1);
        t1 = std::clamp(t1, t0 + 1, size);
        start += t0;
        size = t1 - t0;
    };
    cut(src.x, src.w, dx0, dx1, vx0, vx1, flipX);
    cut(src.y, src.h, dy0, dy1, vy0, vy1, flipY);
    dst = {static_cast<float>(vx0), static_cast<float>(vy0), static_cast<float>(vx1 - vx0),
           static_cast<float>(vy1 - vy0)};
    return true;
}

void SdlRenderer::DrawQuad(const Texture* texture, const SourceRect& source, const Vec2 (&q)[4],
                           Color color) {
    // Counted before the early returns, so a fully transparent quad still adds to the draw calls.
    CountDraw();
    const SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    SDL_Texture* t = texture ? static_cast<const SdlTexture*>(texture)->Get() : nullptr;
    // Without this return, a texture whose renderer is gone would be drawn as a plain coloured
    // rectangle, since a null t means colour alone further down.
    if (texture && !t) return;
    // Opaque draws skip blending (several times faster in the software renderer). A source inside
    // an opaque sprite of a sheet counts as opaque, whatever the rest of the sheet holds.
    const bool opaqueSource =
        !texture ||
        (_options.spriteOpacity
             ? texture->OpaqueWithin(static_cast<int>(std::floor(std::min(source.x, source.x + source.w))),
                                     static_cast<int>(std::floor(std::min(source.y, source.y + source.h))),
                                     static_cast<int>(std::ceil(std::max(source.x, source.x + source.w))),
                                     static_cast<int>(std::ceil(std::max(source.y, source.y + source.h))))
             : texture->Opaque());
    // Both the tint and the source must be opaque. The tint is judged after conversion to a byte,
    // so an alpha of 0.999 counts as 255.
    const SDL_BlendMode blend = c.a == 255 && opaqueSource ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (t) SDL_SetTextureBlendMode(t, blend);
    // Axis-aligned quads (possibly mirrored) take the copy path, which the software renderer blits.
    // It truncates float rectangles, so the edges are rounded here: two quads sharing an edge then
    // share the pixel column or row where they meet. The source is taken in whole texels inside
    // the source rectangle (its edges rounded, not its position and size, which could reach one
    // texel past it). Linear sampling of a scaled copy would blend in the texels around the source,
    // so such quads take the inset coordinates below instead.
    const bool aligned = q[0].y == q[1].y && q[3].y == q[2].y && q[0].x == q[3].x && q[1].x == q[2].x;
    if (aligned) {
        const float x0 = Round(std::min(q[0].x, q[1].x)), x1 = Round(std::max(q[0].x, q[1].x));
        const float y0 = Round(std::min(q[0].y, q[3].y)), y1 = Round(std::max(q[0].y, q[3].y));
        // A quad that covers no pixel centre vanishes: edges at 10.6 and 11.4 both round to 11.
        if (x1 <= x0 || y1 <= y0) return;
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        if (!t) {
            SDL_SetRenderDrawBlendMode(_renderer, blend);
            SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(_renderer, &dst);
            return;
        }
        // Rounding edges keeps the copy inside its source: x 2.5 with width 2.5 gives edges 3 and
        // 5, so texels 3 and 4. Rounding the width to 3 instead would take in texel 5, a neighbour
        // in the atlas.
        const int sx0 = std::clamp(static_cast<int>(Round(source.x)), 0, texture->Width());
        const int sx1 = std::clamp(static_cast<int>(Round(source.x + source.w)), 0, texture->Width());
        const int sy0 = std::clamp(static_cast<int>(Round(source.y)), 0, texture->Height());
        const int sy1 = std::clamp(static_cast<int>(Round(source.y + source.h)), 0, texture->Height());
        if (sx1 <= sx0 || sy1 <= sy0) return;
        // At one texel per pixel linear sampling falls on texel centres and blends nothing in, so
        // the copy path also suits a filtered window.
        const bool unscaled = sx1 - sx0 == static_cast<int>(dst.w) && sy1 - sy0 == static_cast<int>(dst.h);
        if (!_linearFiltering || unscaled) {
            SDL_SetTextureColorMod(t, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(t, c.a);
            // Corner 0 belongs to the source's top-left, so a corner 1 lying left of it means a
            // horizontal mirror, and a corner 3 above it a vertical one.
            const bool flipX = q[1].x < q[0].x, flipY = q[3].y < q[0].y;
            SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
            SDL_FRect out = dst;
            // SDL's software renderer stretches a scaled copy that leaves the target through a
            // temporary surface as large as the whole copy: cut it to the visible part first.
            if (!unscaled && _options.clipScaledCopies && !ClipScaledCopy(src, out, flipX, flipY)) return;
            int flip = SDL_FLIP_NONE;
            if (flipX) flip |= SDL_FLIP_HORIZONTAL;
            if (flipY) flip |= SDL_FLIP_VERTICAL;
            if (flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(_renderer, t, &src, &out);
            else
                SDL_RenderCopyExF(_renderer, t, &src, &out, 0.0, nullptr,
                                  static_cast<SDL_RendererFlip>(flip));
            return;
        }
    }
    // Texture coordinates inset by half a texel (at most half the rectangle): neither nearest nor
    // linear sampling at the quad's edges reaches a texel outside the source rectangle.
    const float tw = texture ? static_cast<float>(texture->Width()) : 1.0f;
    const float th = texture ? static_cast<float>(texture->Height()) : 1.0f;
    const float ix = texture ? std::min(0.5f, std::abs(source.w) * 0.5f) : 0.0f;
    const float iy = texture ? std::min(0.5f, std::abs(source.h) * 0.5f) : 0.0f;
    // A source 16 texels wide at x 32 in a 64-texel texture runs from 32.5/64 to 47.5/64. One only
    // 0.6 wide is inset by 0.3 from both sides, so u0 and u1 meet at its middle instead of
    // crossing.
    const float u0 = (source.x + ix) / tw, v0 = (source.y + iy) / th, u1 = (source.x + source.w - ix) / tw,
                v1 = (source.y + source.h - iy) / th;
    const SDL_Vertex v[4] = {{{q[0].x, q[0].y}, c, {u0, v0}},
                             {{q[1].x, q[1].y}, c, {u1, v0}},
                             {{q[2].x, q[2].y}, c, {u1, v1}},
                             {{q[3].x, q[3].y}, c, {u0, v1}}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    if (t)
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);  // edges of turned quads are blended
    else
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(_renderer, t, v, 4, idx, 6);
}

void SdlRenderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                std::span<const int> indices) {
    CountDraw();
    if (vertices.empty()) return;
    SDL_Texture* t = texture ? static_cast<const SdlTexture*>(texture)->Get() : nullptr;
    if (texture && !t) return;
    if (t)
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    else
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // Kept between calls so that a draw allocates only when it has more vertices than any earlier
    // one on this thread.
    thread_local std::vector<SDL_Vertex> converted;
    converted.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& s = vertices[i];
        converted[i] = {{s.position.x, s.position.y}, ToSdl(s.color), {s.uv.x, s.uv.y}};
    }
    // Without indices SDL gets a null pointer and takes the vertices in order, three to a
    // triangle.
    SDL_RenderGeometry(_renderer, t, converted.data(), static_cast<int>(converted.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

std::optional<PixelBuffer> SdlRenderer::ReadPixels() {
    const OutputSize size = Output();
    // An output without area has no pixels, which is reported as nullopt without a log line.
    if (size.width <= 0 || size.height <= 0) return std::nullopt;
    PixelBuffer out(size.width, size.height);
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.argb.data(), size.width * 4) !=
        0) {
        PlatformLog::Error(std::string("Cannot read the frame's pixels: ") + SDL_GetError());
        return std::nullopt;
    }
    return out;
}

// Headless frames have no window to show; the flush carries out the draws SDL has batched, so the
// surface holds the finished frame.
void SdlRenderer::Present() {
    if (_surface) {
        SDL_RenderFlush(_renderer);
        return;
    }
    SDL_RenderPresent(_renderer);
}

}  // namespace engine
