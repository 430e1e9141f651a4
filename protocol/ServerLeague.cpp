/*
 * Reads and writes a league through one shared field list, so a key added or renamed in Fields
 * changes both directions together.
 */
#include "protocol/ServerLeague.h"

#include "engine/data/JsonFields.h"

namespace {
// R is deduced as const ServerLeague when writing and as plain ServerLeague when reading.
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "id", r.id);
    engine::json::Field(io, "title", r.title);
    engine::json::Field(io, "stars_bonus", r.stars_bonus);
    engine::json::Field(io, "order", r.order);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerLeague& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerLeague& record) {
    Fields(writer, record);
}
