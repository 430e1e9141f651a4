/*
 * Converts a promotion to and from JSON through one key list shared by both directions.
 */
#include "protocol/ServerPromo.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "id", r.id);
    engine::json::Field(io, "type", r.type);
    engine::json::Field(io, "duration", r.duration);
    engine::json::Field(io, "title", r.title);
    engine::json::Field(io, "description", r.description);
    // The key keeps its "promo_" prefix, unlike "positions" in a pending reward, so the two are
    // not interchangeable.
    engine::json::Field(io, "promo_positions", r.promo_positions);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerPromo& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerPromo& record) {
    Fields(writer, record);
}
