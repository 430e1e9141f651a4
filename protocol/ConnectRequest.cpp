/*
 * Maps the sign-in body to and from JSON. The record has no BaseRequest under it, so its own
 * optional strings are the whole body and no base call comes before the field list.
 */
#include "protocol/ConnectRequest.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "token", r.token);
    engine::json::Field(io, "adv_id", r.adv_id);
    engine::json::Field(io, "device", r.device);
    engine::json::Field(io, "nickname", r.nickname);
    engine::json::Field(io, "platform", r.platform);
    engine::json::Field(io, "ref_link", r.ref_link);
    engine::json::Field(io, "client_version", r.client_version);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ConnectRequest& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ConnectRequest& record) {
    Fields(writer, record);
}
