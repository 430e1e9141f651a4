/*
 * Reads and writes the answer that wraps the game content. The common response members come first,
 * then one nested content value, which may be unset.
 */
#include "protocol/ContentResponse.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "content", r.content);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ContentResponse& record) {
    ReadJson(reader, static_cast<BaseResponse&>(record));
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ContentResponse& record) {
    WriteJson(writer, static_cast<const BaseResponse&>(record));
    Fields(writer, record);
}
