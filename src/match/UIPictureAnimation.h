#pragma once
// The picture-complete animation over the pictures: the canvas fades in (0.3 s) and blocks
// touches; the background fades in over 1 s; the check mark fades in over 0.8 s and grows from 0.4
// to 1 over 1 s (in-out-back), both after 0.2 s. When the check mark has grown, onMiddle runs: if
// it returns true, after middleDelay seconds of real time touches pass again, onComplete runs and
// the canvas fades out (0.8 s) and hides; if false, touches pass and onComplete runs at once, and
// the animation stays on screen. SetLifted(true) draws it above the tutorial's dimming until it
// hides, or until it stays on screen (then it goes back in place).

#include <functional>
#include <memory>

#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class CanvasGroup;
}  // namespace engine

class UIPictureAnimation : public engine::Component {
  public:
    void Setup(engine::Image* bg, engine::Image* checkbox, engine::CanvasGroup* canvasGroup);
    void Show(std::function<void()> onComplete, std::function<bool()> onMiddle, double middleDelay);
    bool IsShown() const;
    // Draws the animation above the tutorial's dimming (and below its step panels), or back in
    // place: a tutorial step that opens while a picture completes must not darken the check mark.
    static constexpr int LIFTED_SORTING_ORDER = 1010;
    void SetLifted(bool lifted);
    bool IsLifted() const;

  private:
    engine::Image* _bg = nullptr;
    engine::Image* _checkbox = nullptr;
    engine::CanvasGroup* _canvasGroup = nullptr;
    std::unique_ptr<engine::RoutineHost> _host;
};
