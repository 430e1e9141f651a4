/*
 * Reads and writes the JSON list that pairs each bundle name with its version hash. Parse accepts
 * a list as a whole or not at all: one bad entry discards the entries read before it, so a caller
 * never works from a partial manifest. The map keeps names sorted, which gives both the name list
 * and the written JSON a stable order.
 */
#include "engine/bundle/BundleManifest.h"

#include <nlohmann/json.hpp>

#include "engine/log/PlatformLog.h"

namespace engine {

std::optional<BundleManifest> BundleManifest::Parse(std::string_view json, std::string_view bundleName) {
    auto fail = [&](std::string_view why) -> std::optional<BundleManifest> {
        PlatformLog::Error("Bundle " + std::string(bundleName) + ": bad manifest: " + std::string(why));
        return std::nullopt;
    };
    // With exceptions turned off, malformed text comes back as a discarded value, tested on the
    // next line.
    auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    auto list = doc.find("bundles");
    if (list == doc.end() || !list->is_array()) return fail("no bundle list");
    BundleManifest manifest;
    for (const auto& entry : *list) {
        // Presence is tested before each lookup, because indexing a const object with an absent
        // key is undefined in nlohmann.
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            !entry.contains("hash") || !entry["hash"].is_string())
            return fail("an entry without name or hash");
        auto hash = BundleHash::Parse(entry["hash"].get<std::string>());
        if (!hash) return fail("bad hash for " + entry["name"].get<std::string>());
        // A name listed twice keeps the hash of its last entry.
        manifest._bundles[entry["name"].get<std::string>()] = *hash;
    }
    return manifest;
}

std::vector<std::string> BundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& [name, hash] : _bundles) names.push_back(name);
    return names;
}

std::optional<BundleHash> BundleManifest::GetAssetBundleHash(std::string_view name) const {
    auto it = _bundles.find(name);
    if (it == _bundles.end()) return std::nullopt;
    return it->second;
}

std::string BundleManifest::ToJson() const {
    // The ordered type keeps members as inserted, so format and version stay ahead of the bundle
    // list.
    nlohmann::ordered_json doc;
    doc["format"] = "dovetide-bundle-manifest";
    doc["version"] = 1;
    doc["bundles"] = nlohmann::ordered_json::array();
    for (const auto& [name, hash] : _bundles)
        doc["bundles"].push_back({{"name", name}, {"hash", hash.ToString()}});
    return doc.dump(2) + "\n";
}

}  // namespace engine
