/*
 * Converts the running league period to and from JSON; both public functions hand their stream to
 * Fields, which names each key once.
 */
#include "protocol/ServerProfileCurrentLeague.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "league_id", r.league_id);
    engine::json::Field(io, "score", r.score);
    engine::json::Field(io, "place", r.place);
    engine::json::Field(io, "modifier", r.modifier);
    engine::json::Field(io, "remain_seconds", r.remain_seconds);
    // The rivals are LeagueBot records, whose own keys are not listed here.
    engine::json::Field(io, "rivals", r.rivals);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerProfileCurrentLeague& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerProfileCurrentLeague& record) {
    Fields(writer, record);
}
