#pragma once
// The game's asset bundle manager. Only the operations used so far are declared.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class LevelData;

class AssetBundleManagerDovetide {
  public:
    using BundlesCallback = std::function<void(const std::vector<std::string>&)>;
    using BundleCallback = std::function<void(const std::string&)>;

    virtual ~AssetBundleManagerDovetide() = default;

    // Returns at once and loads the picture bundles of `level` in the background.
    // `onAllBundlesPreloaded` receives the list of bundle names, `onBudnlePreloaded` each name as it
    // arrives; both may be empty.
    virtual void PreloadLevel(std::shared_ptr<LevelData> level, BundlesCallback onAllBundlesPreloaded,
                              BundleCallback onBudnlePreloaded) = 0;
};
