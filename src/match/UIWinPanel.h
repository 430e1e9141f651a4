#pragma once
// The win scene: the cup and the house play "start"; REVEAL_DELAY seconds (real time) later the
// cup and the background loop "idle", the league figure (with leagues) appears playing "start",
// the layouts slide in and the completion is reported at once.

#include "match/UIResultPanel.h"

class UISceneFigure;

class UIWinPanel : public UIResultPanel {
  public:
    static constexpr double REVEAL_DELAY = 2.6;

    struct Parts {
        UISceneFigure* bg = nullptr;
        UISceneFigure* house = nullptr;
        UISceneFigure* cup = nullptr;
        UISceneFigure* league = nullptr;
        engine::Node* winLayout = nullptr;
    };
    void Setup(Parts parts) { _parts = parts; }
    void StartPlayback(std::function<void()> onComplete, const UIGameResultPopupData& data) override;
    const Parts& Layout() const { return _parts; }

  private:
    Parts _parts;
};
