#pragma once
// A named group of bundles of the main configuration's download order.

#include <string>
#include <vector>

struct BundleGroup {
    std::string GroupName;
    bool EnabledInBuild = false;
    std::vector<std::string> Bundles;
};
