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
    // True for the free hint of the first match's tutorial, false (or absent) for a paid one. The
    // server grants it free only while the player's first-match tutorial is not complete.
    bool tutorial_hint = false;
};

void ReadJson(engine::JsonReader& reader, OpenHintRequest& record);
void WriteJson(engine::JsonWriter& writer, const OpenHintRequest& record);
