/*
 * Converts the request in two steps, the BaseRequest part and then its own two fields.
 */
#include "protocol/StartMatchRequest.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "match_id", r.match_id);
    engine::json::Field(io, "is_special", r.is_special);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, StartMatchRequest& record) {
    // The cast picks the BaseRequest overload; without it this function would call itself
    // endlessly.
    ReadJson(reader, static_cast<BaseRequest&>(record));
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const StartMatchRequest& record) {
    WriteJson(writer, static_cast<const BaseRequest&>(record));
    Fields(writer, record);
}
