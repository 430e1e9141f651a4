/*
 * Reads one tutorial stage from JSON, field by field, under keys spelled exactly like the struct's
 * members, mixed capitals included.
 */
#include "tutorial/TutorialStage.h"

namespace {

// Templated on both the reader and the record, so the key list is written once for whatever `IO`
// type engine::json::Field accepts.
template <class IO, class T>
void Fields(IO& io, T& r) {
    engine::json::Field(io, "Id", r.Id);
    engine::json::Field(io, "Order", r.Order);
    engine::json::Field(io, "CompleteType", r.CompleteType);
    engine::json::Field(io, "StartStageOffset", r.StartStageOffset);
    engine::json::Field(io, "tutorialLocalizationKeys", r.tutorialLocalizationKeys);
    engine::json::Field(io, "textAppearOffset", r.textAppearOffset);
    engine::json::Field(io, "StepTemplate", r.StepTemplate);
    engine::json::Field(io, "PanelY", r.PanelY);
    engine::json::Field(io, "NextTutorial", r.NextTutorial);
    engine::json::Field(io, "NextTutorialDelay", r.NextTutorialDelay);
    engine::json::Field(io, "IsHandNeeded", r.IsHandNeeded);
}

}  // namespace

void ReadJson(engine::JsonReader& reader, TutorialStage& stage) {
    Fields(reader, stage);
}
