/*
 * Holds where the player stands in the daily quests, with the progress of each goal in a nested
 * list.
 */
#pragma once
// Daily quest state.

#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/ServerProfileQuestGoal.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerProfileQuest {
    std::int32_t current_day = 0;
    bool finished = false;
    std::int32_t remain_seconds = 0;
    // No value and an empty list are distinct states.
    std::optional<std::vector<ServerProfileQuestGoal>> goals;
};

void ReadJson(engine::JsonReader& reader, ServerProfileQuest& record);
void WriteJson(engine::JsonWriter& writer, const ServerProfileQuest& record);
