/*
 * Adds two optional texts to the common request fields.
 */
#pragma once
// Body of "/api/send_email/".

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/BaseRequest.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerSendEmailRequest : BaseRequest {
    std::optional<std::string> subject;
    std::optional<std::string> body;
};

void ReadJson(engine::JsonReader& reader, ServerSendEmailRequest& record);
// Needs its own overload: one for BaseRequest would accept this record too and drop subject and
// body.
void WriteJson(engine::JsonWriter& writer, const ServerSendEmailRequest& record);
