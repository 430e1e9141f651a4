/*
 * Resolves resource ids to loaded assets. The constructor registers the packaged database and Init
 * adds the main one, later records replacing earlier ones with the same id. A request finds its
 * record, Resolve picks a loader by kind, and the loader reads the packaged folder when the record
 * names no bundle and asks the bundle manager otherwise. Results share one cache under text keys,
 * each beside the bundle asset it came from. An entry whose source was released counts as a miss,
 * and a periodic sweep drops assets that nobody else holds.
 */
#include "data/ResourceManager.h"

#include <fstream>
#include <sstream>

#include "core/Entry.h"
#include "core/IAssetBundleManager.h"
#include "data/MaterialResource.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Runtime.h"

namespace {

// An empty search text would match at each position and keep the loop running without end, hence
// the early return.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    if (what.empty()) return text;
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text isn't replaced again.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Missing files, folders and unreadable files give nothing, while an empty file gives an empty
// string. Binary mode keeps the bytes unchanged, which matters because images are read through
// here too.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return std::move(out).str();
}

// A sprite of the rectangle `rect` of `texture`, or of the whole texture.
std::shared_ptr<const engine::Sprite> MakeSprite(std::shared_ptr<engine::Texture> texture,
                                                 const std::string& name, const engine::SpriteRect* rect) {
    if (!texture) return nullptr;
    if (!rect) return engine::MakeSprite(std::move(texture), name);
    // Compared without adding, so that no sum of two large numbers can overflow.
    if (rect->w <= 0 || rect->h <= 0 || rect->x < 0 || rect->y < 0 || rect->w > texture->Width() - rect->x ||
        rect->h > texture->Height() - rect->y)
        return nullptr;
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->texture = std::move(texture);
    sprite->rect = {rect->x, rect->y, rect->w, rect->h};
    // Atlas borders are left, top, right, bottom and pivots count from the top; sprites count
    // from the bottom.
    sprite->border = {static_cast<float>(rect->border[0]), static_cast<float>(rect->border[3]),
                      static_cast<float>(rect->border[2]), static_cast<float>(rect->border[1])};
    // A pivot 0.25 from the top becomes 0.75 from the bottom.
    sprite->pivot = {rect->pivotX, 1.0f - rect->pivotY};
    return sprite;
}

// Just a view: the string has to outlive every use of the span.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

// The runtime, renderer and template registry are not owned and must outlive the manager. The last
// two may be null: without a renderer no sprite can be made, and without a registry templates come
// from documents alone.
ResourceManager::ResourceManager(engine::Runtime& runtime, std::filesystem::path packagedFolder,
                                 engine::Renderer* renderer, const engine::TemplateRegistry* templates)
    : _runtime(runtime),
      _packagedFolder(std::move(packagedFolder)),
      _renderer(renderer),
      _templates(templates) {
    m_Resources.reserve(CAPACITY);
    // Starts the interval at construction, so the first sweep comes after a full interval instead
    // of on the first frame.
    lastUpdateTime = runtime.Frame().realTime;
    if (auto text = ReadFile(PackagedFile(PACKAGED_DATABASE, ".json"))) {
        auto db = ResourceDatabase::FromJson(*text, PACKAGED_DATABASE);
        // A file that exists but is no valid database gives null here, which UpdateResources
        // ignores; FromJson has logged it by then.
        UpdateResources(db ? &*db : nullptr);
    } else {
        Entry::Log(LogErrorType::Warning, std::string("Packaged resource database ") + PACKAGED_DATABASE +
                                              " not found in " + _packagedFolder.string());
    }
    // The callback captures this object's address, so the manager must not move while the
    // subscription lives.
    _update =
        runtime.Loop().On(engine::FramePhase::Update, [this](const engine::FrameContext& f) { Update(f); });
}

ResourceManager::~ResourceManager() = default;

void ResourceManager::Init() {
    if (isInited) return;
    // The main database is itself a resource, so its record has to be registered before this call,
    // normally by the packaged database.
    auto db = GetResource<ResourceDatabase>(MAIN_DATABASE_ID, false);
    // The registered records are shared pointers and stay valid after the database object itself
    // has been swept from the cache.
    UpdateResources(db.get());
    // Set even when no main database was found, so a second call does nothing in either case.
    isInited = true;
}

void ResourceManager::Update(const engine::FrameContext& frame) {
    if (frame.realTime - lastUpdateTime <= UPDATE_INTERVAL) return;
    lastUpdateTime = frame.realTime;
    UnloadUnusedAssets();
}

