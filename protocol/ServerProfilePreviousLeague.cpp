/*
 * Converts the finished league period to and from JSON. Its keys overlap with those of the running
 * period, but the two lists are separate, so a change here does not reach the other.
 */
#include "protocol/ServerProfilePreviousLeague.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "score", r.score);
    engine::json::Field(io, "place", r.place);
    engine::json::Field(io, "rivals", r.rivals);
    engine::json::Field(io, "league_changed", r.league_changed);
    engine::json::Field(io, "seen", r.seen);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerProfilePreviousLeague& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerProfilePreviousLeague& record) {
    Fields(writer, record);
}
