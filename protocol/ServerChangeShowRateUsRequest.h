/*
 * Carries the rate-us setting as a single flag on top of the common request members. It is false
 * unless set.
 */
#pragma once
// Body of "/api/change_show_rate_us/".

#include <cstdint>

#include "protocol/BaseRequest.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerChangeShowRateUsRequest : BaseRequest {
    bool disabled = false;
};

void ReadJson(engine::JsonReader& reader, ServerChangeShowRateUsRequest& record);
void WriteJson(engine::JsonWriter& writer, const ServerChangeShowRateUsRequest& record);
