#pragma once
// The base of the game's buttons: a tap (pointer click) on an interactable control calls OnClick()
// and then raises OnClickEvent; a control that is not interactable ignores taps.

#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Pointer.h"

namespace engine {
class Node;
}

class UIButtonBase : public engine::Component, public engine::PointerListener {
  public:
    engine::Event<> OnClickEvent;

    bool interactable() const { return _interactable; }
    virtual void interactable(bool value) { _interactable = value; }
    virtual void OnClick() {}

    // The control's rectangle.
    engine::Node& Rect() const { return GetNode(); }

    unsigned AcceptedPointerEvents() const override {
        return static_cast<unsigned>(engine::PointerKind::Click);
    }
    void OnPointerClick(const engine::PointerEvent& event) override;

  protected:
    bool _interactable = true;
};
