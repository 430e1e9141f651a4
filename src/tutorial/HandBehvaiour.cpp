/*
 * Builds the animation the first time the component is enabled, then replays the sequence from a
 * repeating timer. The animation state works on the node parts through a raw pointer, so the parts
 * must outlive it.
 */
#include "tutorial/HandBehvaiour.h"

#include "core/Entry.h"
#include "data/IResourceManager.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Node.h"
#include "ui/UIServices.h"

HandBehvaiour::HandBehvaiour() = default;

// The timer goes first because its callback uses the state, and the state goes before the parts it
// points to.
HandBehvaiour::~HandBehvaiour() {
    _repeat.Kill();
    _state.reset();
    _parts.reset();
}

void HandBehvaiour::SetAsset(std::shared_ptr<const engine::AnimationAsset> asset) {
    _asset = std::move(asset);
}

void HandBehvaiour::OnEnable() {
    // Later enables neither restart the sequence nor add a second timer.
    if (_started) return;
    _started = true;
    if (!_asset) {
        IResourceManager* resources = Entry::Resources();
        if (auto text = resources ? resources->GetTextResource(ANIMATION_ID, false) : std::nullopt)
            _asset = engine::AnimationAsset::Parse(*text, ANIMATION_ID);
    }
    if (_asset) {
        _parts = std::make_unique<engine::NodeParts>(GetNode());
        _state = std::make_unique<engine::AnimationState>(_asset, _parts.get());
        if (engine::Runtime* runtime = UIServices::Runtime())
            _state->Attach(runtime->Loop(), engine::TimeStream::Real);
    }
    Play();
    if (engine::Scheduler* scheduler = UIServices::Scheduler()) {
        _host = std::make_unique<engine::RoutineHost>(*scheduler);
        _repeat = _host->Repeat(
            REPEAT_TIME,
            [this] {
                // Drops whatever is still playing or queued, so sequences do not pile up.
                if (_state) _state->ClearTracks();
                Play();
            },
            engine::TimeStream::Real);
    }
}

void HandBehvaiour::Play() {
    // Counted even when there is no asset and nothing moves.
    ++_plays;
    if (!_state) return;
    _state->SetAnimation(0, "tap", false);
    _state->AddAnimation(0, "idle", false);
    _state->AddAnimation(0, "idle", false);
}
