/*
 * Carries the loading event's members to and from JSON through one list; a member added to the
 * record must be added there too, or it is neither written nor read.
 */
#include "protocol/BaseAnalyticLoadingEventData.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "totalSeconds", r.totalSeconds);
    engine::json::Field(io, "device", r.device);
    engine::json::Field(io, "platform", r.platform);
    engine::json::Field(io, "client_version", r.client_version);
}
}  // namespace

void BaseAnalyticLoadingEventData::WriteFields(engine::JsonWriter& writer) const {
    Fields(writer, *this);
}
void BaseAnalyticLoadingEventData::ReadFields(engine::JsonReader& reader) {
    Fields(reader, *this);
}
