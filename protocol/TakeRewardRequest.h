#pragma once
// Body of "/api/take_reward/".

#include <cstdint>

#include "protocol/BaseRequest.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct TakeRewardRequest : BaseRequest {
    std::int32_t reward_id = 0;  // id of a reward from p_rewards
};

void ReadJson(engine::JsonReader& reader, TakeRewardRequest& record);
void WriteJson(engine::JsonWriter& writer, const TakeRewardRequest& record);