// Drops cached assets without outside holders and returns how many entries went. If an unused
// sprite's texture is met first, it stays because the sprite holds it; the sprite goes later in
// that pass, the texture in the second, and a third pass finds nothing, giving 2.
std::size_t ResourceManager::UnloadUnusedAssets() {
    std::size_t released = 0;
    // Releasing a sprite can leave its atlas texture unreferenced: repeat until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto it = _cache.begin(); it != _cache.end();) {
            // A count of 1 means the cache is the last holder. The count is reliable just while no
            // other thread copies these pointers.
            if (it->second.asset.use_count() == 1) {
                // Erasing invalidates the iterator, so the loop goes on from the one that erase
                // returns.
                it = _cache.erase(it);
                ++released;
                changed = true;
            } else {
                ++it;
            }
        }
    }
    return released;
}

void ResourceManager::UpdateResources(const ResourceDatabase* database) {
    if (!database) return;
    for (auto& record : database->AllRecords()) Register(record);
}

void ResourceManager::Register(std::shared_ptr<BaseResourceData> record) {
    if (!record) return;
    // Copied before the record is moved, so the key doesn't depend on a pointer that is being
    // emptied.
    std::string id = record->Id;
    // Replacing a record leaves the cache alone: cache keys are built from bundle, path and atlas,
    // not from the id. A record with a new path thus loads anew, and two ids with the same kind,
    // bundle and path share one asset.
    m_Resources.insert_or_assign(std::move(id), std::move(record));
}

// A template copies its builder when it is loaded, so a format has to be registered before its
// first template is requested; cached templates keep what they had.
void ResourceManager::RegisterDocumentBuilder(std::string format, TemplateResource::DocumentBuilder builder) {
    _documentBuilders.insert_or_assign(std::move(format), std::move(builder));
}

std::shared_ptr<const BaseResourceData> ResourceManager::GetRecord(std::string_view resourceId,
                                                                   bool ignoreNotFound) {
    auto it = m_Resources.find(resourceId);
    if (it != m_Resources.end()) return it->second;
    if (!ignoreNotFound)
        Entry::Log(LogErrorType::NotCriticalError, "Can't found resource with ID " + std::string(resourceId));
    return nullptr;
}

ResourceAsset ResourceManager::GetResourceAsset(std::string_view resourceId, std::size_t requested,
                                                bool ignoreNotFoundResource) {
    ResourceAsset asset;
    // The record is looked up quietly because a failure is reported once below, if the caller
    // wants it.
    if (auto record = GetRecord(resourceId, true)) asset = ResolveResource(*record);
    // The index names the wanted alternative of the variant. An id that leads to another kind,
    // such as a sprite where a sound was asked for, is treated as not found.
    if (asset.index() != requested) asset = std::monostate{};
    if (std::holds_alternative<std::monostate>(asset) && !ignoreNotFoundResource)
        Entry::Log(LogErrorType::NotCriticalError,
                   "Resource with id " + std::string(resourceId) + " doesn't found or has incorrect data");
    return asset;
}

// Returns a copy of the text, so the caller doesn't keep the cached string in use.
std::optional<std::string> ResourceManager::GetTextResource(std::string_view resourceId,
                                                            bool ignoreNotFoundResource) {
    if (auto text = GetResource<std::string>(resourceId, ignoreNotFoundResource)) return *text;
    return std::nullopt;
}

ResourceAsset ResourceManager::ResolveResource(const BaseResourceData& record) {
    ResourceAsset asset = Resolve(record);
    // This warning carries the record's details and appears even when the caller asked to ignore
    // missing resources.
    if (std::holds_alternative<std::monostate>(asset))
        Entry::LogFormat(LogErrorType::Warning,
                         "Can't found resource with type {0}, name {1}, bundle {2}, atlas {3}",
                         {ToString(record.Type), record.Id, record.Bundle, record.AtlasName});
    return asset;
}

