/*
 * Connects the two buttons of the rewarded-video popup to the click sound, the ads manager and the
 * base popup's closing calls, after the base Init has received the callbacks.
 */
#include "profile/UIAdsPopup.h"

#include "core/Entry.h"
#include "core/IAdsManager.h"
#include "platform/AdsRewardType.h"
#include "ui/SimpleButton.h"
#include "ui/UIServices.h"

void UIAdsPopup::Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
                      int orderInLayer) {
    UIBasePopup::Init(weight, std::move(data), std::move(confirmCallback), std::move(cancelCallback),
                      orderInLayer);
    if (_confirmButton)
        _confirmButton->Initialize([this] {
            UIServices::PlaySound("tap_click");
            if (IAdsManager* ads = Entry::Ads())
                ads->ShowRewardedVideo(static_cast<std::int32_t>(AdsRewardType::COINS));
            // Runs once the request returns, even without an ads manager, so confirmation doesn't
            // prove a video was shown.
            OnConfirm();
        });
    if (_cancelButton)
        _cancelButton->Initialize([this] {
            UIServices::PlaySound("tap_click");
            OnCancel();
        });
}
