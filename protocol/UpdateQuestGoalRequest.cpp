/*
 * Moves a goal id and its progress between the record and JSON, after the common BaseRequest part.
 */
#include "protocol/UpdateQuestGoalRequest.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "goal_id", r.goal_id);
    engine::json::Field(io, "goal_progress", r.goal_progress);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, UpdateQuestGoalRequest& record) {
    ReadJson(reader, static_cast<BaseRequest&>(record));
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const UpdateQuestGoalRequest& record) {
    // The base cast is what selects the other overload; a plain call would recurse.
    WriteJson(writer, static_cast<const BaseRequest&>(record));
    Fields(writer, record);
}
