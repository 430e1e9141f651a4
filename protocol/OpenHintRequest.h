#pragma once
// Body of "/api/open_hint/".

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/BaseRequest.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct OpenHintRequest : BaseRequest {
    std::optional<std::string> match_id;
};

void ReadJson(engine::JsonReader& reader, OpenHintRequest& record);
void WriteJson(engine::JsonWriter& writer, const OpenHintRequest& record);
