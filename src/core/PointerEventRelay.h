#pragma once
// Forwards the pointer events of the node it sits on to up to five optional callbacks: press,
// release, drag begin, drag and drag end. A callback that is not set leaves its event alone (the
// relay then does not accept that kind, so the event goes on to the nearest ancestor that wants
// it). Initialize replaces all five at once.
//
//   relay.Initialize({.OnBeginDrag = [&](auto& e) { ... }, .OnDrag = ..., .OnEndDrag = ...});

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Pointer.h"

class PointerEventRelay : public engine::Component, public engine::PointerListener {
  public:
    using Callback = std::function<void(const engine::PointerEvent&)>;

    struct InitializeCallbacks {
        Callback OnUp;
        Callback OnDown;
        Callback OnBeginDrag;
        Callback OnDrag;
        Callback OnEndDrag;
    };

    void Initialize(InitializeCallbacks callbacks) { _callbacks = std::move(callbacks); }

    unsigned AcceptedPointerEvents() const override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void OnBeginDrag(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnEndDrag(const engine::PointerEvent& e) override;

  private:
    InitializeCallbacks _callbacks;
};
