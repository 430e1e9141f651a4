/*
 * Adds a signed count of seconds to the common request members, so the type itself also admits
 * negative values. The default is 0.
 */
#pragma once
// Body of "/api/inc_server_time/".

#include <cstdint>

#include "protocol/BaseRequest.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct IncrementServerTimeRequest : BaseRequest {
    std::int32_t seconds = 0;
};

void ReadJson(engine::JsonReader& reader, IncrementServerTimeRequest& record);
void WriteJson(engine::JsonWriter& writer, const IncrementServerTimeRequest& record);
