/*
 * Reads and writes the request to pay off a miss penalty. Beyond the common request members it
 * names only the match; no price is sent.
 */
#include "protocol/PayMissPenaltyRequest.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "match_id", r.match_id);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, PayMissPenaltyRequest& record) {
    ReadJson(reader, static_cast<BaseRequest&>(record));
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const PayMissPenaltyRequest& record) {
    WriteJson(writer, static_cast<const BaseRequest&>(record));
    Fields(writer, record);
}
