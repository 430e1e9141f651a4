#pragma once
// The response of "/api/version/".

#include <cstdint>
#include <string>

#include "protocol/BaseResponse.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ClientVersionResponse : BaseResponse {
    std::string client_version;  // lowest accepted client version, major.minor.patch
    std::string country_code;    // the player's country code as seen by the server
};

void ReadJson(engine::JsonReader& reader, ClientVersionResponse& record);
void WriteJson(engine::JsonWriter& writer, const ClientVersionResponse& record);
