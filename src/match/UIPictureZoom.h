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

    // The picture point (content space) under a frame point, and back.
    engine::Vec2 FrameToPicture(engine::Vec2 framePoint) const { return (framePoint - _offset) / _zoom; }
    engine::Vec2 PictureToFrame(engine::Vec2 picturePoint) const { return _offset + picturePoint * _zoom; }

    std::function<bool()> CanZoom;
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
};
