/*
 * Declares a request that adds one quest id to the BaseRequest fields, together with its JSON
 * reader and writer.
 */
#pragma once
// Body of "/api/take_quest_reward/".

#include <cstdint>

#include "protocol/BaseRequest.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct TakeQuestRewardRequest : BaseRequest {
    std::int32_t quest_id = 0;
};

void ReadJson(engine::JsonReader& reader, TakeQuestRewardRequest& record);
void WriteJson(engine::JsonWriter& writer, const TakeQuestRewardRequest& record);
