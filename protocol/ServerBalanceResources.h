#pragma once
// Starting resources of a new player (not read by the client).

#include <cstdint>

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerBalanceResources {
    std::int32_t coins = 0;
    std::int32_t stars = 0;
    std::int32_t medals = 0;
};

void ReadJson(engine::JsonReader& reader, ServerBalanceResources& record);
void WriteJson(engine::JsonWriter& writer, const ServerBalanceResources& record);
