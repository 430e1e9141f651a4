#pragma once
// One cost of reaching a vanity grade.

#include <cstdint>
#include <string>

#include "protocol/VanityGradeCostType.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct GradeUpgradeCost {
    VanityGradeCostType upgrade_cost_type{};
    std::int32_t upgrade_cost_value = 0;
    std::string parameters;
};

void ReadJson(engine::JsonReader& reader, GradeUpgradeCost& record);
void WriteJson(engine::JsonWriter& writer, const GradeUpgradeCost& record);
