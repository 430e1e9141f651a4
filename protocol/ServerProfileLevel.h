#pragma once
// A level of the player.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerProfileLevel {
    std::int32_t number = 0;  // not used by the client: the key of the level map is the id
    std::optional<std::vector<std::vector<std::string>>>
        rounds;  // each round a list of picture resource ids, in play order
};

void ReadJson(engine::JsonReader& reader, ServerProfileLevel& record);
void WriteJson(engine::JsonWriter& writer, const ServerProfileLevel& record);
