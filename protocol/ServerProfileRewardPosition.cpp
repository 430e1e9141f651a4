/*
 * Converts one reward position to and from JSON, with type carried as a plain integer, so this
 * code does not check it against the known kinds.
 */
#include "protocol/ServerProfileRewardPosition.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "type", r.type);
    engine::json::Field(io, "value", r.value);
    engine::json::Field(io, "parameters", r.parameters);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerProfileRewardPosition& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerProfileRewardPosition& record) {
    Fields(writer, record);
}
