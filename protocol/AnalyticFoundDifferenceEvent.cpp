/*
 * Writes and reads the found-difference event through one shared member list.
 */
#include "protocol/AnalyticFoundDifferenceEvent.h"

#include "engine/data/JsonFields.h"

namespace {
// R is deduced as const from WriteFields and as mutable from ReadFields, so one body serves both.
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "picture_id", r.picture_id);
    engine::json::Field(io, "difference_id", r.difference_id);
    engine::json::Field(io, "match_id", r.match_id);
}
}  // namespace

void AnalyticFoundDifferenceEvent::WriteFields(engine::JsonWriter& writer) const {
    Fields(writer, *this);
}
void AnalyticFoundDifferenceEvent::ReadFields(engine::JsonReader& reader) {
    Fields(reader, *this);
}
