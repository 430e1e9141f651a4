#pragma once
// The resource service: merges resource databases into one table by id and resolves a record to
// its asset, from the application's packaged resources (a folder) or from a loaded bundle (through
// the bundle manager's GetAsset).
//
// Databases: the packaged "MainResourceDatabase" is merged when the manager is created; Init()
// (once) merges the database the record "main_resource_database" resolves to (normally in a
// bundle). A later record replaces an earlier one of the same id, within a database and across
// databases.
//
// Packaged resources: a record's Path (backslashes or slashes, no extension) names a file under
// the packaged folder: .png for sprites, "<atlas>.atlas.json" with the PNG it names for atlases,
// .txt/.tsv/.json/.csv for texts, .wav/.ogg for sounds, .json for materials and databases. An
// object template is the template registered under the path (with slashes) when the registry has
// one, else the document "<path>.json".
//
// Resolution by kind (the asset name of a bundle record is the last segment of its Path, after the
// last backslash or slash):
// - ObjectTemplate: the packaged template at Path, or the bundle's template document.
// - Sprite, packaged: the sprite at Path; with an atlas, the atlas at Path with every occurrence of
//   the last segment replaced by AtlasName, and from it the sprite named by the last segment.
// - Sprite in a bundle: the bundle's sprite of that name; with an atlas, the bundle's atlas
//   AtlasName and from it the sprite of that name.
// - Text, Sound, Material, ResourceDatabase: the packaged resource at Path or the bundle's asset.
// Nothing obtained (or an unknown kind) logs the warning "Can't found resource with type {0},
// name {1}, bundle {2}, atlas {3}".
//
// Assets are cached and shared. Every frame, once more than UPDATE_INTERVAL seconds of real time
// have passed since the last release, every cached asset that only the cache still holds is
// released; a bundle asset whose bundle was unloaded with its objects is loaded again on its next
// request. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/BaseResourceData.h"
#include "data/IResourceManager.h"
#include "data/ResourceDatabase.h"
#include "data/TemplateResource.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/loop/FrameLoop.h"

namespace engine {
class Runtime;
class Renderer;
class Texture;
}  // namespace engine

class ResourceManager : public IResourceManager {
  public:
    static constexpr float UPDATE_INTERVAL = 10;
    static constexpr std::size_t CAPACITY = 2000;
    static constexpr const char* PACKAGED_DATABASE = "MainResourceDatabase";
    static constexpr const char* MAIN_DATABASE_ID = "main_resource_database";

    // `renderer` makes textures for sprites (none: sprites resolve to nothing); `templates` holds
    // the templates built by code. Both, and `runtime`, must outlive the manager.
    ResourceManager(engine::Runtime& runtime, std::filesystem::path packagedFolder,
                    engine::Renderer* renderer = nullptr,
                    const engine::TemplateRegistry* templates = nullptr);
    ~ResourceManager() override;
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    void Init() override;
    bool IsInited() const { return isInited; }

    std::optional<std::string> GetTextResource(std::string_view resourceId,
                                               bool ignoreNotFoundResource) override;
    std::shared_ptr<const BaseResourceData> GetRecord(std::string_view resourceId,
                                                      bool ignoreNotFound) override;
    ResourceAsset GetResourceAsset(std::string_view resourceId, std::size_t requested,
                                   bool ignoreNotFoundResource) override;
    ResourceAsset ResolveResource(const BaseResourceData& record) override;

    // Registers every record of `database` (nothing when it is null).
    void UpdateResources(const ResourceDatabase* database);
    std::size_t ResourceCount() const { return m_Resources.size(); }

    // Documents whose "format" is `format` are built by `builder` when instantiated.
    void RegisterDocumentBuilder(std::string format, TemplateResource::DocumentBuilder builder);

    // Releases every cached asset that nobody but the cache holds; returns how many.
    std::size_t UnloadUnusedAssets();
    std::size_t CachedAssetCount() const { return _cache.size(); }

    const std::filesystem::path& PackagedFolder() const { return _packagedFolder; }
    // The packaged text at `path` (see above for the extensions tried); nothing when absent.
    static std::optional<std::string> ReadPackagedText(const std::filesystem::path& folder,
                                                       std::string_view path);

  private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct CacheEntry {
        std::shared_ptr<const void> asset;
        engine::AssetPtr source;  // the bundle asset it was made from, if any
    };
    struct Atlas {
        engine::SpriteAtlas atlas;
        std::shared_ptr<engine::Texture> texture;
    };

    void Update(const engine::FrameContext& frame);
    void Register(std::shared_ptr<BaseResourceData> record);
    ResourceAsset Resolve(const BaseResourceData& record);

    template <class T>
    std::shared_ptr<const T> Cached(const std::string& key) const;
    template <class T>
    std::shared_ptr<const T> Store(const std::string& key, std::shared_ptr<const T> asset,
                                   engine::AssetPtr source = nullptr);

    std::filesystem::path PackagedFile(std::string_view path, std::string_view extension) const;
    engine::AssetPtr FromBundle(const std::string& bundle, const std::string& name, engine::AssetKind kind);

    std::shared_ptr<const engine::Sprite> PackagedSprite(const std::string& path);
    std::shared_ptr<const engine::Sprite> PackagedAtlasSprite(const std::string& atlasPath,
                                                              const std::string& sprite);
    std::shared_ptr<const engine::Sprite> BundleSprite(const std::string& bundle, const std::string& name);
    std::shared_ptr<const engine::Sprite> BundleAtlasSprite(const std::string& bundle,
                                                            const std::string& atlas,
                                                            const std::string& sprite);
    std::shared_ptr<engine::Texture> LoadTexture(const std::string& key, std::span<const std::uint8_t> png,
                                                 engine::AssetPtr source);
    std::shared_ptr<const TemplateResource> Template(const BaseResourceData& record);
    std::shared_ptr<const std::string> Text(const BaseResourceData& record);
    std::shared_ptr<const engine::AudioClip> Clip(const BaseResourceData& record);
    std::optional<nlohmann::json> Document(const BaseResourceData& record, engine::AssetPtr& source);

    engine::Runtime& _runtime;
    std::filesystem::path _packagedFolder;
    engine::Renderer* _renderer;
    const engine::TemplateRegistry* _templates;
    std::map<std::string, TemplateResource::DocumentBuilder, std::less<>> _documentBuilders;

    bool isInited = false;
    std::unordered_map<std::string, std::shared_ptr<BaseResourceData>, StringHash, std::equal_to<>>
        m_Resources;
    double lastUpdateTime = 0;
    std::unordered_map<std::string, CacheEntry> _cache;
    engine::FrameSubscription _update;
};
