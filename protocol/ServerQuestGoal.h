#pragma once
// A quest goal of the content.

#include <cstdint>
#include <string>

#include "protocol/QuestGoalDifficulty.h"
#include "protocol/QuestGoalType.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerQuestGoal {
    std::int32_t id = 0;
    std::string description;
    QuestGoalDifficulty difficulty{};
    QuestGoalType type{};
    std::int32_t group = 0;      // not read by the client
    std::int32_t max_count = 0;  // the target count
    std::string parameters;
};

void ReadJson(engine::JsonReader& reader, ServerQuestGoal& record);
void WriteJson(engine::JsonWriter& writer, const ServerQuestGoal& record);
