#pragma once
// Progress of one of the day's quest goals.

#include <cstdint>

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerProfileQuestGoal {
    std::int32_t id = 0;
    float progress = 0;
};

void ReadJson(engine::JsonReader& reader, ServerProfileQuestGoal& record);
void WriteJson(engine::JsonWriter& writer, const ServerProfileQuestGoal& record);
