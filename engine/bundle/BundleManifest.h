#pragma once
// The manifest of all bundles: carried by the platform bundle as the asset "assetbundlemanifest"
// (entry "assetbundlemanifest.json"). JSON:
//
//   {"format": "dovetide-bundle-manifest", "version": 1,
//    "bundles": [{"name": "main", "hash": "<32 hex digits>"}, ...]}
//
// Bundles are listed in name order; the hash is the bundle's BundleHash (MD5 of its archive).
// The platform bundle itself is not listed (its hash would change with the manifest inside it).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/BundleHash.h"

namespace engine {

class BundleManifest {
  public:
    static constexpr std::string_view ASSET_NAME = "assetbundlemanifest";

    // Nothing, with an error line naming `bundleName`, when the text is not a manifest.
    static std::optional<BundleManifest> Parse(std::string_view json, std::string_view bundleName);

    void Set(const std::string& name, BundleHash hash) { _bundles[name] = hash; }
    // Names in name order.
    std::vector<std::string> GetAllAssetBundles() const;
    std::optional<BundleHash> GetAssetBundleHash(std::string_view name) const;
    std::string ToJson() const;

  private:
    std::map<std::string, BundleHash, std::less<>> _bundles;
};

}  // namespace engine
