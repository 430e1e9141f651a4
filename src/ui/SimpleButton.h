#pragma once
// The image button every screen uses: one callback, a press animation (the rectangle shrinks to
// 0.98 of its size and the image darkens by EFFECT_COLOR, 0.15 s each way, on real time) and a
// disabled look (alpha 0.7).
//
// The initial size and colour (with alpha 1) are recorded when the control first runs: at its first
// press or change of interactability, or when Start() is called.

#include <functional>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "ui/UImageButton.h"

class SimpleButton : public UImageButton {
  public:
    static constexpr engine::Color EFFECT_COLOR{0.9f, 0.9f, 0.9f, 1};
    static constexpr float PRESS_SCALE = 0.98f;
    static constexpr double PRESS_TIME = 0.15;
    static constexpr float DISABLED_ALPHA = 0.7f;

    void Initialize(std::function<void()> callback) { _callback = std::move(callback); }
    void OnClick() override;

    using UIButtonBase::interactable;
    void interactable(bool value) override;
    // The disabled look without changing interactability.
    void SetVisualDisabled();

    bool EnableAnimations() const { return _enableAnimations; }
    void EnableAnimations(bool enable) { _enableAnimations = enable; }
    void SetChangeAlphaOnInteractable(bool change) { _changeAlphaOnInteractable = change; }

    // Records the initial size and colour (once).
    void Start();

    unsigned AcceptedPointerEvents() const override {
        return engine::PointerKind::Down | engine::PointerKind::Up | engine::PointerKind::Click;
    }
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

  protected:
    // Records the current size and colour as the initial ones.
    void RecordInitialLook();
    void ApplyAlpha(float alpha);

    bool _enableAnimations = true;
    bool _changeAlphaOnInteractable = true;
    std::function<void()> _callback;
    engine::Tween _tween;
    engine::Tween _colorTween;
    engine::Vec2 _initialSize;
    engine::Color _initialColor;
    bool _started = false;
};
