#pragma once
// The full-screen animated curtain shown during every long transition (connecting, starting and
// ending a match). Built on the loading-screen template ("Graphics" with the curtain parts, and
// "Label"); the animation asset has the clips "in", "idle" and "out".
//
// - Show(onComplete, label, mode): when already shown, calls onComplete at once and changes
//   nothing. Otherwise plays the Show sound, marks itself shown, locks the interface and activates
//   the graphics; IDLE goes idle at once, IN plays "in" (its first frame applied at once) and goes
//   idle when it ends; onComplete runs once idle.
// - Going idle: the Idle sound; a non-empty label is shown and faded in over 0.2 s; "idle" loops.
// - Hide(): when shown, the Hide sound, marked not shown, the label faded out over 0.2 s, "out"
//   played once, the interface unlocked at once; the graphics and the label are deactivated when
//   "out" ends.
// - Sounds play only when music is enabled in the player settings: the first entry of the list with
//   the requested type goes into the sound source and plays; with no clip for the type the source
//   is stopped and stays silent.
// The animation follows real time, so the curtain moves whatever the game speed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationAsset.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/scene/NodeParts.h"
#include "engine/loop/Lifetime.h"
#include "engine/scene/Component.h"
#include "ui/ILoadingScreen.h"
#include "ui/LoadingSoundsData.h"

namespace engine {
class AudioPlayer;
class AudioSystem;
class TemplateRegistry;
class Node;
class Text;
class CanvasGroup;
}  // namespace engine

class UILoadingScreen : public engine::Component, public ILoadingScreen {
  public:
    static constexpr double LABEL_FADE_TIME = 0.2;

    UILoadingScreen();
    ~UILoadingScreen() override;

    // `graphics` holds the animated parts (children named like the asset's parts), `label` the
    // text; both belong to this component's node.
    void Setup(engine::Node* graphics, engine::Text* label,
               std::shared_ptr<const engine::AnimationAsset> animation,
               engine::AudioPlayer* soundSource = nullptr, std::vector<LoadingSoundsData> sounds = {});

    void Show(std::function<void()> onComplete, const std::string& label, LOADSCREEN_SHOW_MODE mode) override;
    void Hide() override;
    bool IsShown() const override { return IsShowen; }

    const std::string& CurrentAnimation() const;
    engine::Node* Graphics() const { return _graphics; }
    engine::Text* Label() const { return _label; }

    // The clips of the curtain's sounds (they may arrive later than the curtain, with the bundles).
    void SetSounds(std::vector<LoadingSoundsData> sounds) { _sounds = std::move(sounds); }
    engine::AudioPlayer* SoundSource() const { return _soundSource; }

    // Builds the curtain on an instance of the loading-screen template of `templates` under
    // `parent` (null when the template is missing): the animation comes from `animation`; with
    // `audio`, the curtain gets a sound source of its own on it.
    static UILoadingScreen* Create(engine::Node& parent, const engine::TemplateRegistry& templates,
                                   std::shared_ptr<const engine::AnimationAsset> animation,
                                   engine::AudioSystem* audio = nullptr);

    bool IsShowen = false;

  private:
    class CurtainParts;
    void GoIdle(const std::string& label);
    void PlaySound(LoadingSoundType type);
    void AttachAnimation();

    engine::Node* _graphics = nullptr;
    engine::Text* _label = nullptr;
    engine::CanvasGroup* _labelGroup = nullptr;
    engine::AudioPlayer* _soundSource = nullptr;
    std::unique_ptr<engine::AudioPlayer> _ownSoundSource;
    std::vector<LoadingSoundsData> _sounds;
    std::unique_ptr<CurtainParts> _parts;
    std::unique_ptr<engine::AnimationState> _animation;
    bool _animationAttached = false;
    std::shared_ptr<engine::TrackEntry> _currentAnimationEntry;
    engine::Lifetime _lifetime;  // what this hands out goes quiet when it goes
};
