/*
 * Turns the request into JSON and back, with the base fields ahead of reward_type in both
 * directions.
 */
#include "protocol/TakeVideoRewardRequest.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    // Travels as a plain integer, with no range check here.
    engine::json::Field(io, "reward_type", r.reward_type);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, TakeVideoRewardRequest& record) {
    ReadJson(reader, static_cast<BaseRequest&>(record));
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const TakeVideoRewardRequest& record) {
    WriteJson(writer, static_cast<const BaseRequest&>(record));
    Fields(writer, record);
}
