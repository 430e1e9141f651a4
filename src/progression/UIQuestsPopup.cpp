/*
 * Builds the daily quests popup from the profile and plays the hand-out of a day's coins. Init
 * draws the day and goal rows, scrolls to today, starts the countdown and ends with Refresh, which
 * writes the balance. A hand-out runs as a chain of callbacks: TakeRewardAnimation locks the
 * interface, the day's claim plays, FlyCoins sends the coins, and its last step unlocks and
 * reports the end. _animationPlaying spans that chain; it blocks closing and tells the destructor
 * whether a lock is still to be released.
 */
#include "progression/UIQuestsPopup.h"

#include <algorithm>
#include <cstdio>

#include "core/Entry.h"
#include "core/IGameplayManager.h"
#include "data/Content.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Text.h"
#include "engine/scene/tween/NodeTweens.h"
#include "progression/UIQuestDayElement.h"
#include "progression/UIQuestElement.h"
#include "ui/SimpleButton.h"
#include "ui/UICoinEffect.h"
#include "ui/UIManager.h"
#include "ui/UIServices.h"

namespace {

// Null when there is no content or no profile, so callers check the result before use.
std::shared_ptr<ProfileData> Profile() {
    const ::Content* content = Entry::Content();
    return content ? content->Profile : nullptr;
}

void LockInterface(bool locked) {
    if (UIManager* ui = Entry::UI()) ui->Lock(locked);
}

}  // namespace

std::string UIQuestsPopup::FormatTimer(int seconds) {
    const int hours = seconds / 3600;
    // 5025 s gives 1 hour and 83 - 60 = 23 minutes, "01h23m". Division truncates towards zero, so
    // -59 still reads "00h00m", and -3660 reads "-01h-01m", each part with its own sign.
    const int minutes = seconds / 60 - 60 * hours;
    // Two digits at least, the sign in front once the period time is over.
    auto two = [](int value) {
        char text[16];
        std::snprintf(text, sizeof text, "%s%02d", value < 0 ? "-" : "", value < 0 ? -value : value);
        return std::string(text);
    };
    return two(hours) + "h" + two(minutes) + "m";
}

UIQuestsPopup::~UIQuestsPopup() {
    // Taken down mid-hand-out (all popups hidden at once): the interface does not stay locked.
    if (_animationPlaying) LockInterface(false);
}

void UIQuestsPopup::Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
                         int orderInLayer) {
    UIBasePopup::Init(weight, std::move(data), std::move(confirmCallback), std::move(cancelCallback),
                      orderInLayer);
    UIServices::PlaySound("open_daily_tasks");
    if (_parts.playButton)
        _parts.playButton->Initialize([this] {
            if (_animationPlaying) return;
            UIServices::PlaySound("tap_play");
            // The popup closes before the match starts, and nothing after this call reads its
            // members.
            OnCancel();
            if (IGameplayManager* game = Entry::Game()) game->StartMatch();
        });
    const ::Content* content = Entry::Content();
    auto profile = Profile();
    // Rows are only appended here, so a second Init on the same popup would add a second set.
    if (_parts.dayElementTransform && _parts.uiQuestDayElement && content && content->Quests)
        for (const auto& day : *content->Quests) {
            UIQuestDayElement& element = _parts.uiQuestDayElement(*_parts.dayElementTransform);
            element.Init(day);
            _questsDayList.push_back(&element);
        }
    if (_parts.questElementTransform && _parts.uiQuestElement && profile && profile->Quest &&
        profile->Quest->Goals)
        for (const auto& goal : *profile->Quest->Goals) {
            UIQuestElement& element = _parts.uiQuestElement(*_parts.questElementTransform);
            element.Init(goal);
            _questsList.push_back(&element);
        }
    // The calendar opens with today in view: a month of days fills the list, so today's row sits
    // at its share of the scroll range.
    if (_parts.scrollRect && profile && profile->Quest && !_questsDayList.empty()) {
        const int days = static_cast<int>(_questsDayList.size());
        const int today = std::clamp(profile->Quest->CurrentDay, 1, days);
        // Day 1 maps to 1 and the last day to 0: day 15 of 30 gives 1 - 14/29, about 0.52. The
        // clamp keeps a day outside the calendar within that range, and a single day takes 1 to
        // avoid dividing by zero.
        const float y = days > 1 ? 1.0f - static_cast<float>(today - 1) / static_cast<float>(days - 1) : 1.0f;
        _parts.scrollRect->SetNormalizedPosition({_parts.scrollRect->HorizontalNormalizedPosition(), y});
    }
    if (_parts.cancelButton)
        _parts.cancelButton->Initialize([this] {
            if (_animationPlaying) return;
            UIServices::PlaySound("close_daily_tasks");
            OnCancel();
        });
    _timerValue = profile && profile->Quest ? profile->Quest->RemainSeconds : 0;
    ShowTimer();
    if (engine::RoutineHost* host = Host())
        _call = host->Repeat(1.0, [this] {
            --_timerValue;
            ShowTimer();
        });
    if (_parts.coinsTab) _parts.coinsTab->GetNode().SetActive(false);
    Refresh();
}

