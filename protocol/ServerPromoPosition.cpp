/*
 * Converts a promotion's pair of shop packs to and from JSON; both are bare integers, and neither
 * is looked up here.
 */
#include "protocol/ServerPromoPosition.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "shop_pack", r.shop_pack);
    engine::json::Field(io, "shop_pack_to_hide", r.shop_pack_to_hide);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerPromoPosition& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerPromoPosition& record) {
    Fields(writer, record);
}
