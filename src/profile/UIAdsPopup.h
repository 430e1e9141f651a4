#pragma once
// The popup that asks the player to watch a rewarded video (ADS). Both buttons play "tap_click";
// confirm starts a video for coins (IAdsManager::ShowRewardedVideo(COINS)) and closes as
// confirmed, cancel closes as cancelled without a video.

#include "ui/UIBasePopup.h"

class SimpleButton;

class UIAdsPopup : public UIBasePopup {
  public:
    void Setup(SimpleButton* confirm, SimpleButton* cancel) {
        _confirmButton = confirm, _cancelButton = cancel;
    }
    void Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
              int orderInLayer = 0) override;

    SimpleButton* ConfirmButton() const { return _confirmButton; }
    SimpleButton* CancelButton() const { return _cancelButton; }

  private:
    SimpleButton* _confirmButton = nullptr;
    SimpleButton* _cancelButton = nullptr;
};