void UIQuestsPopup::ShowTimer() {
    if (_parts.timer) _parts.timer->SetText(FormatTimer(_timerValue));
}

void UIQuestsPopup::ShowBalance(int value) {
    // Kept as a number because each landing coin adds its share to the value shown last.
    _balanceValue = value;
    if (_parts.balance) _parts.balance->SetText(std::to_string(value));
}

void UIQuestsPopup::Refresh() {
    auto profile = Profile();
    ShowBalance(profile ? profile->Coins : 0);
}

void UIQuestsPopup::OnClose() {
    // Drops a close request during the hand-out, whose callbacks still use this popup and its day
    // elements.
    if (_animationPlaying) return;
    UIBasePopup::OnClose();
}

void UIQuestsPopup::TakeRewardAnimation(int realAmount, std::function<void()> onComplete) {
    LockInterface(true);
    auto profile = Profile();
    const int today = profile && profile->Quest ? profile->Quest->CurrentDay : 0;
    UIQuestDayElement* day = nullptr;
    for (UIQuestDayElement* element : _questsDayList)
        if (element->QuestData && element->QuestData->Day == today) day = element;
    // Set on both paths below, including the one without a day, so the destructor can release the
    // lock taken above.
    _animationPlaying = true;
    if (!day) {
        Entry::Log(LogErrorType::Warning, "The quest calendar has no day " + std::to_string(today));
        engine::Vec3 from{};
        if (_parts.dayElementTransform) {
            // Without a row for today, the coins start from the local origin of the calendar's
            // node.
            const engine::Vec2 c = _parts.dayElementTransform->LocalToWorld({0, 0});
            from = {c.x, c.y, 0};
        }
        FlyCoins(from, realAmount, std::move(onComplete));
        return;
    }
    // The lambda is mutable so that onComplete can be moved on to FlyCoins; the day's position is
    // read only when the claim ends, so the coins leave from where the row is then.
    day->PlayClaimAnimation([this, day, realAmount, onComplete = std::move(onComplete)]() mutable {
        const engine::Vec2 c = day->GetNode().LocalToWorld({0, 0});
        FlyCoins({c.x, c.y, 0}, realAmount, std::move(onComplete));
    });
}

void UIQuestsPopup::FlyCoins(engine::Vec3 from, int realAmount, std::function<void()> onComplete) {
    engine::TweenManager& tweens = UIServices::Tweens();
    // Runs once the coins are done, or at once when none fly. It fades the coins group out if
    // there is one and leaves the rest to done.
    auto finish = [this, onComplete = std::move(onComplete)] {
        auto done = [this, onComplete] {
            // The flag is cleared and the interface unlocked before onComplete runs, so that
            // callback can close the popup; no member is used after it.
            _animationPlaying = false;
            if (_parts.coinsTab) _parts.coinsTab->GetNode().SetActive(false);
            LockInterface(false);
            if (onComplete) onComplete();
        };
        if (_parts.coinsTab)
            engine::TweenAlpha(UIServices::Tweens(), *_parts.coinsTab, 0.0f, COINS_FADE_OUT).OnComplete(done);
        else
            done();
    };
    if (_parts.coinsTab) {
        _parts.coinsTab->SetAlpha(0);
        _parts.coinsTab->GetNode().SetActive(true);
        engine::TweenAlpha(tweens, *_parts.coinsTab, 1.0f, COINS_FADE_IN);
    }
    // An amount of 3 sends 3 coins, and 23 sends 5. A zero or negative amount sends none, which
    // also keeps the division below from dividing by zero.
    const int coins = std::min(realAmount, MAX_COINS);
    if (coins <= 0 || !_parts.coin || !_parts.coinImage) {
        // Nothing to fly: the hand-out still ends.
        finish();
        return;
    }
    // 23 over 5 coins adds 4 each, so the shown balance rises by 20, and the other 3 appear when
    // Refresh next reads the profile.
    const int perCoin = realAmount / coins;
    // Each landing coin raises the shown balance, and finish is handed over as the closing step
    // that ends the hand-out.
    UICoinEffect::FlyCoins(
        Host(), GetNode(), _parts.coin, {from.x, from.y}, _parts.coinImage->GetNode(), coins, FIRST_COIN,
        COIN_INTERVAL, [this, perCoin] { ShowBalance(_balanceValue + perCoin); }, finish);
}
