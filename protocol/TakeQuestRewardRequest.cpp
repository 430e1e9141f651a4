/*
 * Carries the common request part and then quest_id between the record and JSON, in the same order
 * both ways.
 */
#include "protocol/TakeQuestRewardRequest.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "quest_id", r.quest_id);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, TakeQuestRewardRequest& record) {
    ReadJson(reader, static_cast<BaseRequest&>(record));
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const TakeQuestRewardRequest& record) {
    // Without the cast this call would resolve to itself.
    WriteJson(writer, static_cast<const BaseRequest&>(record));
    Fields(writer, record);
}
