#pragma once
// The base of the result popup's two scenes. StartPlayback plays the scene and calls `onComplete`
// when the popup may go on with the scores (each scene says when). Both scenes slide their layout
// and the scores layout in from SCREEN_HEIGHT above over SLIDE_TIME. Timers die with the panel.

#include <functional>
#include <memory>

#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"
#include "match/UIGameResultPopupData.h"

namespace engine {
class Node;
}

class UIResultPanel : public engine::Component {
  public:
    static constexpr float SCREEN_HEIGHT = 1920;
    static constexpr double SLIDE_TIME = 0.75;

    ~UIResultPanel() override;
    void SetupBase(engine::Node* scoresLayout, engine::Node* totalScoreBg) {
        _scoresLayout = scoresLayout;
        _totalScoreBg = totalScoreBg;
    }
    virtual void StartPlayback(std::function<void()> onComplete, const UIGameResultPopupData& data) = 0;

  protected:
    engine::RoutineHost* Host();
    // Shows the total line's background only with leagues, and lifts `layout` and the scores
    // layout out of view.
    void Prepare(engine::Node* layout, const UIGameResultPopupData& data);
    // Slides `layout` and the scores layout back down.
    void SlideIn(engine::Node* layout);

    engine::Node* _scoresLayout = nullptr;
    engine::Node* _totalScoreBg = nullptr;

  private:
    std::unique_ptr<engine::RoutineHost> _host;
};
