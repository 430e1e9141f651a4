#pragma once
// Hooks a scene and a renderer to a frame loop: layout in LateUpdate, drawing and presenting in
// Render (taking any requested screenshot first), freeing destroyed nodes at the end of the frame.
// Unsubscribes when destroyed; the scene and the renderer must outlive it.

#include "engine/loop/FrameLoop.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

class ScenePresenter {
  public:
    ScenePresenter(FrameLoop& loop, Scene& scene, Renderer& renderer);

    Scene& GetScene() const { return _scene; }
    Renderer& GetRenderer() const { return _renderer; }
    // Skips drawing (layout and destruction still run), e.g. while the application is hidden.
    void SetDrawing(bool on) { _drawing = on; }

  private:
    Scene& _scene;
    Renderer& _renderer;
    bool _drawing = true;
    FrameSubscription _layout;
    FrameSubscription _render;
    FrameSubscription _flush;
};

}  // namespace engine
