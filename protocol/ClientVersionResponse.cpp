/*
 * Maps the version answer to and from JSON through one field list that serves reading and writing.
 */
#include "protocol/ClientVersionResponse.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "client_version", r.client_version);
    engine::json::Field(io, "country_code", r.country_code);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ClientVersionResponse& record) {
    // The cast picks the BaseResponse overload; without it this function would call itself without
    // end.
    ReadJson(reader, static_cast<BaseResponse&>(record));
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ClientVersionResponse& record) {
    WriteJson(writer, static_cast<const BaseResponse&>(record));
    Fields(writer, record);
}
