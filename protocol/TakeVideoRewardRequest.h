#pragma once
// Body of "/api/take_video_reward/".

#include <cstdint>

#include "protocol/BaseRequest.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct TakeVideoRewardRequest : BaseRequest {
    std::int32_t reward_type = 0;  // a VideoRewardType value
};

void ReadJson(engine::JsonReader& reader, TakeVideoRewardRequest& record);
void WriteJson(engine::JsonWriter& writer, const TakeVideoRewardRequest& record);
