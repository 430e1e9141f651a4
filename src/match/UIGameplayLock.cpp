/*
 * Covers the pictures while a countdown routine runs. Lock shows the overlay and starts Countdown,
 * which ends by calling Unlock; the overlay node's active flag is itself the locked state, so
 * IsLocked needs no separate field.
 */
#include "match/UIGameplayLock.h"

#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "ui/UIServices.h"
#include "ui/UIWaitPopup.h"

void UIGameplayLock::Setup(engine::Node* blur, engine::Text* timerLabel, engine::Text* triesLeftLabel) {
    _blur = blur;
    _timerLabel = timerLabel;
    _triesLeftLabel = triesLeftLabel;
    if (_blur) _blur->SetActive(false);
}

bool UIGameplayLock::IsLocked() const {
    return _blur && _blur->ActiveSelf();
}

void UIGameplayLock::Lock(int time, int warningsLeft) {
    if (_blur) _blur->SetActive(true);
    if (_triesLeftLabel)
        _triesLeftLabel->SetText(UIServices::Format(UIServices::Localize("miss_warning_description"),
                                                    {std::to_string(warningsLeft)}));
    // The routine host is created on the first lock and reused by later ones. With no scheduler no
    // countdown runs, and the overlay stays until Unlock is called.
    if (!_host)
        if (engine::Scheduler* scheduler = UIServices::Scheduler())
            _host = std::make_unique<engine::RoutineHost>(*scheduler);
    if (!_host) return;
    _routine = _host->StartOwned(Countdown(time), "MissLock");
}

engine::Routine UIGameplayLock::Countdown(int time) {
    // With time = 3 the label shows 3, 2 and 1 for a second each, then the lock opens. Zero or
    // less unlocks at once.
    for (int left = time; left >= 1; --left) {
        if (_timerLabel) _timerLabel->SetText(UIWaitPopup::FormatTime(left));
        co_await engine::Wait::RealSeconds(1);
    }
    Unlock();
}

void UIGameplayLock::Unlock() {
    if (_blur) _blur->SetActive(false);
}
