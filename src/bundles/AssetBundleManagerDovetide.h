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
    static constexpr int MAIN_RELOAD_ROUNDS = 5;

    AssetBundleManagerDovetide(engine::Scheduler& scheduler, engine::BundleLoader& loader);

    // Takes the bundle server from the main configuration, prepares the manager and then loads
    // the main bundles; once they are in, initialises the resource manager. The country code is
    // not used. A call while an earlier preparation still runs only updates the settings.
    void Initialize(std::string countryCode) override;
    // Loads the main bundles now when ready, or once the manager becomes ready.
    void LoadInitialBundles(Action onLoaded) override;
    // The main bundles in order, then the reload of those that did not arrive. Those still missing
    // after MAIN_RELOAD_ROUNDS rounds (a damaged archive, a name the cache refuses) are told: the
    // pictures-not-loaded popup with their names, whose buttons load them again.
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
    // The main bundles that are not in memory.
    std::vector<std::string> MissingMainBundles();
    // Shows the pictures-not-loaded popup for `missing`; `closed` is set when the player closes it
    // (at once when there is no popup to show).
    static void TellNotLoaded(const std::vector<std::string>& missing, std::shared_ptr<bool> closed);

    engine::RoutineHandle _prepare;
};