// Dispatches on the record's kind; the loaders check the cache themselves, so repeated requests
// for a live asset don't load it again.
ResourceAsset ResourceManager::Resolve(const BaseResourceData& record) {
    const std::string name = BaseResourceData::LastSegment(record.Path);
    const bool packaged = record.Bundle.empty();
    // A null pointer put into the variant would still select its own alternative and pass for a
    // found asset, so it is turned into the empty state.
    auto orNothing = [](auto ptr) -> ResourceAsset {
        if (!ptr) return std::monostate{};
        return ptr;
    };
    switch (record.Type) {
        case ResourceType::ObjectTemplate:
            return orNothing(Template(record));
        case ResourceType::Sprite:
            // For a packaged atlas the record's path names the sprite, and the atlas lies beside
            // it: path "ui/star" with atlas "common" looks for "star" in the atlas "ui/common".
            if (packaged)
                return orNothing(
                    record.AtlasName.empty()
                        ? PackagedSprite(record.Path)
                        : PackagedAtlasSprite(ReplaceAll(record.Path, name, record.AtlasName), name));
            return orNothing(record.AtlasName.empty()
                                 ? BundleSprite(record.Bundle, name)
                                 : BundleAtlasSprite(record.Bundle, record.AtlasName, name));
        case ResourceType::Text:
            return orNothing(Text(record));
        case ResourceType::Sound:
            return orNothing(Clip(record));
        case ResourceType::Material: {
            const std::string key = "material|" + record.Bundle + "|" + record.Path;
            if (auto hit = Cached<MaterialResource>(key)) return hit;
            // Document fills this for a bundle record and leaves it null for a packaged one;
            // storing it ties the cached result to the life of the bundle asset.
            engine::AssetPtr source;
            auto doc = Document(record, source);
            if (!doc) return std::monostate{};
            auto material = std::make_shared<MaterialResource>();
            material->Name = name;
            material->Document = std::move(*doc);
            return Store<MaterialResource>(key, std::move(material), std::move(source));
        }
        case ResourceType::ResourceDatabase: {
            const std::string key = "database|" + record.Bundle + "|" + record.Path;
            if (auto hit = Cached<ResourceDatabase>(key)) return hit;
            engine::AssetPtr source;
            auto doc = Document(record, source);
            if (!doc) return std::monostate{};
            auto db = ResourceDatabase::FromDocument(*doc, record.Id);
            if (!db) return std::monostate{};
            return Store<ResourceDatabase>(key, std::make_shared<ResourceDatabase>(std::move(*db)),
                                           std::move(source));
        }
    }
    // Reached just by a kind that has no case above.
    return std::monostate{};
}

// --- cache

template <class T>
std::shared_ptr<const T> ResourceManager::Cached(const std::string& key) const {
    auto it = _cache.find(key);
    // A stale entry is reported as a miss but not erased: the reload that follows overwrites it,
    // or the sweep removes it once unused.
    if (it == _cache.end() || (it->second.source && it->second.source->IsReleased())) return nullptr;
    // The cast isn't checked. The kind at the start of the key, such as "sprite|" or "text|", is
    // what keeps T in line with the stored type, so a new kind needs a prefix of its own.
    return std::static_pointer_cast<const T>(it->second.asset);
}

template <class T>
std::shared_ptr<const T> ResourceManager::Store(const std::string& key, std::shared_ptr<const T> asset,
                                                engine::AssetPtr source) {
    // A null result isn't cached, so a failed load is tried again at the next request.
    if (asset) _cache[key] = CacheEntry{asset, std::move(source)};
    return asset;
}

// --- sources

std::filesystem::path ResourceManager::PackagedFile(std::string_view path, std::string_view extension) const {
    std::string relative(path);
    for (char& c : relative)
        if (c == '\\') c = '/';
    // The extension is appended as text, so "icon.v2" becomes "icon.v2.png" and keeps its dot.
    // Dropping the root from the path matters because joining an absolute path would replace the
    // packaged folder instead of extending it.
    return _packagedFolder / std::filesystem::path(relative + std::string(extension)).relative_path();
}

std::optional<std::string> ResourceManager::ReadPackagedText(const std::filesystem::path& folder,
                                                             std::string_view path) {
    std::string relative(path);
    for (char& c : relative)
        if (c == '\\') c = '/';
    // The first existing file wins, so a .txt hides a .json of the same name; the empty ending
    // serves paths that already carry their extension.
    for (const char* ext : {".txt", ".tsv", ".json", ".csv", ""})
        if (auto text = ReadFile(folder / std::filesystem::path(relative + ext).relative_path())) return text;
    return std::nullopt;
}

engine::AssetPtr ResourceManager::FromBundle(const std::string& bundle, const std::string& name,
                                             engine::AssetKind kind) {
    IAssetBundleManager* bundles = Entry::Bundles();
    if (!bundles) return nullptr;
    auto asset = bundles->GetAsset(bundle, name, kind);
    // A released asset is treated like a missing one, so the loaders never build on its data.
    return asset && !asset->IsReleased() ? asset : nullptr;
}

