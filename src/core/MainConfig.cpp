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

namespace {

// A null stands for a value that is not there: a null member reads as a missing key (its default),
// a null element of a list as no element.
void DropNulls(nlohmann::json& value) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end();) {
            if (it->is_null()) {
                it = value.erase(it);
            } else {
                DropNulls(*it);
                ++it;
            }
        }
    } else if (value.is_array()) {
        auto& items = value.get_ref<nlohmann::json::array_t&>();
        std::erase_if(items, [](const nlohmann::json& item) { return item.is_null(); });
        for (auto& item : items) DropNulls(item);
    }
}

}  // namespace

std::shared_ptr<MainConfig> MainConfig::Parse(std::string_view text, std::string& error) {
    error.clear();
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "main_config.json is not valid JSON";
        return nullptr;
    }
    if (!doc.is_object()) {
        error = "main_config.json is not a JSON object";
        return nullptr;
    }
    DropNulls(doc);
    try {
        auto config = std::make_shared<MainConfig>();
        doc.get_to(*config);
        return config;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return nullptr;
    }
}
