/*
 * Runs the shop popup: the pack cards, the coin balance and a daily reward calendar that opens and
 * closes behind a filling mask. Init builds the cards and the calendar, then shows the balance.
 * The player toggles the calendar, while TakeRewardAnimation opens it itself and goes on to
 * HandOut, which flies the coins to the balance. The interface is locked during these steps, and
 * _transition holds the delay that ends an opening or closing. _animationPlaying spans the whole
 * hand-out and blocks closing meanwhile.
 */
#include "collection/UIShopPopup.h"

#include <algorithm>

#include "collection/UIPromoDiscount.h"
#include "collection/UIShopElement.h"
#include "core/Entry.h"
#include "core/IDailyRewardItem.h"
#include "data/Content.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/SimpleButton.h"
#include "ui/UIAnimatedButton.h"
#include "ui/UICoinEffect.h"
#include "ui/UIManager.h"
#include "ui/UIServices.h"

namespace {

// Null without content, so callers have their own fallback for a missing profile.
std::shared_ptr<ProfileData> Profile() {
    const ::Content* content = Entry::Content();
    return content ? content->Profile : nullptr;
}

void LockInterface(bool locked) {
    if (UIManager* ui = Entry::UI()) ui->Lock(locked);
}

}  // namespace

// Both tests are needed: _transition covers only the calendar's delay, while _animationPlaying
// also covers the coin flight after it.
UIShopPopup::~UIShopPopup() {
    // Taken down mid-transition or mid-hand-out (all popups hidden at once): unlock.
    if (_animationPlaying || _transition.IsAlive()) LockInterface(false);
}

void UIShopPopup::Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
                       int orderInLayer) {
    UIBasePopup::Init(weight, std::move(data), std::move(confirmCallback), std::move(cancelCallback),
                      orderInLayer);
    UIServices::PlaySound("open_shop");
    if (_parts.closeButton)
        _parts.closeButton->Initialize([this] {
            if (_animationPlaying) return;
            UIServices::PlaySound("close_shop");
            OnCancel();
        });
    if (_parts.mask) _parts.mask->SetFillAmount(0);
    if (_parts.showDailyRewardsButton)
        _parts.showDailyRewardsButton->Initialize([this] { ToggleDailyRewards(); });
    if (_parts.closeDailyRewardsButton)
        _parts.closeDailyRewardsButton->Initialize([this] { ToggleDailyRewards(); });
    BuildPacks();
    BuildCalendar();
    Refresh();
}

// Can run again: the old cards are destroyed and the list emptied before new ones are made, even
// when there is nothing to build from.
void UIShopPopup::BuildPacks() {
    const ::Content* content = Entry::Content();
    auto profile = Profile();
    std::shared_ptr<PromoInfo> promo;
    if (content && content->Promos && profile)
        for (const auto& p : *content->Promos)
            if (p && p->Id == profile->CurrentPromoID) promo = p;
    if (_parts.promoBanner) {
        _parts.promoBanner->GetNode().SetActive(promo != nullptr);
        if (promo) _parts.promoBanner->Init(promo->Title);
    }
    for (UIShopElement* card : _packs) card->GetNode().Destroy();
    _packs.clear();
    if (!content || !content->ShopPacks || !_parts.packTemplate || !_parts.packsContainer) return;
    for (const auto& pack : *content->ShopPacks) {
        if (!pack || !pack->Available) continue;
        UIShopElement& card = _parts.packTemplate(*_parts.packsContainer);
        card.Init(pack, promo, _parts.buy);
        _packs.push_back(&card);
    }
}

// Days before LastDailyBonus show as taken, the rest as locked. With LastDailyBonus 3, days 1 and
// 2 are taken, and day 3 stays locked until HandOut plays its take animation.
void UIShopPopup::BuildCalendar() {
    const ::Content* content = Entry::Content();
    auto profile = Profile();
    if (content && content->Balance && _parts.dailyRewardItem && _parts.dailyRewardContainer) {
        const int last = profile ? profile->LastDailyBonus : 0;
        for (const auto& [day, costs] : content->Balance->DailyBonus) {
            IDailyRewardItem* item = _parts.dailyRewardItem(*_parts.dailyRewardContainer);
            if (!item) continue;
            // Kept by day so that HandOut can find the item of the current reward.
            _dailyRewards[day] = item;
            item->Init(DailyRewardData{day, costs.coins},
                       day < last ? DailyRewardItemPanelType::Taken : DailyRewardItemPanelType::Locked);
        }
    }
    if (_parts.dailyRewardContainer) _parts.dailyRewardContainer->SetActive(false);
    if (_parts.mask) _parts.mask->GetNode().SetActive(false);
    if (_parts.closeDailyRewardsButton) _parts.closeDailyRewardsButton->GetNode().SetActive(false);
}

// The shown value is remembered because landing coins add to it, not to the profile's coins.
void UIShopPopup::ShowBalance(int value) {
    _balanceValue = value;
    if (_parts.balance) _parts.balance->SetText(std::to_string(value));
}

void UIShopPopup::Refresh() {
    auto profile = Profile();
    ShowBalance(profile ? profile->Coins : 0);
}

void UIShopPopup::OnClose() {
    if (_animationPlaying) return;
    UIBasePopup::OnClose();
}

