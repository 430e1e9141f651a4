/*
 * Connects an animation asset to the node's children. Play loads the asset through Load, which
 * hands the parsed text to SetAsset; that builds a Binding and an animation state and attaches the
 * state to the frame loop. As the state advances, it writes each part's values through the Binding
 * to the child of that name.
 */
#include "collection/VanityRig.h"

#include "core/Entry.h"
#include "data/IResourceManager.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "ui/UIServices.h"

class VanityRig::Binding : public engine::AnimationTarget {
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
    // Sprite changes in a clip are ignored: the children keep the pictures they have.
    void SetSprite(std::string_view, std::string_view) override {}

  private:
    // Looked up by name on each call, so children may be added or replaced while a clip runs; the
    // setters skip a part that has no child.
    engine::Node* Part(std::string_view name) const { return _root.Find(std::string(name)); }
    engine::Graphic* GraphicOf(std::string_view name) const {
        engine::Node* n = Part(name);
        return n ? n->GetComponent<engine::Graphic>() : nullptr;
    }
    engine::Node& _root;
};

VanityRig::VanityRig() = default;

// The state holds a raw pointer to the binding, so it has to go first.
VanityRig::~VanityRig() {
    _state.reset();
}

bool VanityRig::Load() {
    if (_state) return true;
    // A failed load is not tried again, which keeps the warning to one. An asset given later
    // through SetAsset still works, because _state is checked first.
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
    // The old state is dropped before its binding is replaced below, as it still points to it. A
    // null asset leaves the rig with no state.
    _state.reset();
    if (!asset) return;
    _binding = std::make_unique<Binding>(GetNode());
    _state = std::make_unique<engine::AnimationState>(std::move(asset), _binding.get());
    if (engine::Runtime* runtime = UIServices::Runtime())
        _state->Attach(runtime->Loop(), engine::TimeStream::Real);
}

void VanityRig::Play(std::string_view clip, std::function<void()> onComplete) {
    if (!Load()) return;
    auto entry = _state->SetAnimation(0, clip, false);
    if (!entry) {
        Entry::Log(LogErrorType::Warning, "The " + GetNode().Name() + " has no clip " + std::string(clip));
        return;
    }
    // The callback is moved to a local before the call because it may itself call Play on this
    // rig, as the upgrade chain does, and the local stays valid even if the entry holding this
    // lambda is replaced.
    if (onComplete)
        entry->OnComplete = [done = std::move(onComplete)](engine::TrackEntry&) mutable {
            // Once: a clip played once completes once.
            auto call = std::move(done);
            if (call) call();
        };
}

std::string VanityRig::Current() const {
    auto entry = _state ? _state->Current(0) : nullptr;
    return entry ? entry->Name() : std::string();
}
