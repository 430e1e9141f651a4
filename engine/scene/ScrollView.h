#pragma once
// A scroll view: dragging moves its content inside its viewport (the node itself unless set), on the
// enabled axes, clamped so that the content covers the viewport (content smaller than the viewport
// stays at its left or top edge). Give the viewport a RectMask to clip the content.
//
// Normalised position per axis: 0 = content's left (bottom) edge at the viewport's left (bottom)
// edge, 1 = its right (top) edge at the viewport's right (top) edge; 0 on an axis where the content
// is not larger than the viewport. Setting it moves the content at once.
//
// A wheel turn over the view (a Scroll event) moves the content by `wheelStep` viewport units per
// notch, at once and clamped like a drag, and is ignored while a drag is under way. A horizontal turn
// scrolls horizontally (a turn to the right shows what lies to the right). A vertical turn scrolls the
// axis with more room to move: vertically when the content has at least as much room up and down as
// sideways (a turn away from the user shows what lies above), otherwise horizontally (away from the
// user shows what lies to the left), so a wide map or a horizontal list follows a plain wheel.

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Pointer.h"

namespace engine {

class ScrollView : public Component, public PointerListener {
  public:
    bool horizontal = true;
    bool vertical = true;
    std::function<void(Vec2)> onValueChanged;

    Node* Content() const { return _content.Get(); }
    void SetContent(Node* content) { _content = content ? content->Ref() : NodeRef(); }
    Node* Viewport() const;
    void SetViewport(Node* viewport) { _viewport = viewport ? viewport->Ref() : NodeRef(); }

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }
    bool Dragging() const { return _dragging; }

    // Moves the content by a vector of the viewport's space, then clamps it.
    void Scroll(Vec2 viewportDelta);

    // Viewport units moved by one wheel notch.
    float wheelStep = 120;

    unsigned AcceptedPointerEvents() const override { return PointerKind::Drag | PointerKind::Scroll; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(const PointerEvent& e) override;

  protected:
    void OnDisable() override { _dragging = false; }

  private:
    bool Bounds(Rect& content, Rect& view) const;
    void MoveContent(Vec2 viewportDelta);
    void Clamp();

    NodeRef _content;
    NodeRef _viewport;
    bool _dragging = false;
};

}  // namespace engine
