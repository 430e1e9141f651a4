#pragma once
// A price or a bonus in coins.

#include <cstdint>

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerBalanceCosts {
    std::int32_t coins = 0;
};

void ReadJson(engine::JsonReader& reader, ServerBalanceCosts& record);
void WriteJson(engine::JsonWriter& writer, const ServerBalanceCosts& record);
