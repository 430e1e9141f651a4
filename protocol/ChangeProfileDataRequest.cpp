/*
 * Reads and writes the profile change request, base part first, then its own members.
 */
#include "protocol/ChangeProfileDataRequest.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "icon", r.icon);
    engine::json::Field(io, "nickname", r.nickname);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ChangeProfileDataRequest& record) {
    // The cast selects the BaseRequest overload; without it this function would call itself
    // without end.
    ReadJson(reader, static_cast<BaseRequest&>(record));
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ChangeProfileDataRequest& record) {
    WriteJson(writer, static_cast<const BaseRequest&>(record));
    Fields(writer, record);
}
