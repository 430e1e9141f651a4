/*
 * Plays the hand's looping gesture by connecting an animation asset to the scene nodes under the
 * hand. The first OnEnable obtains the asset, builds the binding and the animation state on it,
 * starts the sequence and sets a repeating timer that restarts it. Both the animation and the
 * timer run on real time.
 */
#include "tutorial/HandBehvaiour.h"

#include "core/Entry.h"
#include "data/IResourceManager.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "ui/UIServices.h"

// Translates animation keys into changes on child nodes found by name. A part that is absent, or
// lacks the needed component, is skipped.
class HandBehvaiour::Binding : public engine::AnimationTarget {
  public:
    explicit Binding(engine::Node& root) : _root(root) {}
    void SetPosition(std::string_view part, engine::Vec2 position) override {
        if (engine::Node* n = Part(part)) n->SetAnchoredPosition(position);
    }
    void SetScale(std::string_view part, engine::Vec2 scale) override {
        if (engine::Node* n = Part(part)) n->SetLocalScale(engine::Vec3(scale, 1));
    }
    void SetRotation(std::string_view part, float degrees) override {
        if (engine::Node* n = Part(part)) n->SetLocalRotation(degrees);
    }
    void SetAlpha(std::string_view part, float alpha) override {
        if (engine::Graphic* g = GraphicOf(part)) g->SetAlpha(alpha);
    }
    void SetColor(std::string_view part, engine::Color color) override {
        // Keeps the current alpha, which is driven separately through SetAlpha.
        if (engine::Graphic* g = GraphicOf(part)) g->SetColor({color.r, color.g, color.b, g->GetColor().a});
    }
    void SetSprite(std::string_view part, std::string_view sprite) override {
        engine::Node* n = Part(part);
        if (auto* image = n ? n->GetComponent<engine::Image>() : nullptr)
            image->SetSprite(std::string(sprite));
    }

  private:
    // Only the hand's parts: its own node keeps the scale the hand was spawned with.
    engine::Node* Part(std::string_view name) const { return _root.Find(name); }
    engine::Graphic* GraphicOf(std::string_view name) const {
        engine::Node* n = Part(name);
        return n ? n->GetComponent<engine::Graphic>() : nullptr;
    }
    engine::Node& _root;
};

HandBehvaiour::HandBehvaiour() = default;

HandBehvaiour::~HandBehvaiour() {
    // The order matters: the timer's callback uses the state, and the state holds a raw pointer to
    // the binding, so each goes before what it depends on.
    _repeat.Kill();
    _state.reset();
    _binding.reset();
}

void HandBehvaiour::SetAsset(std::shared_ptr<const engine::AnimationAsset> asset) {
    _asset = std::move(asset);
}

void HandBehvaiour::OnEnable() {
    // Enabling the hand again must not build a second state or timer. An asset passed to SetAsset
    // after this point therefore has no effect.
    if (_started) return;
    _started = true;
    if (!_asset) {
        IResourceManager* resources = Entry::Resources();
        if (auto text = resources ? resources->GetTextResource(ANIMATION_ID, false) : std::nullopt)
            _asset = engine::AnimationAsset::Parse(*text, ANIMATION_ID);
    }
    if (_asset) {
        _binding = std::make_unique<Binding>(GetNode());
        _state = std::make_unique<engine::AnimationState>(_asset, _binding.get());
        if (engine::Runtime* runtime = UIServices::Runtime())
            _state->Attach(runtime->Loop(), engine::TimeStream::Real);
    }
    Play();
    if (engine::Scheduler* scheduler = UIServices::Scheduler()) {
        _host = std::make_unique<engine::RoutineHost>(*scheduler);
        _repeat = _host->Repeat(
            REPEAT_TIME,
            [this] {
                // Drops whatever is left of the previous round, so the new one does not mix with
                // it.
                if (_state) _state->ClearTracks();
                Play();
            },
            engine::TimeStream::Real);
    }
}

void HandBehvaiour::Play() {
    // Counted even without an asset, when there is no state to animate.
    ++_plays;
    if (!_state) return;
    _state->SetAnimation(0, "tap", false);
    _state->AddAnimation(0, "idle", false);
    _state->AddAnimation(0, "idle", false);
}
