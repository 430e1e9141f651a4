#pragma once
// The next-match wait popup: the price of playing at once ("continue_for_label" and the cost), the
// time left counting down on screen once a second, a buy button (confirms) and a close button
// (cancels). Reaching zero neither answers nor closes the popup. The data object must be a
// UIWaitPopupData: anything else (or none) is an InvalidOperationException naming the popup, and
// the popup is not shown. The price follows language changes while the popup is open.

#include <string>

#include "engine/event/Event.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "ui/UIBasePopup.h"
#include "ui/UIWaitPopupData.h"

namespace engine {
class Text;
}
class SimpleButton;

class UIWaitPopup : public UIBasePopup {
  public:
    static constexpr float PULSE_SCALE = 1.05f;
    static constexpr double PULSE_TIME = 0.2;
    static constexpr double TICK_TIME = 1;

    // "mm:ss" of a number of seconds (whole seconds, towards zero).
    static std::string FormatTime(double seconds);

    void Setup(engine::Text* continueForText, engine::Text* timerText, SimpleButton* buyButton,
               SimpleButton* closeButton);
    void Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
              int orderInLayer = 0) override;
    void OnConfirm() override;
    void OnCancel() override;

    bool IsCountingDown() const { return _timer.IsRunning(); }

  private:
    engine::Routine Countdown(double waitTime);
    void ShowPrice();
    void StopCountdown() { _timer.Kill(); }

    engine::Text* _continueForText = nullptr;
    engine::Text* _timerText = nullptr;
    SimpleButton* _buyButton = nullptr;
    SimpleButton* _closeButton = nullptr;
    engine::RoutineHandle _timer;
    int _cost = 0;
    engine::Event<>::Subscription _languageChanged;
};
