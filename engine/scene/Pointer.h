#pragma once
// Pointer events on nodes. A component that wants them derives from PointerListener (besides
// Component) and says which kinds it accepts; the input system delivers each event to the first
// accepting component on the node under the pointer or, failing that, on its nearest ancestor.
//
// - Down goes to the first node (from the hit node up) accepting Down; Up goes to the same one.
// - Click goes, at release, to the node accepting Click found from the press's hit node, if the
//   release hits the same node's subtree and no drag began.
// - BeginDrag, Drag and EndDrag go to the first node accepting Drag, once the pointer has moved
//   past the drag threshold while pressed.
// - Scroll (a mouse wheel or a touchpad's two-finger swipe) goes to the first node accepting Scroll
//   from the node under the pointer up, pressed or not.
// - BeginPinch, Pinch and EndPinch (two fingers on a touch screen) go to the first node accepting
//   Pinch from the node under the fingers' midpoint when the second finger came down. The press of
//   the first finger is then called off: its Up (and EndDrag, if it was dragging) arrive, its click
//   never does.

#include <functional>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Node;

enum class PointerKind : unsigned { Down = 1, Up = 2, Click = 4, Drag = 8, Scroll = 16, Pinch = 32 };
constexpr unsigned operator|(PointerKind a, PointerKind b) {
    return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}
constexpr unsigned operator|(unsigned a, PointerKind b) {
    return a | static_cast<unsigned>(b);
}

struct PointerEvent {
    int pointerId = 0;
    Vec2 screen;          // output pixels
    Vec2 position;        // reference units (the interface's space)
    Vec2 world;           // world space through the camera
    Vec2 delta;           // reference units moved since the previous event of this press
    Vec2 worldDelta;      // the same in world space
    Vec2 pressPosition;   // reference units where the press began
    Node* hit = nullptr;  // the node under the pointer (may be null outside any target)
    Vec2 scroll;          // Scroll only: wheel notches, x to the right, y away from the user
    // Pinch only: the fingers' distance over their distance at the previous pinch event (above 1:
    // spreading). position, world and screen are the midpoint; delta and worldDelta its movement.
    float pinchScale = 1;
};

class PointerListener {
  public:
    virtual ~PointerListener() = default;
    // A set of PointerKind bits.
    virtual unsigned AcceptedPointerEvents() const = 0;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnScroll(const PointerEvent&) {}
    virtual void OnBeginPinch(const PointerEvent&) {}
    virtual void OnPinch(const PointerEvent&) {}
    virtual void OnEndPinch(const PointerEvent&) {}
};

// A ready-made listener with callbacks: it accepts the kinds whose callbacks are set.
class PointerHandlers : public Component, public PointerListener {
  public:
    using Callback = std::function<void(const PointerEvent&)>;
    Callback onDown, onUp, onClick, onBeginDrag, onDrag, onEndDrag, onScroll;

    unsigned AcceptedPointerEvents() const override {
        unsigned k = 0;
        if (onDown) k |= static_cast<unsigned>(PointerKind::Down);
        if (onUp) k |= static_cast<unsigned>(PointerKind::Up);
        if (onClick) k |= static_cast<unsigned>(PointerKind::Click);
        if (onBeginDrag || onDrag || onEndDrag) k |= static_cast<unsigned>(PointerKind::Drag);
        if (onScroll) k |= static_cast<unsigned>(PointerKind::Scroll);
        return k;
    }
    void OnPointerDown(const PointerEvent& e) override {
        if (onDown) onDown(e);
    }
    void OnPointerUp(const PointerEvent& e) override {
        if (onUp) onUp(e);
    }
    void OnPointerClick(const PointerEvent& e) override {
        if (onClick) onClick(e);
    }
    void OnBeginDrag(const PointerEvent& e) override {
        if (onBeginDrag) onBeginDrag(e);
    }
    void OnDrag(const PointerEvent& e) override {
        if (onDrag) onDrag(e);
    }
    void OnEndDrag(const PointerEvent& e) override {
        if (onEndDrag) onEndDrag(e);
    }
    void OnScroll(const PointerEvent& e) override {
        if (onScroll) onScroll(e);
    }
};

}  // namespace engine
