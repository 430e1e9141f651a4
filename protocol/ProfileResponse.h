#pragma once
// The response of "/api/profile/": the profile travels in `profile`.

#include <cstdint>

#include "protocol/BaseResponse.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ProfileResponse : BaseResponse {};

void ReadJson(engine::JsonReader& reader, ProfileResponse& record);
void WriteJson(engine::JsonWriter& writer, const ProfileResponse& record);
