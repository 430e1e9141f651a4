/*
 * Plays an animation asset on the scene nodes below this component. Play loads the asset on first
 * need, the animation state then drives the parts through Binding, and the asset's events are
 * passed on to OnEvent. SetAsset can supply the asset directly instead, and _loaded records that
 * either way has been taken.
 */
#include "match/UISceneFigure.h"

#include "core/Entry.h"
#include "data/IResourceManager.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "ui/UIServices.h"

// Translates the animation's part names into nodes at each call. A name with no node, or a node
// with no graphic for alpha and colour, is ignored, so an asset may name parts the figure lacks.
class UISceneFigure::Binding : public engine::AnimationTarget {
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
        if (engine::Graphic* g = GraphicOf(part)) g->SetColor(color);
    }
    // Sprite changes from the asset have no effect; a part keeps the image it has in the scene.
    void SetSprite(std::string_view, std::string_view) override {}

  private:
    engine::Node* Part(std::string_view name) const {
        // The root is compared first, because an asset may animate the figure's own node as well
        // as those found under it.
        if (name == _root.Name()) return &_root;
        return _root.Find(name);
    }
    engine::Graphic* GraphicOf(std::string_view name) const {
        engine::Node* n = Part(name);
        return n ? n->GetComponent<engine::Graphic>() : nullptr;
    }
    engine::Node& _root;
};

UISceneFigure::UISceneFigure() = default;

UISceneFigure::~UISceneFigure() {
    // The state holds a plain pointer to the binding, so it has to go first.
    _state.reset();
    _binding.reset();
}

void UISceneFigure::SetAsset(std::shared_ptr<const engine::AnimationAsset> asset) {
    // Marks the asset as settled, so a later Load does not replace it with the one named by
    // _assetId. This holds for a null asset too: the figure then has no state and Play gives null.
    _loaded = true;
    // The old state is dropped before its binding is replaced below, as it still points to it.
    _state.reset();
    if (!asset) return;
    _binding = std::make_unique<Binding>(GetNode());
    _state = std::make_unique<engine::AnimationState>(std::move(asset), _binding.get());
    _state->OnEvent = [this](engine::TrackEntry&, const engine::AnimationEvent& event) {
        if (OnEvent) OnEvent(event);
    };
    if (engine::Runtime* runtime = UIServices::Runtime())
        _state->Attach(runtime->Loop(), engine::TimeStream::Real);
}

bool UISceneFigure::Load() {
    if (_loaded) return _state != nullptr;
    // Set before the attempt, so a missing text is logged once and not looked up again on each
    // Play.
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
    // Does not load anything: without a state from Load or SetAsset this does nothing.
    if (_state) _state->Apply();
}

const std::string& UISceneFigure::CurrentClip() const {
    // Static, so the returned reference stays valid when no clip is playing.
    static const std::string none;
    auto current = _state ? _state->Current(0) : nullptr;
    return current ? current->Name() : none;
}
