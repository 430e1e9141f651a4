#pragma once
// The asset bundle manager's contract: what the boot, the resource database, the profile parser and
// the loading screens ask of the downloadable bundles. The manager itself
// (AssetBundleManagerDovetide) stands in bundles/.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/AssetBundle.h"

class LevelData;

class IAssetBundleManager {
  public:
    using BundleCallback = std::function<void(const std::string&)>;
    using BundlesCallback = std::function<void(const std::vector<std::string>&)>;

    virtual ~IAssetBundleManager() = default;

    // Prepares the manager from the main configuration and loads the main bundles.
    virtual void Initialize(std::string countryCode) = 0;
    virtual bool Initialized() const = 0;
    // The mean progress over the main bundles (1 when there are none).
    virtual float LoadProgress() = 0;
    // The progress of that bundle; 0 when it has no entry.
    virtual float GetLoadingProgressForBundle(const std::string& name) const = 0;
    // The asset of that kind from a loaded bundle; null when the bundle or the asset is missing.
    virtual engine::AssetPtr GetAsset(const std::string& bundleName, const std::string& assetName,
                                      engine::AssetKind kind) = 0;
    // Returns at once and loads the picture bundles of `level` in the background; both callbacks
    // may be empty.
    virtual void PreloadLevel(std::shared_ptr<LevelData> level, BundlesCallback onAllBundlesPreloaded,
                              BundleCallback onBudnlePreloaded) = 0;
};
