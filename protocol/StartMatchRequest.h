#pragma once
// Body of "/api/start_match/".

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/BaseRequest.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct StartMatchRequest : BaseRequest {
    std::optional<std::string> match_id;  // the new match id (a GUID)
    bool is_special = false;              // always false from this client
};

void ReadJson(engine::JsonReader& reader, StartMatchRequest& record);
void WriteJson(engine::JsonWriter& writer, const StartMatchRequest& record);
