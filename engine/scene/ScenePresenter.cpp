#include "engine/scene/ScenePresenter.h"

namespace engine {

ScenePresenter::ScenePresenter(FrameLoop& loop, Scene& scene, Renderer& renderer)
    : _scene(scene), _renderer(renderer) {
    _layout = loop.On(FramePhase::LateUpdate, [this](const FrameContext&) { _scene.UpdateLayout(); });
    _render = loop.On(FramePhase::Render, [this](const FrameContext&) {
        if (!_drawing && !_renderer.ScreenshotPending()) return;
        _scene.Render(_renderer);
        _renderer.EndFrame();
    });
    _flush = loop.On(FramePhase::EndOfFrame, [this](const FrameContext&) { _scene.FlushDestroyed(); });
}

}  // namespace engine
