/*
 * Converts the email request to and from JSON, handling the inherited part before its own fields.
 */
#include "protocol/ServerSendEmailRequest.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "subject", r.subject);
    engine::json::Field(io, "body", r.body);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerSendEmailRequest& record) {
    // The cast selects the BaseRequest overload; without it this function would call itself
    // forever.
    ReadJson(reader, static_cast<BaseRequest&>(record));
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerSendEmailRequest& record) {
    WriteJson(writer, static_cast<const BaseRequest&>(record));
    Fields(writer, record);
}
