#pragma once
// Which bundles are downloaded before play (BundlesForDownloadMain) and which afterwards. Only the
// main list decides anything; the other two are read with the configuration and not used.

#include <vector>

#include "core/BundleGroup.h"

struct AssetBundleDownloadingOrder {
    std::vector<BundleGroup> BundlesForDownloadMain;
    std::vector<BundleGroup> BundlesForDownloadBackground;
    std::vector<BundleGroup> DungeonEvents;
};
