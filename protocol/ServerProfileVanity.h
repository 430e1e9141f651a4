#pragma once
// An owned vanity item.

#include <cstdint>

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerProfileVanity {
    std::int32_t id = 0;  // VanityType value
    std::int32_t current_grade_index = 0;
    std::int32_t max_open_grade = 0;
};

void ReadJson(engine::JsonReader& reader, ServerProfileVanity& record);
void WriteJson(engine::JsonWriter& writer, const ServerProfileVanity& record);
