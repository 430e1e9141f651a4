/*
 * Reads and writes the common request part followed by the id, sharing one key list.
 */
#include "protocol/UpgradeVanityRequest.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "id", r.id);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, UpgradeVanityRequest& record) {
    // The BaseRequest cast keeps this from calling itself.
    ReadJson(reader, static_cast<BaseRequest&>(record));
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const UpgradeVanityRequest& record) {
    WriteJson(writer, static_cast<const BaseRequest&>(record));
    Fields(writer, record);
}
