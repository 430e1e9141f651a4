#include "engine/scene/ScenePresenter.h"

namespace engine {

ScenePresenter::ScenePresenter(FrameLoop& loop, Scene& scene, Renderer& renderer)
    : _scene(scene), _renderer(renderer), _frame(renderer), _shown(renderer) {
    _layout = loop.On(FramePhase::LateUpdate, [this](const FrameContext&) { _scene.UpdateLayout(); });
    _render = loop.On(FramePhase::Render, [this](const FrameContext&) {
        if (!_drawing && !_renderer.ScreenshotPending()) return;
        Draw();
    });
    _flush = loop.On(FramePhase::EndOfFrame, [this](const FrameContext&) { _scene.FlushDestroyed(); });
}

void ScenePresenter::Draw() {
    // The list starts with the frame's clear and its viewport clip, so a new output size differs.
    _scene.Render(_frame);
    const bool unchanged =
        _skipUnchanged && !_invalid && !_renderer.ScreenshotPending() && _frame.SameAs(_shown);
    if (unchanged) {
        ++_skipped;
        return;
    }
    _frame.Replay();
    _renderer.EndFrame();
    _frame.Swap(_shown);
    _invalid = false;
    ++_drawn;
}

}  // namespace engine
