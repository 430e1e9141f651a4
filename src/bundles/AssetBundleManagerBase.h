#pragma once
// The generic half of the asset bundle machinery: reads the bundle manifest carried by the platform
// bundle, evicts stale cached bundles, downloads bundles (several at once) with progress, keeps the
// loaded bundles by name, reloads bundles that did not arrive and hands out their assets. The
// game's own half (where the server is, which bundles to load and when) derives from it.
//
// Rules:
// - Main thread only. Every routine runs on the manager's own routine host, one step per frame,
//   and dies with the manager. A routine that waits for another resumes when that one has ended.
// - A bundle's address is bundleURL + platform + "-" + applicationVersion + "/" + name.
// - At most one download routine is registered per name. A request for a name whose download of
//   the same version hash is running joins it; a request for another version stops the running
//   one (its download is abandoned) and downloads itself. Every request waits for the name's
//   current download, so one displaced by a newer request waits for the newer one instead of
//   ending empty-handed.
// - Progress per name: no entry (never requested, or unloaded), below 1 while downloading or after
//   a failed download, 1 once the bundle is in memory.
// - LoadBundlesOrdered runs up to PARALLEL_DOWNLOADS downloads at once and reports each bundle
//   (onBundleLoaded, or the line of one that did not arrive) in list order.
// - On a first run (no cached platform bundle) the platform bundle is downloaded once: that copy
//   carries the current manifest.
// - Loads asked for before the manifest is there are queued on OnManagerReady and start when the
//   manager becomes ready; the caller's own wait ends at once.
// - The platform bundle that cannot be downloaded while preparing is requested again after a
//   pause that doubles from PLATFORM_RETRY_FIRST_PAUSE to PLATFORM_RETRY_MAX_PAUSE, until it
//   arrives; the manager stays not ready meanwhile. A reload round that gets none of its bundles
//   pauses the same way before the next round.
// - A download step without network shows the warning popup ("warning",
//   "check_internet_connection", drawn above the loading screen) once; the step goes on when the player has
//   closed it and the network is back, and shows it again when it is closed while still offline.
// - LoadProgress with no main bundles is 1: nothing is left to wait for.
// - A cache that cannot be cleared or written (a data folder the game may not write, a full disk)
//   is reported once (an error line and the data-folder warning); the manifest is then fetched
//   past the stale cached copy, and the game plays from the network.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/IAssetBundleManager.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundleHash.h"
#include "engine/bundle/BundleLoader.h"
#include "engine/bundle/BundleManifest.h"
#include "engine/loop/Lifetime.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"

class AssetBundleManagerBase : public IAssetBundleManager {
  public:
    using BundleCallback = IAssetBundleManager::BundleCallback;
    using Action = std::function<void()>;

    static constexpr const char* MANIFEST_ASSET_NAME = "assetbundlemanifest";
    static constexpr std::size_t TABLE_CAPACITY = 100;
    static constexpr double PLATFORM_RETRY_FIRST_PAUSE = 0.5;
    static constexpr double PLATFORM_RETRY_MAX_PAUSE = 8.0;
    // Downloads one LoadBundlesOrdered call runs at once.
    static constexpr std::size_t PARALLEL_DOWNLOADS = 6;

    // `loader` (the download requests and the versioned cache) must outlive the manager.
    AssetBundleManagerBase(engine::Scheduler& scheduler, engine::BundleLoader& loader);
    virtual ~AssetBundleManagerBase();
    AssetBundleManagerBase(const AssetBundleManagerBase&) = delete;
    AssetBundleManagerBase& operator=(const AssetBundleManagerBase&) = delete;

    // Provided by the game's manager.
    void Initialize(std::string countryCode) override = 0;
    virtual void LoadInitialBundles(Action onLoaded) = 0;

    bool Initialized() const override { return _initialized; }
    // Handlers run once, when the manager becomes ready (Initialized is already true for them); then
    // the list is dropped.
    void SubscribeOnManagerReady(Action handler);

    // The mean progress over MainBundles (1 when there are none).
    float LoadProgress() override;
    // The progress of that name; 0 when it has no entry.
    float GetLoadingProgressForBundle(const std::string& name) const override;
    bool IsBundleLoaded(const std::string& name) const { return _bundles_dictionary.count(name) != 0; }

