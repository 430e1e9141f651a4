/*
 * Maps a ServerShopPack to and from JSON through one Fields template, so a key listed there is
 * both read and written; when writing, R is deduced as the const record.
 */
#include "protocol/ServerShopPack.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "id", r.id);
    engine::json::Field(io, "profit", r.profit);
    engine::json::Field(io, "shop_items", r.shop_items);
    engine::json::Field(io, "discount_percent", r.discount_percent);
    engine::json::Field(io, "popular", r.popular);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerShopPack& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerShopPack& record) {
    Fields(writer, record);
}
