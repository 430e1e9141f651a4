/*
 * Moves the pair of league periods between JSON and the record, naming only the two outer keys;
 * each period lists its own keys separately.
 */
#include "protocol/ServerProfileLeague.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "current", r.current);
    engine::json::Field(io, "previous", r.previous);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerProfileLeague& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerProfileLeague& record) {
    Fields(writer, record);
}
