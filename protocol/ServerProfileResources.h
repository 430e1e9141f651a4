#pragma once
// The player's resources; each one only when the server sends it.

#include <cstdint>
#include <optional>

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerProfileResources {
    std::optional<std::int32_t> stars;
    std::optional<std::int32_t> coins;
    std::optional<std::int32_t> medals;
};

void ReadJson(engine::JsonReader& reader, ServerProfileResources& record);
void WriteJson(engine::JsonWriter& writer, const ServerProfileResources& record);
