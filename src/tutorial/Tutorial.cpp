/*
 * Reads a tutorial from JSON and finds its stages by order. Stages are parsed as plain values,
 * then moved into shared pointers so they can be handed out individually.
 */
#include "tutorial/Tutorial.h"

namespace {

template <class IO, class T>
void Fields(IO& io, T& r) {
    engine::json::Field(io, "Title", r.Title);
    engine::json::Field(io, "Order", r.Order);
    engine::json::Field(io, "CompletingType", r.CompletingType);
    engine::json::Field(io, "Type", r.Type);
    engine::json::Field(io, "Category", r.Category);
    engine::json::Field(io, "NextTutorial", r.NextTutorial);
    engine::json::Field(io, "NextTutorialDelay", r.NextTutorialDelay);
}

}  // namespace

std::shared_ptr<TutorialStage> Tutorial::StageWithOrder(int order) const {
    for (const auto& stage : Stages)
        if (stage && stage->Order == order) return stage;
    return nullptr;
}

void ReadJson(engine::JsonReader& reader, Tutorial& tutorial) {
    Fields(reader, tutorial);
    std::vector<TutorialStage> stages;
    engine::json::Field(reader, "Stages", stages);
    // After a read error the previous Stages stay, though the simple fields above may already have
    // changed.
    if (!reader.Ok()) return;
    tutorial.Stages.clear();
    for (auto& stage : stages) tutorial.Stages.push_back(std::make_shared<TutorialStage>(std::move(stage)));
}
