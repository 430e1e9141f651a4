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
//
// An atlas may also be loaded in the background: its PNG is decoded (and its sprites' opacity
// found) on a worker thread while the frames go on, and InstallDecoded, called once a frame, puts
// the next finished sheet in place, in the order the sheets were asked for. Until then a lookup of
// one of its sprites that no sheet in place has yet waits for that sheet (and those asked for
// before it), so a caller never misses a sprite for being early; a name already in place is
// served from its sheet until the new one replaces it. The registry waits for its workers when it
// goes.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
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
    explicit SpriteRegistry(Renderer& renderer);

    Renderer& GetRenderer() const { return _renderer; }

    // One sprite of the whole texture. Null (logged) when the PNG cannot be read or decoded.
    SpritePtr LoadTexture(const std::filesystem::path& path, std::string name = {});
    SpritePtr LoadTexture(std::span<const std::uint8_t> pngBytes, std::string name);

    // Returns the number of sprites added; 0 when the PNG or the JSON is unusable (logged).
    int LoadAtlas(const std::filesystem::path& pngPath, const std::filesystem::path& jsonPath);
    int LoadAtlas(std::span<const std::uint8_t> pngBytes, std::string_view json, std::string atlasName);
    // The same in the background (see above). Returns the number of sprites the JSON names; 0 when
    // it is unusable (logged). A PNG that cannot be decoded is logged when its turn comes.
    int LoadAtlasInBackground(std::vector<std::uint8_t> pngBytes, std::string_view json,
                              std::string atlasName);
    int LoadAtlasInBackground(const std::filesystem::path& pngPath, const std::filesystem::path& jsonPath);
    // Puts the oldest sheet in place if its decode has finished (one a call, so that no frame
    // uploads more than one sheet); returns how many sheets are still waiting.
    std::size_t InstallDecoded();
    // Waits for every sheet still decoding and puts them all in place.
    void FinishLoading() const;
    std::size_t SheetsDecoding() const { return _pending.size(); }

    void Add(SpritePtr sprite);
    bool Remove(const std::string& name);
    void Clear() {
        FinishLoading();
        _sprites.clear();
    }

    SpritePtr Find(const std::string& name) const;
    // Like Find without the not-found line.
    SpritePtr TryFind(const std::string& name) const;
    // In place or on a sheet still decoding.
    bool Contains(const std::string& name) const;
    // These two wait for the sheets still decoding.
    std::size_t Count() const;
    std::vector<std::string> Names() const;

    ~SpriteRegistry();
    SpriteRegistry(const SpriteRegistry&) = delete;
    SpriteRegistry& operator=(const SpriteRegistry&) = delete;

  private:
    struct Entry;
    struct Decoded;
    struct Pending;
    static std::optional<std::vector<Entry>> ReadEntries(std::string_view json, const std::string& atlasName);
    int AddSheet(const std::vector<Entry>& entries, const PixelBuffer& pixels,
                 const std::vector<bool>& opaque, const std::string& atlasName) const;
    // Waits for the pending sheets up to and including `last` and puts them in place, in order.
    void InstallThrough(std::size_t last) const;

    Renderer& _renderer;
    // Mutable: a lookup may put in place the sheet it had to wait for.
    mutable std::unordered_map<std::string, SpritePtr> _sprites;
    mutable std::deque<std::unique_ptr<Pending>> _pending;
};

}  // namespace engine
