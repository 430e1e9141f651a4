/*
 * Loads a figure's animation on first use and plays its clips on track 0. Play and HasAsset both
 * go through Load, while Apply and CurrentClip only look at what is already there.
 */
#include "match/UISceneFigure.h"

#include "core/Entry.h"
#include "data/IResourceManager.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Node.h"
#include "ui/UIServices.h"

UISceneFigure::UISceneFigure() = default;

UISceneFigure::~UISceneFigure() {
    // The state holds a raw pointer to the parts, so it has to go first; SetAsset keeps the same
    // order.
    _state.reset();
    _parts.reset();
}

void UISceneFigure::SetAsset(std::shared_ptr<const engine::AnimationAsset> asset) {
    // Marks an asset given directly as loaded, so Load won't look up the id and replace it.
    _loaded = true;
    _state.reset();
    if (!asset) return;
    _parts = std::make_unique<engine::NodeParts>(GetNode());
    _state = std::make_unique<engine::AnimationState>(std::move(asset), _parts.get());
    // OnEvent is read when an event fires, so it may be set or changed after loading.
    _state->OnEvent = [this](engine::TrackEntry&, const engine::AnimationEvent& event) {
        if (OnEvent) OnEvent(event);
    };
    if (engine::Runtime* runtime = UIServices::Runtime())
        _state->Attach(runtime->Loop(), engine::TimeStream::Real);
}

bool UISceneFigure::Load() {
    if (_loaded) return _state != nullptr;
    // Set before the lookup, so a failed load is tried and logged once.
    _loaded = true;
    IResourceManager* resources = Entry::Resources();
    std::optional<std::string> text =
        resources && !_assetId.empty() ? resources->GetTextResource(_assetId, false) : std::nullopt;
    if (!text) {
        Entry::Log(LogErrorType::Warning, "The figure " + GetNode().Name() + " has no animation " + _assetId);
        return false;
    }
    SetAsset(engine::AnimationAsset::Parse(*text, _assetId));
    return _state != nullptr;
}

bool UISceneFigure::HasAsset() {
    return Load();
}

std::shared_ptr<engine::TrackEntry> UISceneFigure::Play(std::string_view clip, bool loop) {
    if (!Load()) return nullptr;
    return _state->SetAnimation(0, clip, loop);
}

void UISceneFigure::Apply() {
    if (_state) _state->Apply();
}

const std::string& UISceneFigure::CurrentClip() const {
    static const std::string none;
    auto current = _state ? _state->Current(0) : nullptr;
    return current ? current->Name() : none;
}
