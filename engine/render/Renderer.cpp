/*
 * Holds the renderer steps that do not depend on the backend. Loading runs from file to bytes to
 * decoded pixels to the backend's CreateTexture, and a null result at a step ends it. Screenshot
 * requests wait in a queue until EndFrame.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/log/PlatformLog.h"
#include "engine/render/Png.h"
#include "engine/render/Sprite.h"

namespace engine {

// {0, 0, 10, 10} with {6, 4, 10, 10} gives {6, 4, 4, 6}; rectangles that don't overlap get a zero
// width or height, so Empty() holds.
ClipRect ClipRect::Intersect(const ClipRect& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SpritePtr MakeSprite(std::shared_ptr<Texture> texture, std::string name) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    // Covers the whole texture; its size must be read before the pointer is moved away below.
    sprite->rect = {0, 0, texture->Width(), texture->Height()};
    sprite->texture = std::move(texture);
    return sprite;
}

std::shared_ptr<Texture> Renderer::CreateTextureFromPng(std::span<const std::uint8_t> bytes,
                                                        std::string name) {
    auto pixels = DecodePng(bytes, name);
    if (!pixels) return nullptr;
    return CreateTexture(*pixels, std::move(name));
}

std::shared_ptr<Texture> Renderer::LoadTexture(const std::filesystem::path& path) {
    auto bytes = ReadFileOrLog(path);
    if (!bytes) return nullptr;
    return CreateTextureFromPng(*bytes, path.string());
}

void Renderer::EndFrame() {
    if (!_screenshots.empty()) {
        // The queue is emptied before the callbacks run, so a callback may request another
        // screenshot: it waits for the next EndFrame instead of changing the list being walked.
        auto shots = std::move(_screenshots);
        _screenshots.clear();
        for (auto& shot : shots) {
            const bool ok = SaveScreenshot(shot.path);
            if (shot.done) shot.done(ok);
        }
    }
    // Callbacks above still see the previous frame's count.
    _lastDrawCalls = _drawCalls;
    _drawCalls = 0;
    Present();
}

bool Renderer::SaveScreenshot(const std::filesystem::path& path) {
    auto pixels = ReadPixels();
    if (!pixels) {
        PlatformLog::Error("Cannot take a screenshot with the " + std::string(Name()) +
                           " renderer: " + path.string());
        return false;
    }
    // The frame is opaque: keep it so even where a draw left alpha behind.
    for (auto& v : pixels->argb) v |= 0xFF000000u;
    if (!WritePng(*pixels, path)) return false;
    PlatformLog::Info("Screenshot written: " + path.string());
    return true;
}

void Renderer::RequestScreenshot(std::filesystem::path path, ScreenshotDone done) {
    _screenshots.push_back({std::move(path), std::move(done)});
}

}  // namespace engine
