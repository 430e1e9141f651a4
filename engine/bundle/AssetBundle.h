#pragma once
// A bundle loaded into memory and the typed assets taken from it.
//
// Asset names: an asset is asked for by name; the name matches an entry of that name, or an entry
// of that name plus one of the extensions of the requested kind:
//
//   Texture         .png                 the PNG bytes
//   Sprite          .png, or a sprite of that name in one of the bundle's sprite atlases
//   SpriteAtlas     .atlas.json          (with the atlas's PNG named in it, see SpriteAtlas)
//   Text            .txt .tsv .json .csv the UTF-8 text
//   Audio           .wav .ogg            the clip bytes
//   Json            .json                the parsed document
//   ObjectTemplate  .json                the parsed document (screens and pictures are built from it)
//
// The renderer and the audio modules turn bytes into textures and clips; this module does not
// decode images or sound.
//
// Sprite atlas JSON (entry "<atlas>.atlas.json"):
//
//   {"texture": "<atlas>.png", "width": 1024, "height": 512,
//    "sprites": {"button_round_green": {"x": 0, "y": 0, "w": 96, "h": 96,
//                                       "pivot": [0.5, 0.5], "border": [l, t, r, b]}, ...}}
//
// x, y, w, h in texture pixels from the top-left corner; pivot as fractions of the rectangle from
// its top-left; border: the nine-slice insets in pixels (all 0 for sprites that do not stretch).
//
// Lifetime: every asset handed out is shared. Unload(false) lets go of the bundle and leaves the
// assets already taken valid; Unload(true) also marks those assets released, which tells the
// renderer and the audio modules to drop what they made from them. Missing assets and assets of
// the wrong kind give nothing, with an error line naming the bundle and the asset.

#include <atomic>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/BundleArchive.h"

namespace engine {

enum class AssetKind { Texture, Sprite, SpriteAtlas, Text, Audio, Json, ObjectTemplate };

std::string_view ToString(AssetKind kind);

struct SpriteRect {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    float pivotX = 0.5f, pivotY = 0.5f;
    int border[4] = {0, 0, 0, 0};  // left, top, right, bottom
};

struct SpriteAtlas {
    std::string name;
    std::string textureEntry;
    int width = 0, height = 0;
    std::vector<SpriteRect> sprites;  // in name order

    const SpriteRect* Find(std::string_view sprite) const;
    // Nothing when the document is not an atlas, or a member is of the wrong kind or outside its
    // range (absent and null members keep their defaults). Never throws.
    static std::optional<SpriteAtlas> FromJson(std::string name, const nlohmann::json& doc);
    nlohmann::ordered_json ToJson() const;
};

// One asset taken from a bundle.
struct BundleAsset {
    std::string bundle;
    std::string name;
    std::string entry;
    AssetKind kind = AssetKind::Text;
    Bytes bytes;                     // texture, sprite texture, audio, text bytes
    nlohmann::json json;             // Json, ObjectTemplate, SpriteAtlas documents
    std::optional<SpriteRect> rect;  // Sprite: its rectangle in the texture (absent: whole texture)
    std::optional<SpriteAtlas> atlas;

    std::string_view Text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
    bool IsReleased() const { return _released.load(); }

  private:
    friend class AssetBundle;
    std::atomic<bool> _released{false};
};

using AssetPtr = std::shared_ptr<const BundleAsset>;

class AssetBundle {
  public:
    explicit AssetBundle(std::unique_ptr<BundleArchive> archive);
    // Nothing (logged with the name) for a damaged archive.
    static std::shared_ptr<AssetBundle> FromBytes(std::string name, const Bytes& bytes);

    const std::string& Name() const { return _archive->Name(); }
    const BundleArchive& Archive() const { return *_archive; }
    bool IsLoaded() const { return _loaded; }
    // Entry names in name order.
    std::vector<std::string> GetAllAssetNames() const { return _archive->EntryNames(); }
    bool Contains(std::string_view name, AssetKind kind) const;

    AssetPtr LoadAsset(std::string_view name, AssetKind kind);
    AssetPtr LoadTexture(std::string_view name) { return LoadAsset(name, AssetKind::Texture); }
    AssetPtr LoadSprite(std::string_view name) { return LoadAsset(name, AssetKind::Sprite); }
    AssetPtr LoadSpriteAtlas(std::string_view name) { return LoadAsset(name, AssetKind::SpriteAtlas); }
    AssetPtr LoadText(std::string_view name) { return LoadAsset(name, AssetKind::Text); }
    AssetPtr LoadAudio(std::string_view name) { return LoadAsset(name, AssetKind::Audio); }
    AssetPtr LoadJson(std::string_view name) { return LoadAsset(name, AssetKind::Json); }
    AssetPtr LoadTemplate(std::string_view name) { return LoadAsset(name, AssetKind::ObjectTemplate); }

    // After unloading, every load gives nothing.
    void Unload(bool unloadAllLoadedObjects);

  private:
    std::optional<std::string> FindEntry(std::string_view name, AssetKind kind) const;
    AssetPtr Fail(std::string_view name, AssetKind kind, std::string_view why) const;

    std::unique_ptr<BundleArchive> _archive;
    bool _loaded = true;
    std::mutex _mutex;
    std::vector<std::weak_ptr<BundleAsset>> _handedOut;
};

}  // namespace engine
