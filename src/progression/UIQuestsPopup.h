#pragma once
// The daily quests popup: the calendar of days with their coins, today's goals with their counts,
// the time left in the quest day, the coin balance, and Play.
//
// - Built once per opening from the profile of that moment; Refresh (on set-up and on every window
//   refresh) rewrites only the balance.
// - The timer counts Profile.Quest.RemainSeconds down every second, shown as "HHhMMm" (integer
//   hours, minutes within the hour); it goes on below zero and stops with the popup.
// - Play: "tap_play", the popup closes and a match starts. Cancel: "close_daily_tasks", the popup
//   closes. Neither closes it while the reward animation plays (the back key neither).
// - TakeRewardAnimation(amount, onComplete): the interface locks; today's day plays its claim; the
//   coins group fades in (0.5 s) and min(amount, 5) coins fly from the day into the balance's coin,
//   coin i after 1 + 0.1 i s, each adding amount / coins (integer division) to the shown balance
//   and shaking the coin; after the last one the group fades out (0.3 s), the interface unlocks and
//   `onComplete` runs. Without a day for today the coins start from the middle of the calendar.
//   The shown balance is display only: the next Refresh shows the profile's coins.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ITakeRewardView.h"
#include "engine/math/Math.h"
#include "engine/routine/Scheduler.h"
#include "ui/UIBasePopup.h"

namespace engine {
class Node;
class Text;
class Image;
class CanvasGroup;
class ScrollView;
}  // namespace engine
class SimpleButton;
class UIQuestDayElement;
class UIQuestElement;

class UIQuestsPopup : public UIBasePopup, public ITakeRewardView {
  public:
    static constexpr int MAX_COINS = 5;
    static constexpr double COINS_FADE_IN = 0.5;
    static constexpr double COINS_FADE_OUT = 0.3;
    static constexpr double FIRST_COIN = 1.0;
    static constexpr double COIN_INTERVAL = 0.1;

    struct Parts {
        SimpleButton* cancelButton = nullptr;
        engine::Node* dayElementTransform = nullptr;
        std::function<UIQuestDayElement&(engine::Node& parent)> uiQuestDayElement;
        engine::ScrollView* scrollRect = nullptr;
        std::function<UIQuestElement&(engine::Node& parent)> uiQuestElement;
        engine::Node* questElementTransform = nullptr;
        engine::Text* timer = nullptr;
        SimpleButton* playButton = nullptr;
        engine::Image* coinImage = nullptr;
        engine::CanvasGroup* coinsTab = nullptr;
        engine::Text* balance = nullptr;
        // Draws one flying coin under `layer`; the popup moves it.
        std::function<engine::Node&(engine::Node& layer)> coin;
    };

    ~UIQuestsPopup() override;
    void Setup(Parts parts) { _parts = std::move(parts); }
    void Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
              int orderInLayer = 0) override;
    void Refresh() override;
    void OnClose() override;
    void TakeRewardAnimation(int realAmount, std::function<void()> onComplete) override;

    // "HHhMMm" of a number of seconds, as the popup's and the league screen's timers show it.
    static std::string FormatTimer(int seconds);

    const std::vector<UIQuestDayElement*>& Days() const { return _questsDayList; }
    const std::vector<UIQuestElement*>& Goals() const { return _questsList; }
    bool AnimationPlaying() const { return _animationPlaying; }
    int ShownBalance() const { return _balanceValue; }
    int TimerValue() const { return _timerValue; }
    engine::Text* TimerText() const { return _parts.timer; }
    engine::Text* BalanceText() const { return _parts.balance; }
    SimpleButton* PlayButton() const { return _parts.playButton; }
    SimpleButton* CancelButton() const { return _parts.cancelButton; }

  private:
    void ShowBalance(int value);
    void ShowTimer();
    void FlyCoins(engine::Vec3 from, int realAmount, std::function<void()> onComplete);

    Parts _parts;
    std::vector<UIQuestDayElement*> _questsDayList;
    std::vector<UIQuestElement*> _questsList;
    engine::TimerHandle _call;
    int _timerValue = 0;
    int _balanceValue = 0;
    bool _animationPlaying = false;
};
