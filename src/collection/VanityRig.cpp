/*
 * Turns the text of an animation asset into a running state over the node's children. Play calls
 * Load, which on first need fetches and parses the text and hands it to SetAsset; that builds the
 * parts and the state every clip then runs on.
 */
#include "collection/VanityRig.h"

#include "core/Entry.h"
#include "data/IResourceManager.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Node.h"
#include "ui/UIServices.h"

VanityRig::VanityRig() = default;

VanityRig::~VanityRig() {
    // The state holds a plain pointer to _parts, so it goes first.
    _state.reset();
}

bool VanityRig::Load() {
    if (_state) return true;
    // One attempt only: after a failure, just a direct SetAsset can make Load return true.
    if (_tried) return false;
    _tried = true;
    IResourceManager* resources = Entry::Resources();
    std::optional<std::string> text =
        resources && !_assetId.empty() ? resources->GetTextResource(_assetId, false) : std::nullopt;
    if (!text) {
        Entry::Log(LogErrorType::Warning, "The " + GetNode().Name() + " has no animation " + _assetId);
        return false;
    }
    SetAsset(engine::AnimationAsset::Parse(*text, _assetId));
    return _state != nullptr;
}

void VanityRig::SetAsset(std::shared_ptr<const engine::AnimationAsset> asset) {
    // Drops the old state before the parts it points to are replaced; a null asset leaves the rig
    // without one.
    _state.reset();
    if (!asset) return;
    _parts = std::make_unique<engine::NodeParts>(GetNode());
    _state = std::make_unique<engine::AnimationState>(std::move(asset), _parts.get());
    if (engine::Runtime* runtime = UIServices::Runtime())
        _state->Attach(runtime->Loop(), engine::TimeStream::Real);
}

void VanityRig::Play(std::string_view clip, std::function<void()> onComplete) {
    if (!Load()) return;
    auto entry = _state->SetAnimation(0, clip, false);
    // onComplete is dropped here, so a sequence chained on it stops at a missing clip.
    if (!entry) {
        Entry::Log(LogErrorType::Warning, "The " + GetNode().Name() + " has no clip " + std::string(clip));
        return;
    }
    if (onComplete)
        entry->OnComplete = [done = std::move(onComplete)](engine::TrackEntry&) mutable {
            // Once: a clip played once completes once.
            auto call = std::move(done);
            // Called from a local, the callback outlives this handler even if it starts another
            // clip.
            if (call) call();
        };
}

std::string VanityRig::Current() const {
    auto entry = _state ? _state->Current(0) : nullptr;
    return entry ? entry->Name() : std::string();
}
