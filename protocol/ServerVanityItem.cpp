/*
 * Reads and writes a ServerVanityItem with one shared list of JSON keys, so both directions keep
 * the same names.
 */
#include "protocol/ServerVanityItem.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "title", r.title);
    engine::json::Field(io, "id", r.id);
    engine::json::Field(io, "league_to_open_id", r.league_to_open_id);
    // The elements are VanityItemGrade records, with JSON functions of their own.
    engine::json::Field(io, "grades", r.grades);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerVanityItem& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerVanityItem& record) {
    Fields(writer, record);
}
