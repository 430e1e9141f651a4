/*
 * Converts one shop item to and from JSON, with one key list for both directions and no check that
 * count is positive.
 */
#include "protocol/ServerShopItem.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "type", r.type);
    engine::json::Field(io, "count", r.count);
    engine::json::Field(io, "parameters", r.parameters);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerShopItem& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerShopItem& record) {
    Fields(writer, record);
}
