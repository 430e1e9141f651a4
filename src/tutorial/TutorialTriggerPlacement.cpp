/*
 * Fills a trigger placement from a JSON object, one key per member. The key strings are the data's
 * format, so renaming one means changing the data that uses it.
 */
#include "tutorial/TutorialTriggerPlacement.h"

void ReadJson(engine::JsonReader& reader, TutorialTriggerPlacement& placement) {
    engine::json::Field(reader, "Screen", placement.Screen);
    engine::json::Field(reader, "Path", placement.Path);
    engine::json::Field(reader, "StageToActivate", placement.StageToActivate);
    engine::json::Field(reader, "Type", placement.Type);
    engine::json::Field(reader, "Delay", placement.Delay);
    engine::json::Field(reader, "ActivationType", placement.ActivationType);
    engine::json::Field(reader, "ActivateWhenTutorialActive", placement.ActivateWhenTutorialActive);
}
