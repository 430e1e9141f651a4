/*
 * Reads and writes the BaseResponse part alone, as this type adds no fields; the casts prevent
 * self-calls.
 */
#include "protocol/TakeQuestRewardResponse.h"

#include "engine/data/JsonFields.h"

void ReadJson(engine::JsonReader& reader, TakeQuestRewardResponse& record) {
    ReadJson(reader, static_cast<BaseResponse&>(record));
}

void WriteJson(engine::JsonWriter& writer, const TakeQuestRewardResponse& record) {
    WriteJson(writer, static_cast<const BaseResponse&>(record));
}
