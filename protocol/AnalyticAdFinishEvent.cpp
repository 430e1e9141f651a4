/*
 * Passes the ad event's members through one list for both directions, so the JSON names used for
 * writing and reading cannot drift apart.
 */
#include "protocol/AnalyticAdFinishEvent.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "placement", r.placement);
    engine::json::Field(io, "match_id", r.match_id);
    engine::json::Field(io, "g_coins", r.g_coins);
}
}  // namespace

void AnalyticAdFinishEvent::WriteFields(engine::JsonWriter& writer) const {
    Fields(writer, *this);
}
void AnalyticAdFinishEvent::ReadFields(engine::JsonReader& reader) {
    Fields(reader, *this);
}
