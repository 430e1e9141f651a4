/*
 * Converts an owned vanity item to and from JSON. The two grade values are transferred as they
 * are, without comparing one with the other.
 */
#include "protocol/ServerProfileVanity.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "id", r.id);
    engine::json::Field(io, "current_grade_index", r.current_grade_index);
    engine::json::Field(io, "max_open_grade", r.max_open_grade);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerProfileVanity& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerProfileVanity& record) {
    Fields(writer, record);
}
