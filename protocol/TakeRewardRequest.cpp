/*
 * Handles the BaseRequest part first and then reward_id, using one field list for reading and
 * writing.
 */
#include "protocol/TakeRewardRequest.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "reward_id", r.reward_id);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, TakeRewardRequest& record) {
    // Casting to the base avoids endless recursion into this overload.
    ReadJson(reader, static_cast<BaseRequest&>(record));
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const TakeRewardRequest& record) {
    WriteJson(writer, static_cast<const BaseRequest&>(record));
    Fields(writer, record);
}
