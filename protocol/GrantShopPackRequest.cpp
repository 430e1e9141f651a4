/*
 * Reads and writes the request for a shop pack's coins. Only the pack's id is added to the common
 * request members; no coin amount is sent.
 */
#include "protocol/GrantShopPackRequest.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "pack_id", r.pack_id);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, GrantShopPackRequest& record) {
    ReadJson(reader, static_cast<BaseRequest&>(record));
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const GrantShopPackRequest& record) {
    WriteJson(writer, static_cast<const BaseRequest&>(record));
    Fields(writer, record);
}
