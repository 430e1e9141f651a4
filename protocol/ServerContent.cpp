/*
 * Maps the whole game content to and from JSON, one key for each section. A section added to the
 * struct also needs a line in the shared field list, or it is neither read nor written and nothing
 * reports the gap.
 */
#include "protocol/ServerContent.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "balance", r.balance);
    engine::json::Field(io, "vanity_items", r.vanity_items);
    engine::json::Field(io, "quests", r.quests);
    engine::json::Field(io, "quest_goals", r.quest_goals);
    engine::json::Field(io, "pictures", r.pictures);
    engine::json::Field(io, "shop_packs", r.shop_packs);
    engine::json::Field(io, "promo", r.promo);
    engine::json::Field(io, "league", r.league);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerContent& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerContent& record) {
    Fields(writer, record);
}
