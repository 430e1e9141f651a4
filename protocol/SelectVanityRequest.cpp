/*
 * Reads and writes the choice of a vanity item: the common request members, then the item's id and
 * grade index, both passed on as plain numbers without a range check.
 */
#include "protocol/SelectVanityRequest.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "id", r.id);
    engine::json::Field(io, "grade_index", r.grade_index);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, SelectVanityRequest& record) {
    ReadJson(reader, static_cast<BaseRequest&>(record));
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const SelectVanityRequest& record) {
    WriteJson(writer, static_cast<const BaseRequest&>(record));
    Fields(writer, record);
}
