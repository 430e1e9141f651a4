#pragma once
// A vanity (collection) item of the content.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/VanityItemGrade.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerVanityItem {
    std::string title;
    std::int32_t id = 0;                 // the item's VanityType value
    std::int32_t league_to_open_id = 0;  // id of the league that unlocks it
    std::optional<std::vector<VanityItemGrade>> grades;
};

void ReadJson(engine::JsonReader& reader, ServerVanityItem& record);
void WriteJson(engine::JsonWriter& writer, const ServerVanityItem& record);
