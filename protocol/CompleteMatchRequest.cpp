/*
 * Turns the report of a finished match into JSON and back: the base request's members first, then
 * the match's own. Reading and writing share one field list, so a key added there takes effect in
 * both.
 */
#include "protocol/CompleteMatchRequest.h"

#include "engine/data/JsonFields.h"

namespace {
// R is deduced as const when writing and non-const when reading, which lets the same lines fill a
// record or only look at it.
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "match_id", r.match_id);
    engine::json::Field(io, "medals_count", r.medals_count);
    engine::json::Field(io, "is_win", r.is_win);
    engine::json::Field(io, "result", r.result);
    engine::json::Field(io, "total_differences", r.total_differences);
    engine::json::Field(io, "total_wrong_clicks", r.total_wrong_clicks);
    engine::json::Field(io, "total_hints", r.total_hints);
    engine::json::Field(io, "total_spent_coins_hints", r.total_spent_coins_hints);
    engine::json::Field(io, "total_spent_coins_fines", r.total_spent_coins_fines);
    engine::json::Field(io, "is_special", r.is_special);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, CompleteMatchRequest& record) {
    ReadJson(reader, static_cast<BaseRequest&>(record));
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const CompleteMatchRequest& record) {
    WriteJson(writer, static_cast<const BaseRequest&>(record));
    Fields(writer, record);
}
