#pragma once
// The game's asset bundle manager: the bundle server of the main configuration, the platform
// folder "android" of this application version, the main bundles loaded at start, and the
// per-level picture bundles, fetched in the background as soon as a profile names a level and
// thrown away (from memory and from the cache) once the level has been played.
//
// A picture's bundle is named by the resource database record whose id is the picture's
// ResourceID (its Bundle field); picture bundles are named like their pictures' resource ids.
//
//   AssetBundleManagerDovetide bundles(runtime.Routines(), loader);   // loader: cache + fetcher
//   bundles.Initialize(countryCode);   // prepare, then main bundles, then the resource manager
//   bundles.PreloadLevel(level, onAll, onEach);
//   bundles.UnloadLevel(*level);

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bundles/AssetBundleManagerBase.h"

class LevelData;

class AssetBundleManagerDovetide : public AssetBundleManagerBase {
  public:
    using BundlesCallback = IAssetBundleManager::BundlesCallback;
    using BundleCallback = AssetBundleManagerBase::BundleCallback;

    static constexpr const char* PLATFORM_NAME = "android";

    AssetBundleManagerDovetide(engine::Scheduler& scheduler, engine::BundleLoader& loader);

    // Takes the bundle server from the main configuration, prepares the manager and then loads
    // the main bundles; once they are in, initialises the resource manager. The country code is
    // not used. A call while an earlier preparation still runs only updates the settings.
    void Initialize(std::string countryCode) override;
    // Loads the main bundles now when ready, or once the manager becomes ready.
    void LoadInitialBundles(Action onLoaded) override;
    // The main bundles in order, then the reload of those that did not arrive.
    engine::Routine LoadBundles();

    // Returns at once and loads the picture bundles of `level` in the background.
    // `onAllBundlesPreloaded` receives the list of bundle names, `onBudnlePreloaded` each name as it
    // arrives; both may be empty.
    void PreloadLevel(std::shared_ptr<LevelData> level, BundlesCallback onAllBundlesPreloaded,
                      BundleCallback onBudnlePreloaded) override;
    // Unloads the level's picture bundles and removes them from the cache.
    void UnloadLevel(const LevelData& level);

  protected:
    // For doubles that override what they use.
    AssetBundleManagerDovetide() = default;

  private:
    engine::Routine Preload(std::vector<std::string> bundles, BundlesCallback onAllBundlesPreloaded,
                            BundleCallback onBudnlePreloaded);
    void ApplySettings();

    engine::RoutineHandle _prepare;
};
