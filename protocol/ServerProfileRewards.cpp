/*
 * Converts a pending reward to and from JSON; the positions are nested records with a "type" key
 * of their own, separate from the reward's type.
 */
#include "protocol/ServerProfileRewards.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "id", r.id);
    engine::json::Field(io, "type", r.type);
    engine::json::Field(io, "positions", r.positions);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerProfileRewards& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerProfileRewards& record) {
    Fields(writer, record);
}
