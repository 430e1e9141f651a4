#include "match/UIPictureZoom.h"

#include <algorithm>
#include <cmath>

// The listener on a frame: the wheel always, drags only while zoomed in (a press is taken for a
// drag or not when it begins).
class UIPictureZoom::FrameInput : public engine::Component, public engine::PointerListener {
  public:
    FrameInput(UIPictureZoom& zoom, engine::Node& frame) : _zoom(zoom), _frame(frame) {}
    unsigned AcceptedPointerEvents() const override {
        unsigned kinds = static_cast<unsigned>(engine::PointerKind::Scroll);
        if (_zoom._zoom > MIN_ZOOM) kinds = kinds | engine::PointerKind::Drag;
        return kinds;
    }
    void OnBeginDrag(const engine::PointerEvent&) override { _zoom._dragging = true; }
    void OnDrag(const engine::PointerEvent& e) override { _zoom.OnDrag(_frame, e); }
    void OnEndDrag(const engine::PointerEvent&) override { _zoom._dragging = false; }
    void OnScroll(const engine::PointerEvent& e) override { _zoom.OnScroll(_frame, e); }

  private:
    UIPictureZoom& _zoom;
    engine::Node& _frame;
};

void UIPictureZoom::Setup(std::vector<Pane> panes) {
    _panes = std::move(panes);
    _size = {};
    for (const Pane& pane : _panes) {
        if (!pane.frame || !pane.content) continue;
        if (_size.x <= 0) _size = pane.frame->Size();
        pane.content->SetPivot({0.5f, 0.5f});
        engine::Node* frame = pane.frame;
        frame->AddComponent<FrameInput>(*this, *frame);
    }
    Apply();
}

void UIPictureZoom::ZoomAt(float zoom, engine::Vec2 framePoint) {
    if (!Allowed() || !std::isfinite(zoom)) return;
    const engine::Vec2 picturePoint = FrameToPicture(framePoint);
    _zoom = std::clamp(zoom, MIN_ZOOM, MAX_ZOOM);
    _offset = framePoint - picturePoint * _zoom;
    Clamp();
    Apply();
}

void UIPictureZoom::PanBy(engine::Vec2 frameDelta) {
    if (!Allowed()) return;
    _offset = _offset + frameDelta;
    Clamp();
    Apply();
}

void UIPictureZoom::Reset() {
    _zoom = 1;
    _offset = {};
    _dragging = false;
    Apply();
}

void UIPictureZoom::Clamp() {
    // The copy covers its frame: its edges stay on or outside the frame's.
    const engine::Vec2 room = _size * ((_zoom - 1) / 2);
    _offset.x = std::clamp(_offset.x, -room.x, room.x);
    _offset.y = std::clamp(_offset.y, -room.y, room.y);
}

void UIPictureZoom::Apply() {
    for (const Pane& pane : _panes) {
        if (!pane.content) continue;
        pane.content->SetLocalScale(_zoom);
        pane.content->SetAnchoredPosition(_offset);
    }
    if (onChanged) onChanged();
}

void UIPictureZoom::OnScroll(const engine::Node& frame, const engine::PointerEvent& e) {
    if (e.scroll.y == 0) return;
    ZoomAt(_zoom * std::pow(WHEEL_STEP, e.scroll.y), frame.WorldToLocal(e.world));
}

void UIPictureZoom::OnDrag(const engine::Node& frame, const engine::PointerEvent& e) {
    PanBy(frame.WorldToLocal(e.world) - frame.WorldToLocal(e.world - e.worldDelta));
}
