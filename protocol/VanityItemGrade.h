#pragma once
// One grade of a vanity item.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/GradeUpgradeCost.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct VanityItemGrade {
    std::string title;
    std::int32_t grade_index = 0;
    std::string res_id;       // resource id of the grade's visual
    std::string icon_res_id;  // resource id of its icon
    std::optional<std::vector<GradeUpgradeCost>> upgrade_costs;
};

void ReadJson(engine::JsonReader& reader, VanityItemGrade& record);
void WriteJson(engine::JsonWriter& writer, const VanityItemGrade& record);
