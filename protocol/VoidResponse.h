#pragma once
// The response of an operation that returns nothing beyond the common header.

#include <cstdint>

#include "protocol/BaseResponse.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct VoidResponse : BaseResponse {};

void ReadJson(engine::JsonReader& reader, VoidResponse& record);
void WriteJson(engine::JsonWriter& writer, const VoidResponse& record);
