#pragma once
// The lose scene: the background and the cup play "start", the cup's lightning events playing
// "lose_window_lightning_{1..4}" (drawn uniformly); when the cup's "start" ends, the cup, the
// lightning (now shown) and the background loop "idle", the layouts slide in and the completion
// is reported at once. A cup without its animation ends its "start" at once.

#include "match/UIResultPanel.h"

class UISceneFigure;

class UILosePanel : public UIResultPanel {
  public:
    static constexpr const char* LIGHTNING_EVENT = "lightning";

    struct Parts {
        UISceneFigure* bg = nullptr;
        UISceneFigure* lightning = nullptr;
        UISceneFigure* cup = nullptr;
        engine::Node* loseLayout = nullptr;
    };
    void Setup(Parts parts) { _parts = parts; }
    void StartPlayback(std::function<void()> onComplete, const UIGameResultPopupData& data) override;
    const Parts& Layout() const { return _parts; }

  private:
    void OnCupStarted();
    Parts _parts;
    std::function<void()> _onComplete;
};
