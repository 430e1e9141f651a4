/*
 * Fills the wait popup from its data object, then runs a once-a-second countdown as a routine
 * beside it. Init hands the data to the base class, reads it back typed, shows the price and
 * starts the countdown; the two buttons lead to OnConfirm and OnCancel, which stop that routine
 * before the base class answers. Setup has to come before Init, which skips widgets that are null.
 */
#include "ui/UIWaitPopup.h"

#include <cmath>
#include <cstdio>

#include "core/AsyncUtil.h"
#include "core/Entry.h"
#include "data/ILocalizationManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/SimpleButton.h"
#include "ui/UIServices.h"

// Drops the fraction and the sign, and keeps minutes within the hour: 125.9 gives "02:05", and so
// does 3725.
std::string UIWaitPopup::FormatTime(double seconds) {
    const long long whole = static_cast<long long>(std::fabs(seconds));
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", (whole / 60) % 60, whole % 60);
    return buffer;
}

void UIWaitPopup::Setup(engine::Text* continueForText, engine::Text* timerText, SimpleButton* buyButton,
                        SimpleButton* closeButton) {
    _continueForText = continueForText;
    _timerText = timerText;
    _buyButton = buyButton;
    _closeButton = closeButton;
}

void UIWaitPopup::Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
                       int orderInLayer) {
    UIBasePopup::Init(weight, std::move(data), std::move(confirmCallback), std::move(cancelCallback),
                      orderInLayer);
    const UIWaitPopupData* waitData = &RequireData<UIWaitPopupData>();

    // Kept in a member because ShowPrice runs again on each language change, long after Init has
    // returned.
    _cost = waitData->Cost;
    ShowPrice();
    if (ILocalizationManager* locale = Entry::Locale())
        _languageChanged = locale->OnLocalizationLanguageChanged().Subscribe([this] { ShowPrice(); });
    if (engine::RoutineHost* host = Host()) _timer = AsyncUtil::Execute(Countdown(waitData->WaitTime), *host);
    if (_closeButton)
        _closeButton->Initialize([this] {
            UIServices::PlaySound("tap_click");
            OnCancel();
        });
    if (_buyButton)
        _buyButton->Initialize([this] {
            UIServices::PlaySound("coin_use");
            OnConfirm();
        });
    // The countdown writes its first text only when the first pulse has grown, so the starting
    // time is set here.
    if (_timerText) _timerText->SetText(FormatTime(waitData->WaitTime));
}

void UIWaitPopup::ShowPrice() {
    if (_continueForText)
        _continueForText->SetText(UIServices::Format(
            "{0} {1}", {UIServices::Localize("continue_for_label"), std::to_string(_cost)}));
}

// The test follows the wait, so even a zero time gets one pulse; 3 seconds pulse with 3, 2 and 1,
// then the loop ends.
engine::Routine UIWaitPopup::Countdown(double waitTime) {
    double w = waitTime;
    for (;;) {
        if (_timerText) {
            engine::TweenManager& tweens = UIServices::Tweens();
            engine::Node& node = _timerText->GetNode();
            // The callback runs PULSE_TIME later and takes its own copy of w, which the loop goes
            // on lowering.
            engine::TweenScale(tweens, node, PULSE_SCALE, PULSE_TIME)
                .SetUpdate(engine::TimeStream::Real)
                .OnComplete([this, &tweens, &node, shown = w] {
                    UIServices::PlaySound("ticking");
                    if (_timerText) _timerText->SetText(FormatTime(shown));
                    engine::TweenScale(tweens, node, 1.0f, PULSE_TIME).SetUpdate(engine::TimeStream::Real);
                });
        }
        co_await engine::Wait::RealSeconds(TICK_TIME);
        w -= 1;
        if (!(w > 0)) break;
    }
}

void UIWaitPopup::OnConfirm() {
    StopCountdown();
    UIBasePopup::OnConfirm();
}

void UIWaitPopup::OnCancel() {
    StopCountdown();
    UIBasePopup::OnCancel();
}
