#include "core/MainConfig.h"

#include <nlohmann/json.hpp>

#include "engine/data/JsonNumbers.h"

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
// nlohmann reads a number with a fraction or outside int32's range into an int32 member with a
// plain cast (undefined for 6e61, a wrap for 2^40): such numbers fail like a wrong kind.
std::string CheckIntegerMembers(const nlohmann::json& doc) {
    for (const char* key : {"ServerType", "LoggingType"}) {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_number()) continue;  // absent, or left to the type check
        if (!engine::JsonIntegerOf<std::int32_t>(*it))
            return std::string("main_config.json: ") + key + " is not a whole number in the range of int32";
    }
    return {};
}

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
    if (error = CheckIntegerMembers(doc); !error.empty()) return nullptr;
    try {
        auto config = std::make_shared<MainConfig>();
        doc.get_to(*config);
        return config;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return nullptr;
    }
}
