#pragma once
// Body of "/api/update_quest_goal/".

#include <cstdint>

#include "protocol/BaseRequest.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct UpdateQuestGoalRequest : BaseRequest {
    std::int32_t goal_id = 0;
    float goal_progress = 0;  // a whole number sent as a float
};

void ReadJson(engine::JsonReader& reader, UpdateQuestGoalRequest& record);
void WriteJson(engine::JsonWriter& writer, const UpdateQuestGoalRequest& record);
