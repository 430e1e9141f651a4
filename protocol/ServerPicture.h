#pragma once
// A picture of the content.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerPicture {
    std::string id;               // the picture's resource id, also the name of its bundle
    std::int32_t difficulty = 0;  // a DifficultyType value
    std::optional<std::vector<std::int32_t>> differences;  // one DifficultyType value per difference, in
                                                           // difference-id order from 0; empty means damaged
};

void ReadJson(engine::JsonReader& reader, ServerPicture& record);
void WriteJson(engine::JsonWriter& writer, const ServerPicture& record);
