/*
 * Runs the loading curtain as a small state machine around IsShowen: Show plays "in" and then
 * "idle", Hide plays "out" and then switches the nodes off. All clips run on track 0 of one
 * animation state, which moves the children of the graphics node through CurtainParts. End-of-clip
 * callbacks go through the lifetime guard and look at IsShowen again, since the state may have
 * changed while the clip played. Without graphics or an animation the same calls work, only
 * without movement.
 */
#include "ui/UILoadingScreen.h"

#include <algorithm>
#include <map>

#include "core/Entry.h"
#include "data/Content.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Text.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UIManager.h"
#include "ui/UIServices.h"
#include "ui/UITemplates.h"

// The curtain's parts (the children of the graphics node named like the animation's parts). The
// sprites are the look's, so the animation's sprite keys are not taken. The panels are authored for
// the reference width; a wider canvas widens them and their travel alike, so that closed they still
// meet in the middle and open they clear the edges.
class UILoadingScreen::CurtainParts final : public engine::NodeParts {
  public:
    explicit CurtainParts(engine::Node& root) : NodeParts(root, {.sprites = false}) {}

    // Example: on a canvas 1620 wide with a reference width of 1080 the factor is 1.5, so a panel
    // authored 600 wide becomes 900 and an x of 400 becomes 600. Parts not named "curtain_..."
    // keep their authored position.
    void SetPosition(std::string_view part, engine::Vec2 position) override {
        engine::Node* n = Part(part);
        if (n && part.starts_with("curtain_")) {
            const float wider = WidthFactor();
            // try_emplace stores the size only at the first call for a part. Later calls scale
            // from that stored size, so the widening does not build up frame after frame.
            auto [it, added] = _panelSizes.try_emplace(std::string(part), n->SizeDelta());
            const engine::Scene* scene = Root().GetScene();
            const float tall = scene ? scene->CanvasSize().y : 0;
            n->SetSizeDelta({it->second.x * wider, std::max(it->second.y, tall)});
            position.x *= wider;
        }
        NodeParts::SetPosition(part, position);
    }

  private:
    // Never below 1: a canvas narrower than the reference keeps the authored widths, and so does a
    // missing scene or a reference width of zero.
    float WidthFactor() const {
        const engine::Scene* scene = Root().GetScene();
        if (!scene || scene->ReferenceSize().x <= 0) return 1;
        return std::max(1.0f, scene->CanvasSize().x / scene->ReferenceSize().x);
    }
    std::map<std::string, engine::Vec2> _panelSizes;  // as authored
};

UILoadingScreen::UILoadingScreen() = default;

// The animation state holds a plain pointer to the parts, so it must go before them.
UILoadingScreen::~UILoadingScreen() {
    _currentAnimationEntry.reset();
    _animation.reset();
}

void UILoadingScreen::Setup(engine::Node* graphics, engine::Text* label,
                            std::shared_ptr<const engine::AnimationAsset> animation,
                            engine::AudioPlayer* soundSource, std::vector<LoadingSoundsData> sounds) {
    _graphics = graphics;
    _label = label;
    _labelGroup = label ? label->GetNode().GetComponent<engine::CanvasGroup>() : nullptr;
    _soundSource = soundSource;
    _sounds = std::move(sounds);
    // The old state points at the old parts, so it is dropped before they are replaced below.
    _animation.reset();
    _animationAttached = false;
    if (graphics && animation) {
        _parts = std::make_unique<CurtainParts>(*graphics);
        _animation = std::make_unique<engine::AnimationState>(std::move(animation), _parts.get());
        AttachAnimation();
    }
}

void UILoadingScreen::AttachAnimation() {
    // The curtain may be built before the root is up; it then joins the frame loop at its first
    // Show.
    if (_animationAttached || !_animation) return;
    if (engine::Runtime* runtime = UIServices::Runtime()) {
        _animation->Attach(runtime->Loop(), engine::TimeStream::Real);
        _animationAttached = true;
    }
}

// The stored entry may have been replaced on its track, so only a current one gives its name;
// otherwise the result is a reference to a static empty string.
const std::string& UILoadingScreen::CurrentAnimation() const {
    static const std::string none;
    return _currentAnimationEntry && _currentAnimationEntry->IsCurrent() ? _currentAnimationEntry->Name()
                                                                         : none;
}