std::shared_ptr<engine::Texture> ResourceManager::LoadTexture(const std::string& key,
                                                              std::span<const std::uint8_t> png,
                                                              engine::AssetPtr source) {
    // Without a renderer every sprite request ends here with null.
    if (!_renderer) return nullptr;
    // Repeats the test made by Cached, since the result has to be a non-const texture for the
    // sprite to hold.
    auto it = _cache.find(key);
    if (it != _cache.end() && !(it->second.source && it->second.source->IsReleased()))
        return std::const_pointer_cast<engine::Texture>(
            std::static_pointer_cast<const engine::Texture>(it->second.asset));
    auto texture = _renderer->CreateTextureFromPng(png, key);
    // The key stands for the image, not the sprite, so sprites cut from the same image share one
    // texture.
    if (texture) _cache[key] = CacheEntry{texture, std::move(source)};
    return texture;
}

std::shared_ptr<const engine::Sprite> ResourceManager::PackagedSprite(const std::string& path) {
    // The empty part between the bars marks a packaged asset and keeps its key apart from that of
    // a bundle sprite.
    const std::string key = "sprite||" + path;
    if (auto hit = Cached<engine::Sprite>(key)) return hit;
    auto png = ReadFile(PackagedFile(path, ".png"));
    if (!png) return nullptr;
    auto texture = LoadTexture("texture||" + path, Bytes(*png), nullptr);
    return Store(key, MakeSprite(std::move(texture), BaseResourceData::LastSegment(path), nullptr));
}

std::shared_ptr<const engine::Sprite> ResourceManager::PackagedAtlasSprite(const std::string& atlasPath,
                                                                           const std::string& sprite) {
    const std::string key = "sprite||" + atlasPath + "|" + sprite;
    if (auto hit = Cached<engine::Sprite>(key)) return hit;
    // The parsed atlas has its own entry, so a second sprite from it needs no file reads while
    // that entry lives.
    const std::string atlasKey = "atlas||" + atlasPath;
    auto atlas = Cached<Atlas>(atlasKey);
    if (!atlas) {
        auto json = ReadFile(PackagedFile(atlasPath, ".atlas.json"));
        if (!json) return nullptr;
        auto parsed = engine::SpriteAtlas::FromJson(BaseResourceData::LastSegment(atlasPath),
                                                    nlohmann::json::parse(*json, nullptr, false));
        if (!parsed) return nullptr;
        const auto jsonFile = PackagedFile(atlasPath, ".atlas.json");
        // An image named by the atlas is sought in the folder of the JSON file; without a name,
        // the atlas path with .png is used.
        auto png = ReadFile(parsed->textureEntry.empty() ? PackagedFile(atlasPath, ".png")
                                                         : jsonFile.parent_path() / parsed->textureEntry);
        if (!png) return nullptr;
        auto entry = std::make_shared<Atlas>();
        entry->texture = LoadTexture("texture||" + atlasPath, Bytes(*png), nullptr);
        // An atlas without its texture isn't stored, so the next request starts over from the
        // files.
        if (!entry->texture) return nullptr;
        entry->atlas = std::move(*parsed);
        atlas = Store<Atlas>(atlasKey, std::move(entry));
    }
    return Store(key, MakeSprite(atlas->texture, sprite, atlas->atlas.Find(sprite)));
}

std::shared_ptr<const engine::Sprite> ResourceManager::BundleSprite(const std::string& bundle,
                                                                    const std::string& name) {
    const std::string key = "sprite|" + bundle + "|" + name;
    if (auto hit = Cached<engine::Sprite>(key)) return hit;
    auto asset = FromBundle(bundle, name, engine::AssetKind::Sprite);
    if (!asset) return nullptr;
    // Keyed by the asset's entry rather than the sprite's name. The asset is passed along as the
    // source, so a released bundle makes the texture stale together with its sprites.
    auto texture = LoadTexture("texture|" + bundle + "|" + asset->entry, asset->bytes, asset);
    return Store(key, MakeSprite(std::move(texture), name, asset->rect ? &*asset->rect : nullptr), asset);
}

std::shared_ptr<const engine::Sprite> ResourceManager::BundleAtlasSprite(const std::string& bundle,
                                                                         const std::string& atlasName,
                                                                         const std::string& sprite) {
    const std::string key = "sprite|" + bundle + "|" + atlasName + "|" + sprite;
    if (auto hit = Cached<engine::Sprite>(key)) return hit;
    auto asset = FromBundle(bundle, atlasName, engine::AssetKind::SpriteAtlas);
    if (!asset || !asset->atlas) return nullptr;
    const engine::SpriteRect* rect = asset->atlas->Find(sprite);
    // An unknown sprite name has to stop here, because MakeSprite takes a null rectangle to mean
    // the whole texture.
    if (!rect) return nullptr;
    auto texture = LoadTexture("texture|" + bundle + "|" + asset->atlas->textureEntry, asset->bytes, asset);
    return Store(key, MakeSprite(std::move(texture), sprite, rect), asset);
}

