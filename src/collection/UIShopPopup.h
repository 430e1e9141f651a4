#pragma once
// The shop popup: the coin balance, the current promotion, the coin packs of the content and the
// daily-bonus calendar.
//
// - Opening: "open_shop"; the close button plays "close_shop" and cancels. The packs are built
//   (the banner shows exactly when the profile's CurrentPromoID names a promotion; one card per
//   Available pack, in content order), then the calendar (one day per entry of the balance's
//   DailyBonus, Taken before Profile.LastDailyBonus and Locked from it on) closed, then Refresh.
// - Refresh shows the profile's coins.
// - The calendar toggles ("tap_tab") from either of its buttons. Opening locks the interface, dims
//   the panel behind it to 0.6 over 1 s and reveals it (the mask's fill 0 -> 1 in 0.7 s, linear);
//   closing undims over 1 s and hides it (fill 1 -> 0 in 0.9 s). Each transition unlocks when its
//   reveal ends.
// - TakeRewardAnimation(amount, onComplete), the daily bonus handed out: the calendar opens; once
//   open, the interface locks, the day of Profile.LastDailyBonus plays its take animation and
//   min(amount, 5) coins fly from it into the balance's coin, coin i after 1 + 0.1 i s (real time),
//   each adding amount / coins to the shown balance and shaking the coin; after the last one the
//   interface unlocks and `onComplete` runs. An amount of 0 or less flies nothing and ends at once.
//   The shown balance is display only: the next Refresh shows the profile's coins again.
// - Closing (the back key too) is ignored while the hand-out plays.
// - A pack's buy button goes through the purchase store the popup is given (none: nothing).

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/ITakeRewardView.h"
#include "engine/math/Math.h"
#include "engine/routine/Scheduler.h"
#include "ui/UIBasePopup.h"

namespace engine {
class Node;
class Text;
class Image;
}  // namespace engine
class SimpleButton;
class UIAnimatedButton;
class UIPromoDiscount;
class UIShopElement;
class IDailyRewardItem;
class ShopPackInfo;

class UIShopPopup : public UIBasePopup, public ITakeRewardView {
  public:
    static constexpr int MAX_COINS = 5;
    static constexpr double OPEN_TIME = 0.7;
    static constexpr double CLOSE_TIME = 0.9;
    static constexpr double DIM_TIME = 1.0;
    static constexpr float DIM_ALPHA = 0.6f;
    static constexpr double FIRST_COIN = 1.0;
    static constexpr double COIN_INTERVAL = 0.1;

    struct Parts {
        SimpleButton* closeButton = nullptr;
        engine::Node* dailyRewardContainer = nullptr;
        // Makes one day of the calendar under `parent`.
        std::function<IDailyRewardItem*(engine::Node& parent)> dailyRewardItem;
        UIAnimatedButton* showDailyRewardsButton = nullptr;
        SimpleButton* closeDailyRewardsButton = nullptr;
        engine::Image* closeDailyRewardsShade = nullptr;
        UIPromoDiscount* promoBanner = nullptr;
        std::function<UIShopElement&(engine::Node& parent)> packTemplate;
        engine::Node* packsContainer = nullptr;
        engine::Text* balance = nullptr;
        engine::Image* mask = nullptr;
        engine::Image* coinImage = nullptr;
        std::function<engine::Node&(engine::Node& layer)> coin;
        // What a pack's buy button does (the purchase store).
        std::function<void(const ShopPackInfo&)> buy;
    };

    ~UIShopPopup() override;
    void Setup(Parts parts) { _parts = std::move(parts); }
    void Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
              int orderInLayer = 0) override;
    void Refresh() override;
    void OnClose() override;
    void TakeRewardAnimation(int realAmount, std::function<void()> onComplete) override;
    void ToggleDailyRewards();

    const std::map<int, IDailyRewardItem*>& DailyRewards() const { return _dailyRewards; }
    const std::vector<UIShopElement*>& Packs() const { return _packs; }
    bool CalendarShown() const { return _shown; }
    bool AnimationPlaying() const { return _animationPlaying; }
    int ShownBalance() const { return _balanceValue; }
    const Parts& GetParts() const { return _parts; }

  private:
    void BuildPacks();
    void BuildCalendar();
    void OpenCalendar(std::function<void()> onOpened);
    void CloseCalendar();
    void HandOut(int realAmount, std::function<void()> onComplete);
    void ShowBalance(int value);

    Parts _parts;
    std::map<int, IDailyRewardItem*> _dailyRewards;
    std::vector<UIShopElement*> _packs;
    int _balanceValue = 0;
    bool _shown = false;
    bool _animationPlaying = false;
    engine::TimerHandle _transition;
};
