#pragma once
// Zoom and pan of a picture pair. Each copy lies in a content node (the holder's spawn point)
// inside a frame of the same size that clips it (a RectMask: a zoomed copy is drawn and touched
// only inside its frame). Both content nodes always carry the same scale and offset, so both copies
// show the same part of the picture; everything that lives in a copy (the difference areas, their
// rings, the miss receiver) scales with it, and a tap lands on the picture point under the finger
// at any zoom without any mapping of its own.
//
// - Zoom runs from MIN_ZOOM to MAX_ZOOM. ZoomAt(zoom, framePoint) keeps the picture point under
//   framePoint (the frame's own space, its centre at the origin) where it is; the offset is then
//   clamped so that the copy still covers its frame (the picture's edges never come inside it).
// - PanBy(frameDelta) moves both copies by the same vector, clamped the same way; at 1x nothing
//   moves.
// - Input on either frame: a wheel notch away from the user zooms in by WHEEL_STEP (towards the
//   user zooms out) about the picture point under the pointer; while zoomed in, a drag pans. The
//   input system gives no click to a press once its drag began, so such a drag is never a find or
//   a miss, while a press that moved less than the drag threshold is still a tap. At 1x there is
//   nothing to pan and a press is a tap wherever it is released, as without the zoom.
// - Two fingers on either frame pinch: both copies zoom about the fingers' midpoint by the change
//   of their distance, and moving the midpoint pans. The input system calls off the first finger's
//   press when the second comes down, so a pinch is never a find or a miss.
// - A double tap toggles DOUBLE_TAP_ZOOM: TakeTap(world) is offered every tap on a copy before it
//   counts. A tap is the second of a double tap when it comes within DOUBLE_TAP_TIME seconds (real
//   time, from Now) and DOUBLE_TAP_SLOP reference units of the tap before it; TakeTap then takes
//   it (it is neither a find nor a miss) and zooms from 1x to DOUBLE_TAP_ZOOM about the tapped
//   picture point, or from any zoom back to 1x. Any other tap is left to count as it always did
//   (the first tap of a double tap is a find or a miss) and becomes the one the next tap is
//   measured against; a tap taken starts the count afresh, so a third quick tap is a first one.
// - Zooming is refused while CanZoom says no (a solved picture); Reset() goes back to 1x at once.
// - onChanged runs after every change of zoom or offset.

#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Pointer.h"

class UIPictureZoom : public engine::Component {
  public:
    static constexpr float MIN_ZOOM = 1;
    static constexpr float MAX_ZOOM = 3;
    static constexpr float WHEEL_STEP = 1.25f;
    static constexpr float DOUBLE_TAP_ZOOM = 2;
    static constexpr double DOUBLE_TAP_TIME = 0.3;
    static constexpr float DOUBLE_TAP_SLOP = 24;

    struct Pane {
        engine::Node* frame = nullptr;
        engine::Node* content = nullptr;
    };

    // The panes' content nodes get their pivot at the centre; each frame gets the input listener.
    void Setup(std::vector<Pane> panes);

    float Zoom() const { return _zoom; }
    engine::Vec2 Offset() const { return _offset; }
    bool Dragging() const { return _dragging; }

    void ZoomAt(float zoom, engine::Vec2 framePoint);
    void PanBy(engine::Vec2 frameDelta);
    void Reset();
    // True when the tap at `world` is the second of a double tap (it has then toggled the zoom).
    bool TakeTap(engine::Vec2 world);

    // The picture point (content space) under a frame point, and back.
    engine::Vec2 FrameToPicture(engine::Vec2 framePoint) const { return (framePoint - _offset) / _zoom; }
    engine::Vec2 PictureToFrame(engine::Vec2 picturePoint) const { return _offset + picturePoint * _zoom; }

    std::function<bool()> CanZoom;
    // Seconds of real time; unset reads the interface's runtime.
    std::function<double()> Now;
    std::function<void()> onChanged;

  private:
    class FrameInput;
    void Apply();
    void Clamp();
    void OnScroll(const engine::Node& frame, const engine::PointerEvent& e);
    void OnDrag(const engine::Node& frame, const engine::PointerEvent& e);
    void OnPinch(const engine::Node& frame, const engine::PointerEvent& e);
    bool Allowed() const { return !CanZoom || CanZoom(); }

    std::vector<Pane> _panes;
    engine::Vec2 _size;
    float _zoom = 1;
    engine::Vec2 _offset;
    bool _dragging = false;
    bool _hasLastTap = false;
    double _lastTapTime = 0;
    engine::Vec2 _lastTapWorld;
};
