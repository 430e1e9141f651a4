/*
 * Reads and writes the sign-in answer: the common response members first, then the token, content
 * version and player data.
 */
#include "protocol/ConnectResponse.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "access_token", r.access_token);
    // This number is 64 bits wide in the record while user_id is 32, so code that copies it on
    // needs an equally wide type.
    engine::json::Field(io, "content_version", r.content_version);
    engine::json::Field(io, "user_id", r.user_id);
    engine::json::Field(io, "is_new_user", r.is_new_user);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ConnectResponse& record) {
    ReadJson(reader, static_cast<BaseResponse&>(record));
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ConnectResponse& record) {
    WriteJson(writer, static_cast<const BaseResponse&>(record));
    Fields(writer, record);
}
