#pragma once
// Hooks a scene and a renderer to a frame loop: layout in LateUpdate, drawing and presenting in
// Render (taking any requested screenshot first), freeing destroyed nodes at the end of the frame.
// Unsubscribes when destroyed; the scene and the renderer must outlive it.
//
// A frame whose draws are those of the last frame drawn (nothing on screen moved or changed) is
// not drawn again: the scene is walked into a draw list and compared with the last one, and only
// a different list reaches the renderer. The loop's other phases run as always. A screenshot, a
// change of the output's size and Invalidate (the window's contents were lost) draw the frame
// whatever it holds.

#include <cstdint>

#include "engine/loop/FrameLoop.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Scene.h"

namespace engine {

class ScenePresenter {
  public:
    ScenePresenter(FrameLoop& loop, Scene& scene, Renderer& renderer);

    Scene& GetScene() const { return _scene; }
    Renderer& GetRenderer() const { return _renderer; }
    // Skips drawing (layout and destruction still run), e.g. while the application is hidden.
    void SetDrawing(bool on) { _drawing = on; }
    // Off: every frame is drawn, changed or not.
    void SetSkipUnchanged(bool on) { _skipUnchanged = on; }
    // The next frame is drawn even when nothing changed.
    void Invalidate() { _invalid = true; }

    // Frames drawn, and frames left undrawn because nothing changed.
    std::uint64_t DrawnFrames() const { return _drawn; }
    std::uint64_t SkippedFrames() const { return _skipped; }

  private:
    void Draw();

    Scene& _scene;
    Renderer& _renderer;
    bool _drawing = true;
    bool _skipUnchanged = true;
    bool _invalid = true;
    DrawList _frame;
    DrawList _shown;  // the draws of the last frame drawn
    std::uint64_t _drawn = 0;
    std::uint64_t _skipped = 0;
    FrameSubscription _layout;
    FrameSubscription _render;
    FrameSubscription _flush;
};

}  // namespace engine
