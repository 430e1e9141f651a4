/*
 * Names the match whose penalty is paid. The id is optional, so a request built without one sends
 * null for it.
 */
#pragma once
// Body of "/api/pay_miss_penalty/".

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/BaseRequest.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct PayMissPenaltyRequest : BaseRequest {
    std::optional<std::string> match_id;
};

void ReadJson(engine::JsonReader& reader, PayMissPenaltyRequest& record);
void WriteJson(engine::JsonWriter& writer, const PayMissPenaltyRequest& record);
