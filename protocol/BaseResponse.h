#pragma once
// The common header of every response record. `status` 0 is a success; with any other status the
// rest of the response carries no data the client uses.

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/ServerProfile.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct BaseResponse {
    std::int32_t status = 0;  // 0 = success
    std::optional<ServerProfile>
        profile;                // the profile after the operation; only the fields sent are applied
    std::string error_message;  // a text the server may give with a failure (not read by the client)
};

void ReadJson(engine::JsonReader& reader, BaseResponse& record);
void WriteJson(engine::JsonWriter& writer, const BaseResponse& record);
