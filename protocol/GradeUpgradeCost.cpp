/*
 * Maps one grade cost to and from JSON. The record stands alone, with no request or response base,
 * so the shared field list is all there is to it.
 */
#include "protocol/GradeUpgradeCost.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "upgrade_cost_type", r.upgrade_cost_type);
    engine::json::Field(io, "upgrade_cost_value", r.upgrade_cost_value);
    engine::json::Field(io, "parameters", r.parameters);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, GradeUpgradeCost& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const GradeUpgradeCost& record) {
    Fields(writer, record);
}
