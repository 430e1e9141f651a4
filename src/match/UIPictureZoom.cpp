#include "match/UIPictureZoom.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Runtime.h"
#include "ui/UIServices.h"

// The listener on a frame: the wheel and pinches always, drags only while zoomed in (a press is
// taken for a drag or not when it begins).
class UIPictureZoom::FrameInput : public engine::Component, public engine::PointerListener {
  public:
    FrameInput(UIPictureZoom& zoom, engine::Node& frame) : _zoom(zoom), _frame(frame) {}
    unsigned AcceptedPointerEvents() const override {
        unsigned kinds = engine::PointerKind::Scroll | engine::PointerKind::Pinch;
        if (_zoom._zoom > MIN_ZOOM) kinds = kinds | engine::PointerKind::Drag;
        return kinds;
    }
    void OnBeginDrag(const engine::PointerEvent&) override { _zoom._dragging = true; }
    void OnDrag(const engine::PointerEvent& e) override { _zoom.OnDrag(_frame, e); }
    void OnEndDrag(const engine::PointerEvent&) override { _zoom._dragging = false; }
    void OnScroll(const engine::PointerEvent& e) override { _zoom.OnScroll(_frame, e); }
    void OnPinch(const engine::PointerEvent& e) override { _zoom.OnPinch(_frame, e); }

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

bool UIPictureZoom::TakeTap(engine::Vec2 world) {
    double now = 0;
    if (Now)
        now = Now();
    else if (engine::Runtime* runtime = UIServices::Runtime())
        now = runtime->Frame().realTime;
    const engine::Vec2 apart = world - _lastTapWorld;
    const bool second = _hasLastTap && now - _lastTapTime <= DOUBLE_TAP_TIME &&
                        apart.x * apart.x + apart.y * apart.y <= DOUBLE_TAP_SLOP * DOUBLE_TAP_SLOP;
    if (!second) {
        _hasLastTap = true;
        _lastTapTime = now;
        _lastTapWorld = world;
        return false;
    }
    _hasLastTap = false;
    // The frame tapped gives the picture point; a solved picture swallows the tap without zooming.
    for (const Pane& pane : _panes) {
        if (!pane.frame) continue;
        const engine::Vec2 local = pane.frame->WorldToLocal(world);
        const engine::Vec2 half = _size * 0.5f;
        if (std::abs(local.x) > half.x || std::abs(local.y) > half.y) continue;
        ZoomAt(_zoom > MIN_ZOOM ? MIN_ZOOM : DOUBLE_TAP_ZOOM, local);
        break;
    }
    return true;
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

void UIPictureZoom::OnPinch(const engine::Node& frame, const engine::PointerEvent& e) {
    // The picture point under the previous midpoint grows or shrinks about it as the fingers spread
    // or close, and then follows them to the new midpoint (zooming first, so that a pinch from 1x,
    // where there is nothing to pan yet, keeps it under the fingers too).
    const engine::Vec2 midpoint = frame.WorldToLocal(e.world);
    const engine::Vec2 previous = frame.WorldToLocal(e.world - e.worldDelta);
    if (e.pinchScale != 1) ZoomAt(_zoom * e.pinchScale, previous);
    PanBy(midpoint - previous);
}
