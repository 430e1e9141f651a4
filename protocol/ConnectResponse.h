#pragma once
// The sign-in response.

#include <cstdint>
#include <string>

#include "protocol/BaseResponse.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ConnectResponse : BaseResponse {
    std::string access_token;          // bearer token for every later request
    std::int64_t content_version = 0;  // version number of the content
    std::int32_t user_id = 0;          // the player's id on the server
    bool is_new_user = false;          // the server created the player at this sign-in
};

void ReadJson(engine::JsonReader& reader, ConnectResponse& record);
void WriteJson(engine::JsonWriter& writer, const ConnectResponse& record);