void UIShopPopup::ToggleDailyRewards() {
    // A tap during a transition is dropped, so an opening and a closing never overlap and _shown
    // matches the calendar.
    if (_transition.IsAlive()) return;
    UIServices::PlaySound("tap_tab");
    _shown = !_shown;
    if (_shown)
        OpenCalendar([] { LockInterface(false); });
    else
        CloseCalendar();
}

// Leaves the interface locked: onOpened has to unlock it or carry the lock on, as HandOut does.
void UIShopPopup::OpenCalendar(std::function<void()> onOpened) {
    LockInterface(true);
    engine::TweenManager& tweens = UIServices::Tweens();
    if (_parts.closeDailyRewardsShade) {
        // A fade left from a closing would compete for the same alpha.
        engine::KillTweens(_parts.closeDailyRewardsShade->GetNode());
        _parts.closeDailyRewardsButton->GetNode().SetActive(true);
        engine::TweenAlpha(tweens, *_parts.closeDailyRewardsShade, DIM_ALPHA, DIM_TIME);
    }
    if (_parts.dailyRewardContainer) _parts.dailyRewardContainer->SetActive(true);
    if (_parts.mask) {
        engine::KillTweens(_parts.mask->GetNode());
        _parts.mask->GetNode().SetActive(true);
        _parts.mask->SetFillAmount(0);
        engine::TweenFillAmount(tweens, *_parts.mask, 1.0f, OPEN_TIME).SetEase(engine::Ease::Linear);
    }
    // Without a routine host there is no delay, and onOpened runs at once so that the lock still
    // ends.
    if (engine::RoutineHost* host = Host())
        _transition = host->Delay(OPEN_TIME, std::move(onOpened), engine::TimeStream::Real);
    else if (onOpened)
        onOpened();
}

void UIShopPopup::CloseCalendar() {
    LockInterface(true);
    engine::TweenManager& tweens = UIServices::Tweens();
    if (_parts.closeDailyRewardsShade) {
        engine::KillTweens(_parts.closeDailyRewardsShade->GetNode());
        // The button goes inactive only after the fade, or the shade would vanish at once.
        engine::TweenAlpha(tweens, *_parts.closeDailyRewardsShade, 0.0f, DIM_TIME).OnComplete([this] {
            _parts.closeDailyRewardsButton->GetNode().SetActive(false);
        });
    }
    if (_parts.mask) {
        engine::KillTweens(_parts.mask->GetNode());
        engine::TweenFillAmount(tweens, *_parts.mask, 0.0f, CLOSE_TIME)
            .SetEase(engine::Ease::Linear)
            .OnComplete([this] {
                // The calendar stays active until the mask is empty, so it is seen closing.
                if (_parts.dailyRewardContainer) _parts.dailyRewardContainer->SetActive(false);
                _parts.mask->GetNode().SetActive(false);
            });
    }
    auto unlock = [] { LockInterface(false); };
    if (engine::RoutineHost* host = Host())
        _transition = host->Delay(CLOSE_TIME, unlock, engine::TimeStream::Real);
    else
        unlock();
}

// Works from any calendar state: an opening or closing under way is cut short, and the calendar
// opens again from an empty mask.
void UIShopPopup::TakeRewardAnimation(int realAmount, std::function<void()> onComplete) {
    _animationPlaying = true;
    // The killed delay no longer unlocks the interface, so the lock now ends with the hand-out.
    _transition.Kill();
    UIServices::PlaySound("tap_tab");
    // Makes the next toggle close the calendar.
    _shown = true;
    OpenCalendar([this, realAmount, onComplete = std::move(onComplete)]() mutable {
        HandOut(realAmount, std::move(onComplete));
    });
}

void UIShopPopup::HandOut(int realAmount, std::function<void()> onComplete) {
    LockInterface(true);
    // The flag is cleared before onComplete runs, because OnClose ignores calls while it is set
    // and the callback may want to close the popup.
    auto finish = [this, onComplete = std::move(onComplete)] {
        _animationPlaying = false;
        LockInterface(false);
        if (onComplete) onComplete();
    };
    // Caps the number of flying coins, not the reward: up to MAX_COINS each coin is worth 1, and
    // at twice that each is worth 2.
    const int coins = std::min(realAmount, MAX_COINS);
    auto profile = Profile();
    const int last = profile ? profile->LastDailyBonus : 0;
    auto it = _dailyRewards.find(last);
    IDailyRewardItem* day = it == _dailyRewards.end() ? nullptr : it->second;
    if (day) day->PlayTakeAnimation();
    // With nothing to fly the hand-out still finishes, so onComplete runs and the lock ends. This
    // also keeps a zero out of the division below.
    if (coins <= 0 || !_parts.coin || !_parts.coinImage) {
        finish();
        return;
    }
    engine::Vec2 from =
        _parts.dailyRewardContainer ? _parts.dailyRewardContainer->LocalToWorld({0, 0}) : engine::Vec2{};
    // The coins start at the day's item when it is a component, otherwise at the calendar's
    // container. The cast of a null day gives null.
    if (auto* component = dynamic_cast<engine::Component*>(day))
        from = component->GetNode().LocalToWorld({0, 0});
    const int perCoin = realAmount / coins;
    UICoinEffect::FlyCoins(
        Host(), GetNode(), _parts.coin, from, _parts.coinImage->GetNode(), coins, FIRST_COIN, COIN_INTERVAL,
        [this, perCoin] { ShowBalance(_balanceValue + perCoin); }, finish);
}
