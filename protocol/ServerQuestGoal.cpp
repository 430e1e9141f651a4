/*
 * Converts a quest goal's definition to and from JSON; the player's progress on it lives in a
 * separate record.
 */
#include "protocol/ServerQuestGoal.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "id", r.id);
    engine::json::Field(io, "description", r.description);
    engine::json::Field(io, "difficulty", r.difficulty);
    engine::json::Field(io, "type", r.type);
    // Listed although the client does not use it, so that a goal read and written again still
    // passes through this key.
    engine::json::Field(io, "group", r.group);
    engine::json::Field(io, "max_count", r.max_count);
    engine::json::Field(io, "parameters", r.parameters);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerQuestGoal& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerQuestGoal& record) {
    Fields(writer, record);
}
