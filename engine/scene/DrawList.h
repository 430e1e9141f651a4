#pragma once
// The draws of one frame, recorded instead of drawn: a renderer that keeps each command (clip,
// quad, triangles) and hands everything else (output size, textures, pixels) to the renderer it
// stands in for. Two lists compare equal when they would draw the same pixels: the same commands
// with the same values on the same textures (by serial, so a freed texture whose address is reused
// never passes for the old one). Replay draws the list into the real renderer, BeginFrame included;
// the caller ends the frame.

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class DrawList final : public Renderer {
  public:
    explicit DrawList(Renderer& target) : _target(target) {}

    std::string_view Name() const override { return _target.Name(); }
    OutputSize Output() const override { return _target.Output(); }
    bool ShowsPixels() const override { return _target.ShowsPixels(); }
    std::shared_ptr<Texture> CreateTexture(const PixelBuffer& pixels, std::string name) override {
        return _target.CreateTexture(pixels, std::move(name));
    }
    std::optional<PixelBuffer> ReadPixels() override { return _target.ReadPixels(); }

    void BeginFrame(Color clear) override;
    void SetClip(const ClipRect* clip) override;
    void DrawQuad(const Texture* texture, const SourceRect& source, const Vec2 (&corners)[4],
                  Color color) override;
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;

    void Clear();
    bool Empty() const { return _commands.empty(); }
    void Replay() const;
    bool SameAs(const DrawList& other) const;
    void Swap(DrawList& other) noexcept;

  protected:
    void Present() override {}

  private:
    enum class Kind : std::uint8_t { Begin, Clip, NoClip, Quad, Triangles };
    struct Command {
        Kind kind = Kind::Begin;
        const Texture* texture = nullptr;
        std::uint64_t serial = 0;  // of the texture, 0 for none
        Color color;
        ClipRect clip;
        SourceRect source;
        Vec2 corners[4];
        std::uint32_t vertexStart = 0, vertexCount = 0, indexStart = 0, indexCount = 0;
    };
    static bool Same(const Command& a, const Command& b);

    Renderer& _target;
    std::vector<Command> _commands;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace engine
