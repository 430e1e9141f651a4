/*
 * Converts the daily quest state to and from JSON using one key list for both directions.
 */
#include "protocol/ServerProfileQuest.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "current_day", r.current_day);
    engine::json::Field(io, "finished", r.finished);
    engine::json::Field(io, "remain_seconds", r.remain_seconds);
    // Only the outer key is named here; id and progress belong to ServerProfileQuestGoal.
    engine::json::Field(io, "goals", r.goals);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerProfileQuest& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerProfileQuest& record) {
    Fields(writer, record);
}
