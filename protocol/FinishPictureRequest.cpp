/*
 * Turns the report of one finished picture into JSON and back, after the common request members.
 * The same field list serves both directions, so a renamed key changes what is sent and what is
 * accepted together.
 */
#include "protocol/FinishPictureRequest.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "match_id", r.match_id);
    engine::json::Field(io, "picture_id", r.picture_id);
    engine::json::Field(io, "spent_coins_fines", r.spent_coins_fines);
    engine::json::Field(io, "wrong_clicks", r.wrong_clicks);
    engine::json::Field(io, "spent_coins_hints", r.spent_coins_hints);
    engine::json::Field(io, "g_medals", r.g_medals);
    engine::json::Field(io, "hints", r.hints);
    // The one list in this record; the other members are single values, and an empty list means no
    // ids are reported.
    engine::json::Field(io, "differences_id", r.differences_id);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, FinishPictureRequest& record) {
    ReadJson(reader, static_cast<BaseRequest&>(record));
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const FinishPictureRequest& record) {
    WriteJson(writer, static_cast<const BaseRequest&>(record));
    Fields(writer, record);
}
