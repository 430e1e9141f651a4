/*
 * Scrolls a content node by changing its anchored position. Bounds measures content and viewport
 * as rectangles in the viewport's space. Drags and wheel turns become a delta in that space for
 * Scroll, which moves, clamps and then reports the position through onValueChanged.
 * SetNormalizedPosition skips Clamp, since it limits its input to 0 to 1 itself.
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace engine {

Node* ScrollView::Viewport() const {
    Node* v = _viewport.Get();
    return v ? v : &GetNode();
}

bool ScrollView::Bounds(Rect& content, Rect& view) const {
    Node* c = Content();
    if (!c) return false;
    Node* v = Viewport();
    view = v->LocalRect();
    Vec2 corners[4];
    // All four corners are converted, so rotated or scaled content yields its enclosing box.
    c->WorldCorners(corners);
    const Affine toView = v->WorldMatrix().Inverse();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec2& w : corners) {
        const Vec2 p = toView.Apply(w);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    content = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

Vec2 ScrollView::NormalizedPosition() const {
    Rect c, v;
    if (!Bounds(c, v)) return {};
    Vec2 n;
    if (c.w > v.w) n.x = std::clamp((v.x - c.x) / (c.w - v.w), 0.0f, 1.0f);
    if (c.h > v.h) n.y = std::clamp((v.y - c.y) / (c.h - v.h), 0.0f, 1.0f);
    return n;
}

void ScrollView::SetNormalizedPosition(Vec2 n) {
    Rect c, v;
    if (!Bounds(c, v)) return;
    Vec2 delta;
    // With a view from 0 to 100 and content 300 wide at x = -50, n.x = 1 targets -200, a delta of
    // -150.
    if (c.w > v.w) delta.x = (v.x - std::clamp(n.x, 0.0f, 1.0f) * (c.w - v.w)) - c.x;
    if (c.h > v.h) delta.y = (v.y - std::clamp(n.y, 0.0f, 1.0f) * (c.h - v.h)) - c.y;
    MoveContent(delta);
    if (onValueChanged) onValueChanged(NormalizedPosition());
}

void ScrollView::MoveContent(Vec2 viewportDelta) {
    Node* c = Content();
    if (!c || !c->Parent()) return;
    // The anchored position moves in the parent's space, so the delta goes there through world
    // space, as a vector without translation.
    const Vec2 world = Viewport()->WorldMatrix().ApplyVector(viewportDelta);
    const Vec2 local = c->Parent()->WorldMatrix().Inverse().ApplyVector(world);
    c->SetAnchoredPosition(c->AnchoredPosition() + local);
}

void ScrollView::Clamp() {
    Rect c, v;
    if (!Bounds(c, v)) return;
    Vec2 delta;
    // std::clamp needs its low bound not above its high one, which holds here only for content
    // larger than the view; smaller content is pinned to an edge.
    if (c.w > v.w)
        delta.x = std::clamp(c.x, v.x + v.w - c.w, v.x) - c.x;
    else
        delta.x = v.x - c.x;
    if (c.h > v.h)
        delta.y = std::clamp(c.y, v.y + v.h - c.h, v.y) - c.y;
    else
        delta.y = (v.y + v.h - c.h) - c.y;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    MoveContent(delta);
}

void ScrollView::Scroll(Vec2 d) {
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    MoveContent(d);
    Clamp();
    if (onValueChanged) onValueChanged(NormalizedPosition());
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
    _dragging = true;
}

void ScrollView::OnDrag(const PointerEvent& e) {
    if (!_dragging) return;
    Scene* scene = GetNode().GetScene();
    const Vec2 d = scene && scene->InWorld(GetNode()) ? e.worldDelta : e.delta;
    // Scroll expects viewport units, so a scaled view needs this conversion for the content to
    // keep up with the pointer.
    Scroll(Viewport()->WorldMatrix().Inverse().ApplyVector(d));
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    _dragging = false;
}

void ScrollView::OnScroll(const PointerEvent& e) {
    Rect c, v;
    if (_dragging || !Bounds(c, v)) return;
    const float roomX = horizontal ? std::max(0.0f, c.w - v.w) : 0.0f;
    const float roomY = vertical ? std::max(0.0f, c.h - v.h) : 0.0f;
    Vec2 d{-e.scroll.x * wheelStep, 0};
    if (roomY > 0 && roomY >= roomX)
        d.y = -e.scroll.y * wheelStep;
    else
        d.x += e.scroll.y * wheelStep;
    Scroll(d);
}

}  // namespace engine
