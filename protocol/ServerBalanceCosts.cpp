/*
 * Maps a coin amount to and from JSON as a record with one member, whatever price or bonus it
 * stands for.
 */
#include "protocol/ServerBalanceCosts.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "coins", r.coins);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerBalanceCosts& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerBalanceCosts& record) {
    Fields(writer, record);
}
