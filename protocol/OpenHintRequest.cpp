/*
 * Reads and writes the hint request: the common request members, then the match id and the flag
 * that tells a tutorial hint from a paid one.
 */
#include "protocol/OpenHintRequest.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "match_id", r.match_id);
    engine::json::Field(io, "tutorial_hint", r.tutorial_hint);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, OpenHintRequest& record) {
    ReadJson(reader, static_cast<BaseRequest&>(record));
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const OpenHintRequest& record) {
    WriteJson(writer, static_cast<const BaseRequest&>(record));
    Fields(writer, record);
}
