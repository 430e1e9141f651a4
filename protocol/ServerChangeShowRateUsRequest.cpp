/*
 * Reads and writes the rate-us setting as one flag after the common request members. The flag is
 * negative: true means disabled, and the default false means not disabled.
 */
#include "protocol/ServerChangeShowRateUsRequest.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "disabled", r.disabled);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerChangeShowRateUsRequest& record) {
    ReadJson(reader, static_cast<BaseRequest&>(record));
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerChangeShowRateUsRequest& record) {
    WriteJson(writer, static_cast<const BaseRequest&>(record));
    Fields(writer, record);
}
