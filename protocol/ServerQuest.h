#pragma once
// One day of the daily quest calendar.

#include <cstdint>

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerQuest {
    std::int32_t day = 0;
    std::int32_t reward = 0;
};

void ReadJson(engine::JsonReader& reader, ServerQuest& record);
void WriteJson(engine::JsonWriter& writer, const ServerQuest& record);
