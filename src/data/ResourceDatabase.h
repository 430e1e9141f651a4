#pragma once
// A resource database: resource records grouped for the people who edit them. The group titles
// only organise the asset; the resource manager registers the records in the order of the lists
// below.
//
// JSON form (field names as here): {"BaseResources": [{"GroupTitle", "Resources": [record]}],
// "SoundsGroups": [{"GroupTitle", "SoundResources": [sound record]}], "Pictures", "Promos",
// "Vanity", "League", "Quests": [record], "VisualEffects": [effect record]}, where a record is
// {"Id", "Path", "Bundle", "AtlasName", "Type"} (Type as its number), a sound record adds
// "Volume", "Duration", "SoundType", "PlayMode", "Offset", "FadeTime", "Position" {x, y, z}, and
// an effect record adds "Duration". Absent lists and fields take their defaults.

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/BaseResourceData.h"
#include "data/SoundResourceData.h"
#include "data/VisualEffectResourceData.h"

class ResourceDatabase {
  public:
    struct BaseResourceGroup {
        std::string GroupTitle;
        std::vector<std::shared_ptr<BaseResourceData>> Resources;
    };
    struct SoundResourceGroup {
        std::string GroupTitle;
        std::vector<std::shared_ptr<SoundResourceData>> SoundResources;
    };

    std::vector<BaseResourceGroup> BaseResources;
    std::vector<SoundResourceGroup> SoundsGroups;
    std::vector<std::shared_ptr<BaseResourceData>> Pictures;
    std::vector<std::shared_ptr<BaseResourceData>> Promos;
    std::vector<std::shared_ptr<BaseResourceData>> Vanity;
    std::vector<std::shared_ptr<BaseResourceData>> League;
    std::vector<std::shared_ptr<BaseResourceData>> Quests;
    std::vector<std::shared_ptr<VisualEffectResourceData>> VisualEffects;

    // Reads the JSON form. Nothing (logged with `name`) when the text is not a JSON object; a
    // record that is not an object, has no id or has a kind out of range is skipped (logged), the
    // others are kept.
    static std::optional<ResourceDatabase> FromJson(std::string_view json, std::string_view name);
    static std::optional<ResourceDatabase> FromDocument(const nlohmann::json& doc, std::string_view name);
    // Every record in registration order.
    std::vector<std::shared_ptr<BaseResourceData>> AllRecords() const;
};
