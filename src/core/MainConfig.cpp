#include "core/MainConfig.h"

#include <nlohmann/json.hpp>

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BundleGroup, GroupName, EnabledInBuild, Bundles)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AssetBundleDownloadingOrder, BundlesForDownloadMain,
                                                BundlesForDownloadBackground, DungeonEvents)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(MainConfig, ServerType, AndroidProductionServerURL,
                                                AndroidTestServerURL, IOsProductionServerURL,
                                                IOsTestServerURL, AndroidProductionBundleURL,
                                                AndroidTestBundleURL, IOsProductionBundleURL,
                                                IOsTestBundleURL, BundlesDownloadingOrder,
                                                isServerWorksInProgress, LoggingType, EnableErrorPopups,
                                                EnableAllOutfits)

std::shared_ptr<MainConfig> MainConfig::Parse(std::string_view text, std::string& error) {
    error.clear();
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "main_config.json is not valid JSON";
        return nullptr;
    }
    if (!doc.is_object()) {
        error = "main_config.json is not a JSON object";
        return nullptr;
    }
    try {
        auto config = std::make_shared<MainConfig>();
        doc.get_to(*config);
        return config;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return nullptr;
    }
}
