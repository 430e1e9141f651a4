/*
 * Converts one goal's progress to and from JSON; the record holds just an id and a fractional
 * number, without the target count.
 */
#include "protocol/ServerProfileQuestGoal.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "id", r.id);
    engine::json::Field(io, "progress", r.progress);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerProfileQuestGoal& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerProfileQuestGoal& record) {
    Fields(writer, record);
}