void UILoadingScreen::PlaySound(LoadingSoundType type) {
    ::Content* content = Entry::Content();
    if (!content || !content->Settings.IsMusicEnabled() || !_soundSource) return;
    std::shared_ptr<const engine::AudioClip> clip;
    for (const LoadingSoundsData& data : _sounds)
        if (data.soundType == type) {
            clip = data.sound;
            break;
        }
    _soundSource->SetClip(clip);
    if (clip) _soundSource->Play();
}

void UILoadingScreen::Show(std::function<void()> onComplete, const std::string& label,
                           LOADSCREEN_SHOW_MODE mode) {
    AttachAnimation();
    // This also holds while "in" is still playing: the new callback runs at once and the new label
    // is ignored.
    if (IsShowen) {
        if (onComplete) onComplete();
        return;
    }
    PlaySound(LoadingSoundType::Show);
    IsShowen = true;
    // Both Lock calls stand behind the IsShowen check, so a repeated Show or Hide does not lock or
    // unlock again.
    if (UIManager* ui = Entry::UI()) ui->Lock(true);
    if (_graphics) _graphics->SetActive(true);
    if (mode == LOADSCREEN_SHOW_MODE::IDLE || !_animation) {
        GoIdle(label);
        if (onComplete) onComplete();
        return;
    }
    _currentAnimationEntry = _animation->SetAnimation(0, "in", false);
    // Without an entry for "in" there is no end to wait for, so the curtain goes idle now and the
    // caller still gets its callback.
    if (!_currentAnimationEntry) {
        GoIdle(label);
        if (onComplete) onComplete();
        return;
    }
    _currentAnimationEntry->OnComplete = _lifetime.Guard([this, label, onComplete](engine::TrackEntry&) {
        // After a Hide during "in" the curtain must not return to idle, and onComplete is not
        // called from here.
        if (!IsShowen) return;
        GoIdle(label);
        if (onComplete) onComplete();
    });
}

void UILoadingScreen::GoIdle(const std::string& label) {
    PlaySound(LoadingSoundType::Idle);
    if (_animation) _animation->ClearTracks();
    if (!label.empty() && _label) {
        _label->SetText(label);
        _label->GetNode().SetActive(true);
        if (_labelGroup) engine::TweenAlpha(UIServices::Tweens(), *_labelGroup, 1.0f, LABEL_FADE_TIME);
    }
    if (_animation) _currentAnimationEntry = _animation->SetAnimation(0, "idle", true);
}

void UILoadingScreen::Hide() {
    if (!IsShowen) return;
    PlaySound(LoadingSoundType::Hide);
    IsShowen = false;
    if (_labelGroup) engine::TweenAlpha(UIServices::Tweens(), *_labelGroup, 0.0f, LABEL_FADE_TIME);
    // Runs when "out" ends. If Show was called meanwhile, the nodes are in use again and must stay
    // active.
    auto deactivate = _lifetime.Guard([this] {
        if (IsShowen) return;
        if (_graphics) _graphics->SetActive(false);
        if (_label) _label->GetNode().SetActive(false);
    });
    if (_animation) {
        _animation->ClearTracks();
        _currentAnimationEntry = _animation->SetAnimation(0, "out", false);
    }
    if (UIManager* ui = Entry::UI()) ui->Lock(false);
    // Waits only for a real "out" entry; with no animation or no such entry the nodes are switched
    // off at once.
    if (_currentAnimationEntry && _currentAnimationEntry->Name() == "out")
        _currentAnimationEntry->OnComplete = [deactivate](engine::TrackEntry&) { deactivate(); };
    else
        deactivate();
}

UILoadingScreen* UILoadingScreen::Create(engine::Node& parent, const engine::TemplateRegistry& templates,
                                         std::shared_ptr<const engine::AnimationAsset> animation,
                                         engine::AudioSystem* audio) {
    engine::Node* root = templates.Instantiate(UITemplates::LOADING_SCREEN, parent);
    if (!root) {
        Entry::Log(LogErrorType::CriticalError,
                   "There is no loading screen template " + std::string(UITemplates::LOADING_SCREEN));
        return nullptr;
    }
    engine::Node* graphics = root->Find("Graphics");
    engine::Node* label = root->Find("Label");
    auto& screen = root->AddComponent<UILoadingScreen>();
    std::unique_ptr<engine::AudioPlayer> source =
        audio ? std::make_unique<engine::AudioPlayer>(*audio) : nullptr;
    screen.Setup(graphics, label ? label->GetComponent<engine::Text>() : nullptr, std::move(animation),
                 source.get());
    // Setup took the plain pointer; moving the owner keeps the address, so the source now lives as
    // long as the screen.
    screen._ownSoundSource = std::move(source);
    return &screen;
}
