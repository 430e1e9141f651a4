/*
 * Adds the game content to the common response members. It is optional, so test that it is set
 * before using it.
 */
#pragma once
// The response of "/api/content/".

#include <cstdint>
#include <optional>

#include "protocol/BaseResponse.h"
#include "protocol/ServerContent.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

// An unset content is written as null.
struct ContentResponse : BaseResponse {
    std::optional<ServerContent> content;
};

void ReadJson(engine::JsonReader& reader, ContentResponse& record);
void WriteJson(engine::JsonWriter& writer, const ContentResponse& record);
