#pragma once
// A reward waiting to be taken.

#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/ServerProfileRewardPosition.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerProfileRewards {
    std::int32_t id = 0;
    std::int32_t type = 0;  // a RewardType value
    std::optional<std::vector<ServerProfileRewardPosition>> positions;
};

void ReadJson(engine::JsonReader& reader, ServerProfileRewards& record);
void WriteJson(engine::JsonWriter& writer, const ServerProfileRewards& record);
