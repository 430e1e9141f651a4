/*
 * Converts a level to and from JSON; "number" is carried both ways although the map key serves as
 * the level's id.
 */
#include "protocol/ServerProfileLevel.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "number", r.number);
    engine::json::Field(io, "rounds", r.rounds);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerProfileLevel& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerProfileLevel& record) {
    Fields(writer, record);
}
