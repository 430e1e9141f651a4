/*
 * Converts one calendar day to and from JSON, carrying its day and reward as plain integers.
 */
#include "protocol/ServerQuest.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "day", r.day);
    engine::json::Field(io, "reward", r.reward);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerQuest& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerQuest& record) {
    Fields(writer, record);
}
