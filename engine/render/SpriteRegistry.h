#pragma once
// Sprites by name, from loaded textures and sprite atlases.
//
// A texture loaded alone is one sprite named by the caller (by default the file's stem). An atlas is
// a PNG with a JSON of named rectangles:
//
//   {"sprites": {"button_green": {"x": 0, "y": 0, "w": 120, "h": 60,
//                                 "border": [20, 20, 20, 20],      // optional: left, top, right, bottom
//                                 "pivot": [0.5, 0.5],             // optional
//                                 "ppu": 1}}}                      // optional pixels per unit
//
// Rectangles are in pixels with the origin at the top left of the PNG. An entry that leaves the PNG
// is skipped with an error naming it; a later sprite of the same name replaces the earlier one.
// Find logs a not-found line naming the sprite and returns null. PNGs come from files or from bytes
// in memory (bundles).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRegistry {
  public:
    explicit SpriteRegistry(Renderer& renderer) : _renderer(renderer) {}

    Renderer& GetRenderer() const { return _renderer; }

    // One sprite of the whole texture. Null (logged) when the PNG cannot be read or decoded.
    SpritePtr LoadTexture(const std::filesystem::path& path, std::string name = {});
    SpritePtr LoadTexture(std::span<const std::uint8_t> pngBytes, std::string name);

    // Returns the number of sprites added; 0 when the PNG or the JSON is unusable (logged).
    int LoadAtlas(const std::filesystem::path& pngPath, const std::filesystem::path& jsonPath);
    int LoadAtlas(std::span<const std::uint8_t> pngBytes, std::string_view json, std::string atlasName);

    void Add(SpritePtr sprite);
    bool Remove(const std::string& name);
    void Clear() { _sprites.clear(); }

    SpritePtr Find(const std::string& name) const;
    // Like Find without the not-found line.
    SpritePtr TryFind(const std::string& name) const;
    bool Contains(const std::string& name) const { return _sprites.count(name) != 0; }
    std::size_t Count() const { return _sprites.size(); }
    std::vector<std::string> Names() const;

  private:
    Renderer& _renderer;
    std::unordered_map<std::string, SpritePtr> _sprites;
};

}  // namespace engine
