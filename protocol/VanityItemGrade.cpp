/*
 * Maps one grade to and from JSON through a single key list used for both directions.
 */
#include "protocol/VanityItemGrade.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "title", r.title);
    engine::json::Field(io, "grade_index", r.grade_index);
    engine::json::Field(io, "res_id", r.res_id);
    engine::json::Field(io, "icon_res_id", r.icon_res_id);
    // The list is optional, so no list and an empty list are different states of the record.
    engine::json::Field(io, "upgrade_costs", r.upgrade_costs);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, VanityItemGrade& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const VanityItemGrade& record) {
    Fields(writer, record);
}
