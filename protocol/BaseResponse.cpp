/*
 * Maps the common response header to JSON through one member list; ReadJson and WriteJson differ
 * only in the IO type and the record's constness.
 */
#include "protocol/BaseResponse.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "status", r.status);
    engine::json::Field(io, "profile", r.profile);
    engine::json::Field(io, "error_message", r.error_message);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, BaseResponse& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const BaseResponse& record) {
    Fields(writer, record);
}
