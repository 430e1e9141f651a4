/*
 * Maps a set of coins, stars and medals to and from JSON. The record has no base, so these three
 * amounts are all that is read or written.
 */
#include "protocol/ServerBalanceResources.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "coins", r.coins);
    engine::json::Field(io, "stars", r.stars);
    engine::json::Field(io, "medals", r.medals);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerBalanceResources& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerBalanceResources& record) {
    Fields(writer, record);
}