    // The asset `assetName` of kind `kind` from the loaded bundle `bundleName`; nothing (with its
    // CriticalError lines) when the bundle is not loaded or has no such asset.
    engine::AssetPtr GetAsset(const std::string& bundleName, const std::string& assetName,
                              engine::AssetKind kind) override;

    // The bundles of the main configuration's enabled main groups, in order, each name once.
    // Computed on the first use with a configuration, then kept.
    const std::vector<std::string>& MainBundles();

    // The routines (see the rules above).
    engine::Routine PrepareManager();
    engine::Routine LoadBundlesOrdered(std::vector<std::string> bundles, BundleCallback onBundleLoaded);
    // With `maxRounds` above 0, ends after that many rounds even when bundles are still missing.
    engine::Routine TryReloadBundles(std::vector<std::string> bundlesToReload, int maxRounds = 0);
    engine::Routine LoadBundleWrapper(std::string bundleName, engine::BundleHash hash);
    engine::Routine LoadBundle(std::string bundleName, engine::BundleHash hash);
    engine::Routine CheckInternet();

    void CacheBundle(const std::string& name, std::shared_ptr<engine::AssetBundle> bundle);
    // Forgets the bundle's progress and download routine, unloads it with every asset taken from
    // it and, with `removeCache`, removes all its cached versions.
    void UnloadBundle(const std::string& bundleName, bool removeCache);
    // Evicts from the cache the bundles that vanished from the manifest or whose hash changed.
    void RemoveUnusedBundles(const engine::BundleManifest& newManifest,
                             const engine::BundleManifest& oldManifest);
    static bool HasError(engine::BundleRequest& request);

    // Drops the manifest, stops every download, unloads every bundle and empties the tables.
    void OnApplicationQuit();

    std::string BundleAddress(const std::string& name) const;
    const std::optional<engine::BundleManifest>& Manifest() const { return _manifest; }
    bool IsPopupShown() const { return isPopupShowen; }
    bool IsCacheNotWritable() const { return _cacheNotWritable; }
    engine::RoutineHost* Host() { return _host.get(); }
    engine::BundleLoader* Loader() { return _loader; }

  protected:
    // For doubles that override what they use: no host, no loader, every routine ends at once.
    AssetBundleManagerBase();

    // Starts `routine` on the manager's host (nothing without one).
    engine::RoutineHandle Run(engine::Routine routine, Action onComplete = {}, std::string name = {});

    std::unordered_map<std::string, std::shared_ptr<engine::AssetBundle>> _bundles_dictionary;
    std::unordered_map<std::string, float> _progress_dictionary;
    // The download routine registered per name, with the version hash it downloads.
    struct LoadRoutine {
        engine::RoutineHandle routine;
        engine::BundleHash hash;
    };
    std::unordered_map<std::string, LoadRoutine> _loadRoutines;
    std::string _bundleURL;
    std::string _currentPlatform;
    std::string _applicationVersion;
    std::optional<engine::BundleManifest> _manifest;
    std::optional<std::vector<std::string>> _mainBundlesToLaod;
    bool _initialized = false;
    std::vector<Action> OnManagerReady;
    std::mutex mutex;
    bool isPopupShowen = false;

  private:
    // Sets Initialized and runs the handlers waiting for it.
    void BecomeReady();
    // Requests the platform bundle until it is in memory, pausing between attempts.
    engine::Routine LoadPlatformBundle();
    // The manifest inside the loaded platform bundle, or nothing.
    std::optional<engine::BundleManifest> ReadManifest();
    void ShowConnectionWarning();
    void ReportCacheNotWritable(const std::string& bundleName);
    bool IsReachable() const;

    engine::BundleLoader* _loader = nullptr;
    bool _cacheNotWritable = false;
    bool _cacheReported = false;
    engine::Lifetime _lifetime;  // what this hands out goes quiet when it goes
    // Declared last: destroyed first, so no routine outlives the members it touches.
    std::unique_ptr<engine::RoutineHost> _host;
};
