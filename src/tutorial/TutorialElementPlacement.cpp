/*
 * Fills a placement record from JSON: each scalar is read straight into its field, and the two
 * offsets go through a nested read of x and y.
 */
#include "tutorial/TutorialElementPlacement.h"

namespace {

// Leave must pair with each successful Enter, even when the value is not an object. If Enter
// fails, `out` keeps the value it came with.
void ReadVec(engine::JsonReader& reader, std::string_view name, engine::Vec2& out) {
    if (!reader.Enter(name)) return;
    if (reader.ExpectObject()) {
        engine::json::Field(reader, "x", out.x);
        engine::json::Field(reader, "y", out.y);
    }
    reader.Leave();
}

}  // namespace

void ReadJson(engine::JsonReader& reader, TutorialElementPlacement& placement) {
    engine::json::Field(reader, "Stage", placement.Stage);
    engine::json::Field(reader, "Screen", placement.Screen);
    engine::json::Field(reader, "Path", placement.Path);
    engine::json::Field(reader, "TriggerButtonType", placement.TriggerButtonType);
    engine::json::Field(reader, "CanvasSortingOrder", placement.CanvasSortingOrder);
    engine::json::Field(reader, "CanvasNextSortingOrder", placement.CanvasNextSortingOrder);
    ReadVec(reader, "HandOffset", placement.HandOffset);
    engine::json::Field(reader, "Arrow", placement.Arrow);
    ReadVec(reader, "ArrowOffset", placement.ArrowOffset);
    engine::json::Field(reader, "ArrowRotation", placement.ArrowRotation);
}
