#pragma once
// One position of a pending reward.

#include <cstdint>
#include <string>

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerProfileRewardPosition {
    std::int32_t type = 0;  // a RewardPositionType value
    std::int32_t value = 0;
    std::string parameters;
};

void ReadJson(engine::JsonReader& reader, ServerProfileRewardPosition& record);
void WriteJson(engine::JsonWriter& writer, const ServerProfileRewardPosition& record);
