#pragma once
// A renderer that draws nothing: textures keep only their sizes, draws are counted, and there are no
// pixels to read (screenshots fail with a log line). For tests and servers without a display.

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
  public:
    explicit NullRenderer(OutputSize size = {540, 960}) : _size(size) {}

    std::string_view Name() const override { return "null"; }
    OutputSize Output() const override { return _size; }
    void SetOutput(OutputSize size) { _size = size; }
    bool ShowsPixels() const override { return false; }

    std::shared_ptr<Texture> CreateTexture(const PixelBuffer& pixels, std::string name) override;
    void BeginFrame(Color) override {}
    void SetClip(const ClipRect*) override {}
    void DrawQuad(const Texture*, const SourceRect&, const Vec2 (&)[4], Color) override { CountDraw(); }
    void DrawTriangles(const Texture*, std::span<const Vertex>, std::span<const int>) override {
        CountDraw();
    }
    std::optional<PixelBuffer> ReadPixels() override { return std::nullopt; }

  protected:
    void Present() override {}

  private:
    OutputSize _size;
};

}  // namespace engine
