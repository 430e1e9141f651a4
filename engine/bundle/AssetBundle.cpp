/*
 * Finds entries in a bundle's zip archive by name and kind and turns them into typed, shared
 * assets. Loading first tries an entry of its own, with or without the extension in the name; a
 * sprite not found that way is looked for in the bundle's atlas documents, which are parsed anew
 * on each such search. JSON is parsed here, while images, sound and text stay raw bytes. Assets
 * handed out are remembered by weak pointer under a mutex, so unloading can mark those still in
 * use as released.
 */
#include "engine/bundle/AssetBundle.h"

#include <algorithm>

#include "engine/data/JsonNumbers.h"
#include "engine/log/PlatformLog.h"

namespace engine {

namespace {

// FindEntry tries the extensions in this order, so it decides between entries that share a stem:
// the text "a" is a.txt before it is a.json. A value outside the enum gets an empty list and
// matches no entry.
std::vector<std::string_view> ExtensionsOf(AssetKind kind) {
    switch (kind) {
        case AssetKind::Texture:
        case AssetKind::Sprite:
            return {".png"};
        case AssetKind::SpriteAtlas:
            return {".atlas.json"};
        case AssetKind::Text:
            return {".txt", ".tsv", ".json", ".csv"};
        case AssetKind::Audio:
            return {".wav", ".ogg"};
        case AssetKind::Json:
        case AssetKind::ObjectTemplate:
            return {".json"};
    }
    return {};
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string_view Text(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::string_view ToString(AssetKind kind) {
    switch (kind) {
        case AssetKind::Texture:
            return "texture";
        case AssetKind::Sprite:
            return "sprite";
        case AssetKind::SpriteAtlas:
            return "sprite atlas";
        case AssetKind::Text:
            return "text";
        case AssetKind::Audio:
            return "audio clip";
        case AssetKind::Json:
            return "json";
        case AssetKind::ObjectTemplate:
            return "object template";
    }
    return "asset";
}

// A binary search, so the sprites must be in ascending name order; FromJson leaves them so, and
// code that fills the list itself has to sort it first. The pointer leads into that list and holds
// until the list changes or the atlas goes.
const SpriteRect* SpriteAtlas::Find(std::string_view sprite) const {
    auto it = std::lower_bound(sprites.begin(), sprites.end(), sprite,
                               [](const SpriteRect& r, std::string_view n) { return r.name < n; });
    return it != sprites.end() && it->name == sprite ? &*it : nullptr;
}

// The name comes from the caller because the document does not carry it. The discarded value of a
// failed parse is not an object, so the first check refuses it and callers need not test for it.
std::optional<SpriteAtlas> SpriteAtlas::FromJson(std::string name, const nlohmann::json& doc) {
    if (!doc.is_object() || !doc.contains("texture") || !doc["texture"].is_string() ||
        !doc.contains("sprites") || !doc["sprites"].is_object())
        return std::nullopt;
    // An absent or null member keeps its default; anything else must be of its kind and range.
    const auto integer = [](const nlohmann::json& object, const char* key, int& out) {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null()) return true;
        const auto value = JsonIntegerOf<int>(*it);
        if (value) out = *value;
        return value.has_value();
    };
    // The list member `key` of `size` elements; null for an absent or null member. A member that
    // is no such list sets `bad`.
    bool bad = false;
    const auto list = [&bad](const nlohmann::json& object, const char* key,
                             std::size_t size) -> const nlohmann::json* {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null()) return nullptr;
        if (it->is_array() && it->size() == size) return &*it;
        // Null alone cannot tell an absent list from a wrong one, hence the flag. A pivot of three
        // numbers ends here, and the check after both lists then refuses the whole atlas.
        bad = true;
        return nullptr;
    };
    SpriteAtlas atlas;
    atlas.name = std::move(name);
    atlas.textureEntry = doc["texture"].get<std::string>();
    if (!integer(doc, "width", atlas.width) || !integer(doc, "height", atlas.height)) return std::nullopt;
    for (const auto& [key, value] : doc["sprites"].items()) {
        if (!value.is_object()) return std::nullopt;
        SpriteRect r;
        r.name = key;
        if (!integer(value, "x", r.x) || !integer(value, "y", r.y) || !integer(value, "w", r.w) ||
            !integer(value, "h", r.h))
            return std::nullopt;
        if (const auto* pivot = list(value, "pivot", 2)) {
            const auto px = JsonFloatOf((*pivot)[0]), py = JsonFloatOf((*pivot)[1]);
            if (!px || !py) return std::nullopt;
            r.pivotX = *px;
            r.pivotY = *py;
        }
        if (const auto* border = list(value, "border", 4)) {
            for (std::size_t i = 0; i < 4; ++i) {
                const auto inset = JsonIntegerOf<int>((*border)[i]);
                if (!inset) return std::nullopt;
                r.border[i] = *inset;
            }
        }
        if (bad) return std::nullopt;
        atlas.sprites.push_back(std::move(r));
    }
    // Find's binary search depends on this order.
    std::sort(atlas.sprites.begin(), atlas.sprites.end(),
              [](const SpriteRect& a, const SpriteRect& b) { return a.name < b.name; });
    return atlas;
}

// The sprites are sorted in a copy, since the method is const and the public list may have been
// filled in another order. The atlas name is left out; FromJson is given it separately.
nlohmann::ordered_json SpriteAtlas::ToJson() const {
    nlohmann::ordered_json doc;
    doc["texture"] = textureEntry;
    doc["width"] = width;
    doc["height"] = height;
    // Made an object at once, so that an atlas without sprites is written as {} and not as null,
    // which FromJson would refuse.
    nlohmann::ordered_json list = nlohmann::ordered_json::object();
    auto sorted = sprites;
    std::sort(sorted.begin(), sorted.end(),
              [](const SpriteRect& a, const SpriteRect& b) { return a.name < b.name; });
    // nlohmann makes an object of a braced list only if each element is a pair starting with a
    // string. Pivot and border start with numbers and so become arrays.
    for (const auto& r : sorted)
        list[r.name] = {{"x", r.x},
                        {"y", r.y},
                        {"w", r.w},
                        {"h", r.h},
                        {"pivot", {r.pivotX, r.pivotY}},
                        {"border", {r.border[0], r.border[1], r.border[2], r.border[3]}}};
    doc["sprites"] = list;
    return doc;
}

AssetBundle::AssetBundle(std::unique_ptr<BundleArchive> archive) : _archive(std::move(archive)) {}

std::shared_ptr<AssetBundle> AssetBundle::FromBytes(std::string name, const Bytes& bytes) {
    auto archive = BundleArchive::FromBytes(std::move(name), bytes);
    if (!archive) return nullptr;
    return std::make_shared<AssetBundle>(std::move(archive));
}

// A full entry name counts only when its extension fits the kind: "a.png" asked for as text passes
// over a.png and goes on to a.png.txt, a.png.tsv and so on.
std::optional<std::string> AssetBundle::FindEntry(std::string_view name, AssetKind kind) const {
    auto extensions = ExtensionsOf(kind);
    if (_archive->Contains(name)) {
        for (auto ext : extensions)
            if (EndsWith(name, ext)) return std::string(name);
    }
    for (auto ext : extensions) {
        std::string entry = std::string(name) + std::string(ext);
        if (_archive->Contains(entry)) return entry;
    }
    return std::nullopt;
}

// For a sprite without a PNG of its own this parses the atlases one by one until one holds the
// name. Whether that atlas's texture is present is checked in LoadAsset, not here.
bool AssetBundle::Contains(std::string_view name, AssetKind kind) const {
    if (!_loaded) return false;
    if (FindEntry(name, kind)) return true;
    if (kind != AssetKind::Sprite) return false;
    for (const auto& entry : _archive->EntryNames()) {
        if (!EndsWith(entry, ".atlas.json")) continue;
        // The last argument turns exceptions off, so bad JSON gives a discarded value and the
        // atlas is passed over. Find cannot give null here, as the name was just listed by the
        // same archive.
        auto doc = nlohmann::json::parse(Text(*_archive->Find(entry)), nullptr, false);
        auto atlas = SpriteAtlas::FromJson(entry, doc);
        if (atlas && atlas->Find(name)) return true;
    }
    return false;
}

AssetPtr AssetBundle::Fail(std::string_view name, AssetKind kind, std::string_view why) const {
    PlatformLog::Error("Bundle " + Name() + ": " + std::string(ToString(kind)) + " " + std::string(name) +
                       " " + std::string(why));
    return nullptr;
}

AssetPtr AssetBundle::LoadAsset(std::string_view name, AssetKind kind) {
    if (!_loaded) return Fail(name, kind, "asked after the bundle was unloaded");
    auto asset = std::make_shared<BundleAsset>();
    asset->bundle = Name();
    asset->name = std::string(name);
    asset->kind = kind;

    auto entry = FindEntry(name, kind);
    // A PNG entry of that name wins over an atlas sprite of the same name.
    if (kind == AssetKind::Sprite && !entry) {
        // A sprite inside one of the bundle's atlases.
        for (const auto& candidate : _archive->EntryNames()) {
            if (!EndsWith(candidate, ".atlas.json")) continue;
            auto doc = nlohmann::json::parse(Text(*_archive->Find(candidate)), nullptr, false);
            // 11 is the length of ".atlas.json": "ui.atlas.json" has 13 characters and leaves
            // "ui".
            auto atlas = SpriteAtlas::FromJson(candidate.substr(0, candidate.size() - 11), doc);
            if (!atlas) continue;
            const SpriteRect* rect = atlas->Find(name);
            if (!rect) continue;
            const Bytes* texture = _archive->Find(atlas->textureEntry);
            // The first atlas in name order that holds the sprite decides. If its texture is
            // missing the load fails, even if a later atlas has the sprite too.
            if (!texture) return Fail(name, kind, "has an atlas without its texture " + atlas->textureEntry);
            asset->entry = atlas->textureEntry;
            asset->bytes = *texture;
            // The rectangle is copied before the atlas is moved, because the pointer leads into
            // the atlas. The bytes hold the whole texture, and this rectangle says which part is
            // the sprite.
            asset->rect = *rect;
            asset->atlas = std::move(atlas);
            break;
        }
        // The entry is filled in only on a match, so an empty one means that the loop ran out of
        // atlases.
        if (asset->entry.empty()) return Fail(name, kind, "is not in the bundle");
    } else if (!entry) {
        return Fail(name, kind, "is not in the bundle");
    } else {
        asset->entry = *entry;
        const Bytes& bytes = *_archive->Find(*entry);
        switch (kind) {
            case AssetKind::Json:
            case AssetKind::ObjectTemplate: {
                asset->json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
                if (asset->json.is_discarded()) return Fail(name, kind, "does not parse as JSON");
                break;
            }
            // Here the entry names the JSON document while the bytes hold the PNG it refers to, so
            // both come with one load.
            case AssetKind::SpriteAtlas: {
                asset->json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
                std::string atlasName = std::string(name);
                if (EndsWith(atlasName, ".atlas.json")) atlasName.resize(atlasName.size() - 11);
                asset->atlas = SpriteAtlas::FromJson(atlasName, asset->json);
                if (!asset->atlas) return Fail(name, kind, "is not a sprite atlas");
                const Bytes* texture = _archive->Find(asset->atlas->textureEntry);
                if (!texture) return Fail(name, kind, "has no texture " + asset->atlas->textureEntry);
                asset->bytes = *texture;
                break;
            }
            default:
                asset->bytes = bytes;
                break;
        }
    }
    // Weak pointers let an asset die with its last user. Expired ones are dropped at each load,
    // which keeps the list from growing with assets long gone.
    std::lock_guard lock(_mutex);
    std::erase_if(_handedOut, [](const std::weak_ptr<BundleAsset>& w) { return w.expired(); });
    _handedOut.push_back(asset);
    return asset;
}

// The archive stays in memory until the bundle is destroyed, so Name() still works for the error
// line of a late load.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    _loaded = false;
    std::lock_guard lock(_mutex);
    if (unloadAllLoadedObjects)
        for (auto& weak : _handedOut)
            if (auto asset = weak.lock()) asset->_released = true;
    // Once forgotten, assets are out of reach: Unload(true) after an Unload(false) does not mark
    // the earlier ones as released.
    _handedOut.clear();
}

}  // namespace engine