std::shared_ptr<const TemplateResource> ResourceManager::Template(const BaseResourceData& record) {
    const std::string key = "template|" + record.Bundle + "|" + record.Path;
    if (auto hit = Cached<TemplateResource>(key)) return hit;
    auto result = std::make_shared<TemplateResource>();
    result->Name = BaseResourceData::LastSegment(record.Path);
    engine::AssetPtr source;
    // A registered template takes precedence over a packaged document of the same path; bundle
    // records skip the registry.
    if (record.Bundle.empty() && _templates) {
        std::string path = record.Path;
        // The registry is searched with forward slashes, while the cache key above keeps the path
        // as the record spells it.
        for (char& c : path)
            if (c == '\\') c = '/';
        if (_templates->Contains(path)) {
            result->Registry = _templates;
            result->RegistryPath = path;
            return Store<TemplateResource>(key, std::move(result));
        }
    }
    auto doc = Document(record, source);
    if (!doc || !doc->is_object()) return nullptr;
    // A missing or unregistered format is no failure: the template is returned with its document
    // and without a builder.
    if (auto format = doc->find("format"); format != doc->end() && format->is_string()) {
        auto builder = _documentBuilders.find(format->get<std::string>());
        if (builder != _documentBuilders.end()) result->Builder = builder->second;
    }
    result->Document = std::make_shared<const nlohmann::json>(std::move(*doc));
    return Store<TemplateResource>(key, std::move(result), std::move(source));
}

// Gives a record's JSON from the packaged folder or its bundle. The source parameter is an output
// that stays untouched for packaged records, so callers pass in a null pointer.
std::optional<nlohmann::json> ResourceManager::Document(const BaseResourceData& record,
                                                        engine::AssetPtr& source) {
    if (record.Bundle.empty()) {
        auto text = ReadFile(PackagedFile(record.Path, ".json"));
        if (!text) return std::nullopt;
        // Parsing without exceptions turns malformed text into a discarded value, which the next
        // check treats as a missing document.
        auto doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded()) return std::nullopt;
        return doc;
    }
    const auto kind = record.Type == ResourceType::ObjectTemplate ? engine::AssetKind::ObjectTemplate
                                                                  : engine::AssetKind::Json;
    source = FromBundle(record.Bundle, BaseResourceData::LastSegment(record.Path), kind);
    if (!source || source->json.is_discarded()) return std::nullopt;
    // Returned as a copy, so callers can move it into their own asset while the bundle asset keeps
    // its JSON.
    return source->json;
}

std::shared_ptr<const std::string> ResourceManager::Text(const BaseResourceData& record) {
    const std::string key = "text|" + record.Bundle + "|" + record.Path;
    if (auto hit = Cached<std::string>(key)) return hit;
    if (record.Bundle.empty()) {
        auto text = ReadPackagedText(_packagedFolder, record.Path);
        if (!text) return nullptr;
        return Store(key, std::make_shared<const std::string>(std::move(*text)));
    }
    auto asset =
        FromBundle(record.Bundle, BaseResourceData::LastSegment(record.Path), engine::AssetKind::Text);
    if (!asset) return nullptr;
    // The text is cached as a string of its own, with the bundle asset as source so that its
    // release makes the entry stale.
    return Store(key, std::make_shared<const std::string>(asset->Text()), asset);
}

std::shared_ptr<const engine::AudioClip> ResourceManager::Clip(const BaseResourceData& record) {
    const std::string key = "sound|" + record.Bundle + "|" + record.Path;
    if (auto hit = Cached<engine::AudioClip>(key)) return hit;
    const std::string name = BaseResourceData::LastSegment(record.Path);
    if (record.Bundle.empty()) {
        for (const char* ext : {".wav", ".ogg"}) {
            const auto file = PackagedFile(record.Path, ext);
            std::error_code ec;
            // The first file that exists settles the matter: with both present the .wav is taken,
            // and the .ogg isn't tried even if the .wav yields no clip.
            if (std::filesystem::is_regular_file(file, ec))
                return Store(key, engine::AudioClip::FromFile(file));
        }
        return nullptr;
    }
    auto asset = FromBundle(record.Bundle, name, engine::AssetKind::Audio);
    if (!asset) return nullptr;
    // The clip is built from the bytes held by the bundle asset, which the cache entry keeps
    // referenced as its source.
    return Store(key, engine::AudioClip::FromBytes(name, asset->bytes), asset);
}
