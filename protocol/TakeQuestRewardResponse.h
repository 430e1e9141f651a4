/*
 * Declares a response with no fields beyond BaseResponse; being a separate type, it has its own
 * JSON overloads.
 */
#pragma once
// The response of "/api/take_quest_reward/".

#include <cstdint>

#include "protocol/BaseResponse.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct TakeQuestRewardResponse : BaseResponse {};

void ReadJson(engine::JsonReader& reader, TakeQuestRewardResponse& record);
void WriteJson(engine::JsonWriter& writer, const TakeQuestRewardResponse& record);
