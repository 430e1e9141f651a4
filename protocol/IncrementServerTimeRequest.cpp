/*
 * Reads and writes a request that carries a number of seconds after the common request members.
 * The value passes through unchanged, with no range check in either direction.
 */
#include "protocol/IncrementServerTimeRequest.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "seconds", r.seconds);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, IncrementServerTimeRequest& record) {
    ReadJson(reader, static_cast<BaseRequest&>(record));
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const IncrementServerTimeRequest& record) {
    WriteJson(writer, static_cast<const BaseRequest&>(record));
    Fields(writer, record);
}
