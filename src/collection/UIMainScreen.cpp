/*
 * Runs the estate screen, a scrollable map of objects under counters and buttons, and builds its
 * node tree. The builders pass their pointers through Setup and SetMapArt, which must come before
 * Initialize; that wires the buttons, fits the map and picks what opens first: a tutorial, an
 * instant match, or league and reward popups. An upgrade passes through a map scroll and an
 * animation before the server is asked, with _vanityClickable false meanwhile so that a second tap
 * starts nothing. Waiting work runs as routines on one shared host, and map scrolls are tweens
 * owned by _tweens.
 */
#include "collection/UIMainScreen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "collection/PetAnimator.h"
#include "collection/UIMainScreenController.h"
#include "collection/Vanity.h"
#include "collection/VanityRig.h"
#include "core/AsyncUtil.h"
#include "core/Entry.h"
#include "core/IGameplayManager.h"
#include "core/IQuestManager.h"
#include "core/IShopManager.h"
#include "core/ITakeRewardView.h"
#include "core/ITutorialManager.h"
#include "core/IUIPopupManager.h"
#include "core/InformPanel.h"
#include "core/InformPopupData.h"
#include "data/Content.h"
#include "data/RewardData.h"
#include "data/RewardPosition.h"
#include "data/RewardPositionType.h"
#include "data/RewardType.h"
#include "data/VanityData.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectMask.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Text.h"
#include "engine/tween/TweenManager.h"
#include "server/ServerManager.h"
#include "ui/SimpleButton.h"
#include "ui/UIBasePopup.h"
#include "ui/UIBuild.h"
#include "ui/UIControllers.h"
#include "ui/UIManager.h"
#include "ui/UIServices.h"

namespace {

// Text for the log only; a type without a case of its own reads "Other".
const char* RewardTypeName(RewardType type) {
    switch (type) {
        case RewardType::DailyReward:
            return "DailyReward";
        case RewardType::QuestReward:
            return "QuestReward";
        case RewardType::LeagueReward:
            return "LeagueReward";
        default:
            return "Other";
    }
}

// The list may hold null entries, which are passed over. RewardCheck uses the result only to learn
// whether a reward of the type is waiting.
std::shared_ptr<RewardData> FirstReward(const ProfileData& profile, RewardType type) {
    if (!profile.Rewards) return nullptr;
    for (const auto& r : *profile.Rewards)
        if (r && r->Type == type) return r;
    return nullptr;
}

// The value of the reward's first coin position, or none.
std::optional<int> Coins(const RewardData& reward) {
    // "No coin position" and "a position worth 0 coins" stay apart: the first gives an empty
    // result, the second a 0.
    if (reward.Positions)
        for (const auto& p : *reward.Positions)
            if (p && p->Type == RewardPositionType::Coins) return p->Value;
    return std::nullopt;
}

// The screen's popups of other features: opened by type; a type not built yet logs so.
UIBasePopup* Open(UIpopupType type, std::any data, int weight, IUIPopupManager::Callback confirm = {},
                  IUIPopupManager::Callback cancel = {}) {
    // Null means that no popup came up, and callers depend on it: the league change is then not
    // reported as seen, and a tapped object is released again.
    IUIPopupManager* popups = Entry::Popups();
    if (!popups) return nullptr;
    UIBasePopup* popup =
        popups->ShowPopup(type, std::move(data), weight, std::move(confirm), std::move(cancel));
    if (!popup) Entry::Log(LogErrorType::Debug, "The " + ToString(type) + " popup is not built yet");
    return popup;
}

// The coins of every waiting reward of `type` (each one's first coin position): the hand-out takes
// them all, so it shows them all. None when no such reward pays coins.
std::optional<int> WaitingCoins(const ProfileData& profile, RewardType type) {
    // Stays empty until a reward with coins turns up. Rewards of 50 coins, no coins and 30 coins
    // give 80; a single one without coins gives an empty result, not 0.
    std::optional<int> sum;
    if (profile.Rewards)
        for (const auto& r : *profile.Rewards)
            if (r && r->Type == type)
                if (const std::optional<int> coins = Coins(*r)) sum = sum.value_or(0) + *coins;
    return sum;
}

}  // namespace

UIMainScreen::~UIMainScreen() = default;

void UIMainScreen::Setup(engine::ScrollView* map, engine::Text* coins, engine::Text* stars,
                         engine::Text* currentLevel, Buttons buttons, std::vector<Vanity*> vanities) {
    _map = map;
    _coinsText = coins;
    _starsText = stars;
    _currentLevelText = currentLevel;
    _buttons = buttons;
    _vanities = std::move(vanities);
}

void UIMainScreen::SetMapArt(engine::Vec2 ground, engine::Vec2 art) {
    _mapGround = ground;
    // The art is never taken smaller than the ground. FitMap uses the two as the lower and upper
    // bound of std::clamp, which requires them in that order.
    _mapArt = {std::max(art.x, ground.x), std::max(art.y, ground.y)};
}

engine::RoutineHost& UIMainScreen::Host() {
    // The scheduler is dereferenced unchecked when the host is first made, so code that may be the
    // first to call this has to test the scheduler beforehand, as Initialize and CheckRewards do.
    if (!_host) _host = std::make_unique<engine::RoutineHost>(*UIServices::Scheduler());
    return *_host;
}

void UIMainScreen::Initialize(UIMainScreenController* controller) {
    UIBaseWindow<UIMainScreenController>::Initialize(controller);
    _vanityClickable = true;
    // A button the template did not supply is skipped, so the lines below need no checks.
    const auto wire = [](SimpleButton* button, std::function<void()> action) {
        if (button) button->Initialize(std::move(action));
    };
    wire(_buttons.play, [] {
        UIServices::PlaySound("tap_play");
        if (IGameplayManager* game = Entry::Game()) game->StartMatch();
    });
    wire(_buttons.quests, [] { Open(UIpopupType::QUESTS, {}, 1); });
    // The profile popup's data is its first tab (0 the profile, 1 the settings).
    wire(_buttons.profile, [] {
        UIServices::PlaySound("open_set_window");
        Open(UIpopupType::PROFILE_POPUP, std::any(0), 1);
    });
    wire(_buttons.settings, [] {
        UIServices::PlaySound("open_set_window");
        Open(UIpopupType::PROFILE_POPUP, std::any(1), 1);
    });
    wire(_buttons.shop, [] { Open(UIpopupType::SHOP, {}, 1); });
    // The popup's data is the function to call with the chosen object. It is wrapped in this exact
    // std::function type because std::any gives its value back only under the very type it was
    // stored with; a bare lambda would not be found.
    wire(_buttons.vanity, [this] {
        UIServices::PlaySound("tap_click");
        Open(UIpopupType::VANITY_LIST_POPUP,
             std::any(
                 std::function<void(const VanityData&)>([this](const VanityData& v) { OnImproveVanity(v); })),
             1);
    });
    wire(_buttons.league, [] {
        UIServices::PlaySound("open_obj_editor");
        UIManager* ui = Entry::UI();
        if (!ui || !ui->GetWindowAt(UIControllers::LEAGUE_SCREEN_WINDOW))
            Entry::Log(LogErrorType::Warning, "The league screen could not be opened");
    });
    // All objects share one tap handler and pass themselves to it. The animator sits only on the
    // pet, so for the others the lookup gives null.
    for (Vanity* vanity : _vanities) {
        vanity->Initialize([this](Vanity* v) { OnVanityClick(v); });
        if (auto* pet = vanity->GetNode().GetComponent<PetAnimator>()) pet->Start();
    }
    Refresh();
    FitMap();
    // The routine waits a frame before its first fit, which is why FitMap is also called directly
    // above: the first picture is already the right size.
    if (UIServices::Scheduler()) _mapFit = Host().StartOwned(FollowViewSize(), "MapFit");

    // An unfinished tutorial chain resumes where the player left it; while a tutorial runs, it
    // leads the player and nothing else opens here. One that is already running (the first match's
    // comes back here for its last stage) is not asked for again: the manager would queue it twice.
    ITutorialManager* tutorial = Entry::Tutorial();
    if (tutorial) {
        // Subscribed before the chain is resumed below, so that an end which comes at once is
        // heard too.
        _tutorialEnded =
            tutorial->OnTutorialEnded().Subscribe([this](TutorialType t) { OnTutorialEnded(t); });
        if (!tutorial->IsTutorialFullComplete() && !tutorial->IsTutorialActive())
            tutorial->LoadCurrentUncompletedTutorial();
    }
    // Asked after the resume above, which may itself have started a tutorial.
    const bool tutorialActive = tutorial && tutorial->IsTutorialActive();
    // Has to come before StartMatch below: with a game active the report returns early. The match
    // is reported in any case, but the player is told only if neither a tutorial nor an instant
    // match is about to take over the screen.
    ReportMatchLeftUnfinished(!tutorialActive && !controller->InstantNewGame);
    // The request is used up before the match starts, so coming back to this screen does not start
    // another one. While a tutorial is active the flag stays set for a later visit.
    if (controller->InstantNewGame && !tutorialActive) {
        controller->InstantNewGame = false;
        if (IGameplayManager* game = Entry::Game()) game->StartMatch();
        return;
    }
    if (tutorialActive) return;
    ShowChangeLeaguePopup();
    CheckRewards();
}

using UILookBuild::FindSprite;

void UIMainScreen::Refresh() {
    ::Content* content = Entry::Content();
    // Without a profile the texts keep what they showed before.
    if (!content || !content->Profile) return;
    const ProfileData& profile = *content->Profile;
    if (_starsText) _starsText->SetText(std::to_string(profile.Stars));
    if (_coinsText) _coinsText->SetText(std::to_string(profile.Coins));
    if (_currentLevelText) _currentLevelText->SetText(std::to_string(profile.CurrentLevelID));
    // The league button is there only for a player who has a current league.
    if (_buttons.league)
        _buttons.league->GetNode().SetActive(profile.League && profile.League->Current != nullptr);
    // The profile button shows the player's avatar.
    if (_buttons.profile && !profile.Icon.empty())
        if (engine::Node* icon = _buttons.profile->GetNode().Find("Icon"))
            if (auto* image = icon->GetComponent<engine::Image>())
                if (engine::SpritePtr sprite = FindSprite(*icon, profile.Icon)) {
                    // The tint goes back to white together with the sprite, because the icon may
                    // still carry the colour it was built with, which would stain or hide the
                    // avatar. An avatar that cannot be found leaves the old picture alone.
                    image->SetSprite(sprite);
                    image->SetColor(engine::Color::White());
                }
}

void UIMainScreen::ShowChangeLeaguePopup() {
    ::Content* content = Entry::Content();
    if (!content || !content->Profile || !content->Profile->League) return;
    const auto& previous = content->Profile->League->Previous;
    if (!previous || previous->Seen) return;
    // Until the whole tutorial is complete the change stays unseen on the server, so it is offered
    // on a later visit.
    if (ITutorialManager* tutorial = Entry::Tutorial(); tutorial && !tutorial->IsTutorialFullComplete())
        return;
    // LeagueChangePanelType: ChangeSuccess 1, ChangeFail 2.
    // The server hears "seen" only for a popup the player has in front of them: one that could
    // not be opened is offered again next time.
    if (!Open(UIpopupType::CHANGE_LEAGUE, std::any(previous->LeagueChanged ? 1 : 2), 1)) return;
    if (ServerManager* server = Entry::Server()) server->ShowChangeLeaguePopup({});
}

void UIMainScreen::ReportMatchLeftUnfinished(bool tell) {
    IGameplayManager* game = Entry::Game();
    ServerManager* server = Entry::Server();
    // A stored match id with no active game is the mark of a match that was begun and not
    // completed. With an active game the id simply belongs to the match being played.
    if (!server || (game && game->IsActive()) || ServerManager::CurrentMatchId().empty()) return;
    Entry::Log(LogErrorType::Warning, "The last match was left unfinished: reported as lost");
    // The completion forgets the stored id, so this happens once.
    server->CompleteMatch(false, 0, 0, 0, 0, 0, 0, 0, false, {});
    if (tell)
        Open(UIpopupType::INFORM,
             InformPopupData{InformPanel::Warning, "warning_label", "match_left_unfinished_description"}, 1);
}

void UIMainScreen::StopCheckForRewards() {
    // The check hangs on its owned handle, so emptying the handle is all it takes. Hand-outs it
    // has already started were given to the host without a handle here and are not touched.
    _rewardCheck = {};
}

void UIMainScreen::CheckRewards() {
    // A check still waiting is dropped first; two at once could open the same popups twice.
    StopCheckForRewards();
    if (!UIServices::Scheduler()) return;
    _rewardCheck = Host().StartOwned(RewardCheck(), "RewardCheck");
}

void UIMainScreen::TakeRewards(RewardType type) {
    Entry::LogFormat(LogErrorType::Debug, "Auto take reward with type {0}", {RewardTypeName(type)});
    ::Content* content = Entry::Content();
    if (!content || !content->Profile || !content->Profile->Rewards) return;
    // Copied first: the server's answer replaces the list.
    std::vector<std::shared_ptr<RewardData>> rewards;
    for (const auto& reward : *content->Profile->Rewards)
        if (reward && reward->Type == type) rewards.push_back(reward);
    // One request for each reward. The goals are raised here from the copied rewards, without
    // waiting for the server's answer: coin positions of 20 and 30 add 50 to CollectCoins in two
    // steps.
    for (const auto& reward : rewards) {
        if (reward->Positions)
            for (const auto& p : *reward->Positions)
                if (p && p->Type == RewardPositionType::Coins)
                    if (IQuestManager* quests = Entry::Quests())
                        quests->IncrementGoal(QuestGoalType::CollectCoins, p->Value);
        if (ServerManager* server = Entry::Server()) server->TakeReward(reward->Id, {});
    }
}

void UIMainScreen::HandOut(UIBasePopup* popup, int coins, RewardType type) {
    // A cast of null gives null, so a popup that did not open and a popup of the wrong kind both
    // end here; only the second is worth a message.
    auto* view = dynamic_cast<ITakeRewardView*>(popup);
    if (!view) {
        if (popup) Entry::Log(LogErrorType::Warning, "The reward popup cannot hand out its reward");
        return;
    }
    // The routine gets a node reference, not a bare pointer, since the popup can be closed while
    // it waits for its turn.
    Host().Start(HandOutWhenShown(popup->GetNode().Ref(), view, coins, type), {}, "RewardHandOut");
}

engine::Routine UIMainScreen::HandOutWhenShown(engine::NodeRef popup, ITakeRewardView* view, int coins,
                                               RewardType type) {
    // A popup waiting behind a heavier one hands out once it is in front, where the player sees it;
    // one closed before that hands out nothing, and its reward waits for a later check.
    const auto gone = [&popup] { return !popup || popup->PendingDestroy(); };
    while (!gone() && !popup->ActiveInHierarchy()) co_await engine::Wait::NextFrame();
    // The loop ends either because the popup is in front or because it is gone, so this has to be
    // asked again. `view` is part of the popup and may be touched only after this line.
    if (gone()) co_return;
    // TakeRewards is static and the callback holds just the type, so it does not depend on this
    // screen still being there when the animation calls it.
    view->TakeRewardAnimation(coins, [type] { TakeRewards(type); });
}

engine::Routine UIMainScreen::RewardCheck() {
    // While a tutorial that comes before the league is unfinished, the rewards stay waiting on the
    // profile.
    if (ITutorialManager* tutorial = Entry::Tutorial();
        tutorial && tutorial->HaveUncompletedTutorialBeforeLeague())
        co_return;
    ::Content* content = Entry::Content();
    if (!content || !content->Profile || !content->Profile->Rewards || content->Profile->Rewards->empty())
        co_return;
    const ProfileData& profile = *content->Profile;
    // All three answers are taken before the first wait. The waits below give server answers time
    // to change the profile, so `profile` is not read after them.
    const bool quest = FirstReward(profile, RewardType::QuestReward) != nullptr;
    const bool daily = FirstReward(profile, RewardType::DailyReward) != nullptr;
    const bool league = FirstReward(profile, RewardType::LeagueReward) != nullptr;
    // Each popup opened lowers the weight by one. With both kinds waiting, the quests open at
    // QUEST_REWARD_WEIGHT and the shop one below, behind them; with only a daily reward the shop
    // gets the full weight.
    int weight = QUEST_REWARD_WEIGHT;
    if (quest) {
        const std::optional<int> coins = WaitingCoins(profile, RewardType::QuestReward);
        if (coins && *coins > 0) {
            HandOut(Open(UIpopupType::QUESTS, {}, weight--), *coins, RewardType::QuestReward);
            co_await engine::Wait::NextFrame();
        }
    }
    if (daily) {
        // The shop manager is looked up anew every frame until it is ready. If there is none, the
        // wait ends at once and the reward is still shown.
        for (IShopManager* shop = Entry::Shop(); shop && !shop->IsInited(); shop = Entry::Shop())
            co_await engine::Wait::NextFrame();
        // Read through `content` again, because frames may have passed since `profile` was bound.
        const std::optional<int> coins = WaitingCoins(*content->Profile, RewardType::DailyReward);
        // Both branches yield a value, so this is a copy of the calendar whose life the reference
        // extends. Without a balance it is empty, lastDay becomes 0 and the popup stays closed.
        const auto& bonus =
            content->Balance ? content->Balance->DailyBonus : decltype(content->Balance->DailyBonus){};
        const int lastDay = bonus.empty() ? 0 : bonus.rbegin()->first;
        const int last = content->Profile->LastDailyBonus;
        // The last bonus day must lie within the calendar: with days 1 to 7, a last day of 3 opens
        // the shop, while 0 or 8 does not.
        if (coins && last > 0 && lastDay >= last) {
            HandOut(Open(UIpopupType::SHOP, {}, weight--), *coins, RewardType::DailyReward);
            co_await engine::Wait::NextFrame();
        }
    }
    if (league) {
        // No popup hands these out, so they are taken straight away.
        TakeRewards(RewardType::LeagueReward);
        co_await engine::Wait::NextFrame();
    }
}

Vanity* UIMainScreen::FindVanity(int vanityId) const {
    // The id in the data and the number behind VanityType are the same value, so no table is
    // needed between them.
    for (Vanity* v : _vanities)
        if (static_cast<int>(v->vanityType) == vanityId) return v;
    return nullptr;
}

std::vector<Vanity*> UIMainScreen::ShadowsOf(const Vanity& vanity) const {
    std::vector<Vanity*> shadows;
    // Keeps the order of _vanities, not that of the object's own list. Listed types that are not
    // on the map simply drop out.
    for (Vanity* v : _vanities)
        if (std::find(vanity.VanitiesForShadowShow.begin(), vanity.VanitiesForShadowShow.end(),
                      v->vanityType) != vanity.VanitiesForShadowShow.end())
            shadows.push_back(v);
    return shadows;
}

engine::Vec2 UIMainScreen::MapPosition() const {
    engine::Node* content = _map ? _map->Content() : nullptr;
    // Without a map the position reads as (0, 0), and SetMapPosition does nothing, so a scroll
    // still reaches its end and runs its follow-up.
    return content ? content->AnchoredPosition() : engine::Vec2{};
}

void UIMainScreen::SetMapPosition(engine::Vec2 position) {
    if (engine::Node* content = _map ? _map->Content() : nullptr) content->SetAnchoredPosition(position);
}

void UIMainScreen::FitMap() {
    engine::Node* content = _map ? _map->Content() : nullptr;
    // A ground without a size means SetMapArt has not been given one, and there is nothing to fit
    // to.
    if (!content || _mapGround.x <= 0 || _mapGround.y <= 0) return;
    const engine::Rect view = _map->Viewport()->LocalRect();
    // The content follows the view between ground and art. With a ground 2700 wide and art 3600
    // wide, a view of 2000 gives 2700, one of 3000 gives 3000 and one of 4000 gives 3600, with the
    // plain lawn showing at the sides.
    const engine::Vec2 size{std::clamp(view.w, _mapGround.x, _mapArt.x),
                            std::clamp(view.h, _mapGround.y, _mapArt.y)};
    if (auto* lawn = _map->GetNode().GetComponent<engine::Image>())
        lawn->SetEnabled(view.w > size.x + 0.5f || view.h > size.y + 0.5f);
    // The surround is drawn only where it shows: when the view is bigger than the ground.
    if (engine::Node* around = content->Find("Surround"))
        if (auto* image = around->GetComponent<engine::Image>())
            image->SetEnabled(size.x > _mapGround.x + 0.5f || size.y > _mapGround.y + 0.5f);
    const engine::Vec2 now = content->SizeDelta();
    // This runs every frame, so a size that has changed by less than half a unit on both axes ends
    // the work here.
    if (std::abs(now.x - size.x) < 0.5f && std::abs(now.y - size.y) < 0.5f) return;
    content->SetSizeDelta(size);
    // Only after the new size is set: ClampToMap works out the allowed travel from the content's
    // current size.
    SetMapPosition(ClampToMap(MapPosition()));
}

engine::Vec2 UIMainScreen::ClampToMap(engine::Vec2 position) const {
    engine::Node* content = _map ? _map->Content() : nullptr;
    if (!content) return position;
    const engine::Rect view = _map->Viewport()->LocalRect();
    const engine::Vec2 size = content->SizeDelta();
    // The content is centred, so it may move by half of what sticks out. Content 2700 wide in a
    // view of 1500 can go 600 either way; where the view is the larger one the travel is 0 and the
    // map stays in the middle.
    const float x = std::max(0.0f, (size.x - view.w) / 2), y = std::max(0.0f, (size.y - view.h) / 2);
    return {std::clamp(position.x, -x, x), std::clamp(position.y, -y, y)};
}

engine::Routine UIMainScreen::FollowViewSize() {
    // Has no end of its own: it runs until its handle or its host lets go of it.
    for (;;) {
        co_await engine::Wait::NextFrame();
        FitMap();
    }
}

void UIMainScreen::ScrollMapTo(engine::Vec2 wanted, std::function<void()> then) {
    const engine::Vec2 start = MapPosition();
    // An object near the border can ask for a position that would pull the map's edge into view,
    // so the goal is clamped before the way to it is worked out.
    const engine::Vec2 target = ClampToMap(wanted);
    // An earlier scroll is dropped, or two tweens would set the position in turn.
    _tweens.KillAll();
    // The tween runs a share from 0 to 1 and the position is worked out from it: from x = 0 to x =
    // 400, a share of 0.5 puts the map at 200.
    UIServices::Tweens()
        .To<float>([] { return 0.f; },
                   [this, start, target](float f) { SetMapPosition(start + (target - start) * f); }, 1.f,
                   MAP_SCROLL_TIME)
        .OnComplete([this, target, then = std::move(then)] {
            // Sets the exact goal, whatever rounding the last step left, before the follow-up
            // runs.
            SetMapPosition(target);
            if (then) then();
        })
        .SetOwner(_tweens);
}

void UIMainScreen::OnVanityClick(Vanity* vanity) {
    if (!_vanityClickable || !vanity) return;
    UIServices::PlaySound("open_window");
    std::vector<Vanity*> shadows = ShadowsOf(*vanity);
    // Closed before the scroll begins. Every way out has to open it again: the popup's cancel, a
    // popup that did not open, or the end of the upgrade animation.
    _vanityClickable = false;
    ScrollMapTo(vanity->MapOffset, [this, vanity, shadows] {
        vanity->Highlight(true, HIGHLIGHT_ORDER, false);
        for (Vanity* s : shadows) s->Highlight(true, SHADOW_ORDER, true);
        // Confirm leaves the highlights to Upgrade, while cancel puts everything back itself. The
        // list of shadows is copied into both callbacks, as this function has returned by then.
        UIBasePopup* popup = Open(
            UIpopupType::VANITY_POPUP, std::any(vanity), 1,
            [this, vanity, shadows](UIBasePopup*) { Upgrade(vanity, shadows); },
            [this, vanity, shadows](UIBasePopup*) {
                vanity->Highlight(false, 0, false);
                for (Vanity* s : shadows) s->Highlight(false, 0, false);
                _vanityClickable = true;
            });
        // With no popup neither callback will ever come, so the highlights and the lock are undone
        // here.
        if (!popup) {
            vanity->Highlight(false, 0, false);
            for (Vanity* s : shadows) s->Highlight(false, 0, false);
            _vanityClickable = true;
        }
    });
}

void UIMainScreen::Upgrade(Vanity* vanity, std::vector<Vanity*> shadows) {
    vanity->Highlight(false, 0, false);
    // Copied out so that the request below needs only the type and not the object.
    const VanityType type = vanity->vanityType;
    // The chosen object drops its highlight at once, but its shadows keep theirs until the second
    // callback, which also asks the server for the upgrade. The first callback makes the map
    // tappable again.
    vanity->PlayUpgradeAnimation([this] { _vanityClickable = true; },
                                 [shadows, type] {
                                     for (Vanity* s : shadows) s->Highlight(false, 0, false);
                                     if (ServerManager* server = Entry::Server())
                                         server->UpgradeVanity(type, {});
                                 });
}

void UIMainScreen::OnImproveVanity(const VanityData& vanityData) {
    // The call comes from the list popup, which would otherwise stay in front of the map. This
    // happens even if the object is then not found.
    if (IUIPopupManager* popups = Entry::Popups()) popups->HideAll();
    Vanity* vanity = FindVanity(vanityData.Id);
    if (!vanity) return;
    std::vector<Vanity*> shadows = ShadowsOf(*vanity);
    // The same way as a tap, but the choice was already made in the list, so Upgrade follows the
    // scroll directly and its animation is what opens the lock again.
    _vanityClickable = false;
    ScrollMapTo(vanity->MapOffset, [this, vanity, shadows] {
        vanity->Highlight(true, HIGHLIGHT_ORDER, false);
        for (Vanity* s : shadows) s->Highlight(true, SHADOW_ORDER, true);
        Upgrade(vanity, shadows);
    });
}

void UIMainScreen::OnTutorialEnded(TutorialType tutorial) {
    // Only the end of the estate's own tutorial brings the map back to its centre, with nothing to
    // follow.
    if (tutorial != TutorialType::Vanity || !_map) return;
    ScrollMapTo({0, 0}, {});
}

// --- the template --------------------------------------------------------------------------------

#include <nlohmann/json.hpp>

#include "core/IAssetBundleManager.h"
#include "engine/bundle/AssetBundle.h"

namespace {

using namespace UIBuild;

// The height of the ground in map units, whatever the size of its picture in pixels; BuildMap
// derives its scale from it.
constexpr float MAP_HEIGHT = 2048;

// The estate map data of the main bundle (empty without it).
nlohmann::json EstateMap() {
    IAssetBundleManager* bundles = Entry::Bundles();
    if (!bundles) return {};
    auto asset = bundles->GetAsset("main", "estate_map.json", engine::AssetKind::Text);
    if (!asset) return {};
    // With exceptions turned off, broken text gives a discarded value, which the next line tests.
    // The empty result holds no "places", so BuildVanities makes no objects and the screen still
    // opens.
    nlohmann::json doc = nlohmann::json::parse(asset->Text(), nullptr, false);
    if (doc.is_discarded() || !doc.contains("places")) {
        Entry::Log(LogErrorType::NotCriticalError, "The estate map is damaged; the estate stays empty");
        return {};
    }
    return doc;
}

Vec2 ReadVec(const nlohmann::json& j, const char* key, const char* x = "x", const char* y = "y") {
    // A missing or misshapen entry counts as (0, 0), and a single missing axis as 0. The names of
    // the axes can be changed because sizes are stored as "w" and "h".
    if (!j.contains(key) || !j[key].is_object()) return {};
    return {j[key].value(x, 0.f), j[key].value(y, 0.f)};
}

// The builders' kit of an object: a scaffold, a hard hat, a hammer and a cone standing on the
// object's base line, sized to the object; hidden until an upgrade.
VanityRig& BuildRepairKit(Node& vanity) {
    constexpr float KIT = 300;  // the kit's own units, as its animation is authored
    const Vec2 object = vanity.SizeDelta();
    Node& kit = Child(vanity, "RepairKit", {KIT, KIT}, {0, 0}, {0.5f, 0}, {0.5f, 0});
    // An object of 200 by 500 gives max(200, 400) / 300 = 1.33. One of 100 by 100 would give 0.33
    // and is raised to 0.45; one 600 wide would give 2 and is held at 1.6.
    kit.SetLocalScale(std::clamp(std::max(object.x, object.y * 0.8f) / KIT, 0.45f, 1.6f));
    const auto part = [&kit](const char* name, const char* sprite, Vec2 size, Vec2 pivot) {
        Node& n = Child(kit, name, size, {0, 0}, {0.5f, 0}, pivot);
        AddImage(n, Sprite(sprite, HIDDEN, false, true), false);
    };
    part("Scaffold", "repair_scaffold", {120, 168}, {0.5f, 0});
    part("Cone", "repair_cone", {52, 64}, {0.5f, 0});
    part("Helmet", "repair_helmet", {68, 50}, {0.5f, 0});
    part("Hammer", "repair_hammer", {72, 84}, {0.5f, 0.05f});
    auto& rig = kit.AddComponent<VanityRig>();
    rig.SetAssetId("repair_kit_animation");
    kit.SetActive(false);
    return rig;
}

// Sparkles rising off the edge of the object while it is being upgraded.
engine::EmitterSettings UpgradeParticles() {
    engine::EmitterSettings fx;
    fx.lifetime = {0.7f, 1.2f};
    fx.speed = {30, 80};
    fx.size = {30, 50};
    fx.sizeEnd = 0.2f;
    fx.rotation = {0, 90};
    fx.angularVelocity = {-90, 90};
    fx.startColor = {1, 0.95f, 0.7f, 1};
    // Alpha climbs from 0 to full in the first 15% of a sparkle's life and falls to 0 at its end,
    // so none pops in or out: one that lives for 1 second is at its brightest after 0.15.
    fx.colorOverLife = {{0, {1, 1, 1, 0}}, {0.15f, {1, 1, 1, 1}}, {1, {1, 0.85f, 0.4f, 0}}};
    // Upwards is positive, so this pull speeds the sparkles up as they rise.
    fx.gravity = {0, 60};
    fx.maxParticles = 300;
    return fx;
}

std::vector<Vanity*> BuildVanities(Node& content, const nlohmann::json& map) {
    std::vector<Vanity*> vanities;
    if (!map.contains("places") || !map["places"].is_array()) return vanities;
    // Sorted as a copy, since the map data is const here. The sort is stable: places with the same
    // draw order, or with none and so 0, keep their order from the data.
    std::vector<nlohmann::json> places(map["places"].begin(), map["places"].end());
    // Drawn in their draw order: farther objects first.
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) {
        return a.value("draw_order", 0) < b.value("draw_order", 0);
    });
    for (const auto& p : places) {
        // A place without a positive type is not an object and is left out.
        const int type = p.value("vanity", 0);
        if (type <= 0) continue;
        const std::string name = "Vanity_" + p.value("name", std::to_string(type));
        // The pivot is the middle of the lower edge, so "position" names the point where the
        // object stands and a taller picture grows upwards from it.
        Node& node = Child(content, name.c_str(), ReadVec(p, "size", "w", "h"), ReadVec(p, "position"),
                           {0.5f, 0.5f}, {0.5f, 0});
        auto& picture = node.AddComponent<engine::Image>();
        picture.SetPreserveAspect(true);
        picture.SetColor(HIDDEN);
        Node& lock = Child(node, "Lock", {110, 110}, {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f});
        AddImage(lock, Sprite("icon_lock", LOCK, false, true), false);
        lock.SetActive(false);
        auto& vanity = node.AddComponent<Vanity>();
        // The numbers in the map data are the enums' own values, cast without a check; renumbering
        // an enum would silently turn objects into others.
        vanity.vanityType = static_cast<VanityType>(type);
        vanity.direction = static_cast<VanityDirection>(p.value("direction", 4));
        vanity.size = static_cast<VanitySize>(p.value("vanity_size", 0));
        vanity.MapOffset = ReadVec(p, "map_offset");
        vanity.PopupOffset = ReadVec(p, "popup_offset");
        vanity.baseDrawOrder = p.value("draw_order", 0);
        if (p.contains("shadow_with") && p["shadow_with"].is_array())
            for (const auto& s : p["shadow_with"])
                vanity.VanitiesForShadowShow.push_back(static_cast<VanityType>(s.get<int>()));
        // The image the vanity will work with: the node's own, or for the pet the one on its
        // separate body. It has to be settled before Setup below.
        engine::Image* shown = &picture;
        if (vanity.vanityType == VanityType::Pet) {
            // The pet's look is animated: its picture stands on a body of its own, which hops.
            picture.SetEnabled(false);
            picture.SetRaycastTarget(false);
            Node& body = Child(node, "Body", node.SizeDelta(), {0, 0}, {0.5f, 0}, {0.5f, 0});
            body.SetAsFirstSibling();  // under the lock badge
            shown = &body.AddComponent<engine::Image>();
            shown->SetPreserveAspect(true);
            shown->SetColor(HIDDEN);
            auto& rig = node.AddComponent<VanityRig>();
            rig.SetAssetId("pet_animation");
            node.AddComponent<PetAnimator>().Setup(&rig);
        }
        vanity.Setup(shown, &lock);
        vanity.EnableAnimations(false);
        vanity.upgradeParticles = UpgradeParticles();
        vanity.emitValue = p.value("emit_value", 40);
        // Added after the picture and the lock, so the builders' things are drawn in front of
        // both.
        vanity.repairKit = &BuildRepairKit(node);
        // The list only points at the components; they belong to their nodes in the tree.
        vanities.push_back(&vanity);
    }
    return vanities;
}

struct MapArt {
    Vec2 ground, art;  // map units
};

engine::ScrollView& BuildMap(Node& root, std::vector<Vanity*>& vanities, MapArt& sizes) {
    Node& map = Stretched(root, "Map");
    // Cuts off what reaches past the map's own area, since the content is usually larger than the
    // view.
    map.AddComponent<engine::RectMask>();
    // Behind the art, for windows wider or taller than even its surround (shown only then).
    auto& lawn = map.AddComponent<engine::Image>();
    lawn.SetColor({0.44f, 0.67f, 0.27f, 1});
    lawn.SetEnabled(false);
    // "map_art" is the ground with its surround around it: the surround shows where the view is
    // bigger than the ground (a wide or tall window), behind the ground itself.
    const nlohmann::json data = EstateMap();
    engine::SpritePtr ground = FindSprite(map, "map_ground");
    engine::SpritePtr surround =
        map.GetScene() && map.GetScene()->Sprites() ? map.GetScene()->Sprites()->TryFind("map_art") : nullptr;
    // Without a ground picture a 4 to 3 area stands in, so the objects still have a map to be
    // placed on.
    const Vec2 pixels = ground ? Vec2{static_cast<float>(ground->rect.w), static_cast<float>(ground->rect.h)}
                               : Vec2{MAP_HEIGHT * 4 / 3, MAP_HEIGHT};
    // Map units per pixel. A ground picture 4096 pixels high gives 0.5, so a width of 5460 pixels
    // becomes 2730 units.
    const float k = MAP_HEIGHT / pixels.y;
    // The surround uses the ground's scale and not one from its own height, or the two pictures
    // would not line up. Without a surround the art equals the ground, and FitMap then has no room
    // to grow the content.
    const Vec2 art =
        surround ? Vec2{static_cast<float>(surround->rect.w), static_cast<float>(surround->rect.h)} * k
                 : pixels * k;
    sizes = {pixels * k, art};
    Node& content = Child(map, "Content", sizes.ground, {}, {0.5f, 0.5f}, {0.5f, 0.5f});
    if (surround) {
        Node& around = Child(content, "Surround", sizes.art, {}, {0.5f, 0.5f}, {0.5f, 0.5f});
        auto& image = around.AddComponent<engine::Image>();
        image.SetSprite(surround);
        // Starts switched off; FitMap turns it on once the view outgrows the ground.
        image.SetEnabled(false);
    }
    Node& groundNode = Child(content, "Ground", sizes.ground, {}, {0.5f, 0.5f}, {0.5f, 0.5f});
    AddImage(groundNode, Sprite("map_ground", {0.55f, 0.76f, 0.29f, 1}), true);
    // Added after the ground, so the objects are drawn on top of it.
    vanities = BuildVanities(content, data);
    auto& scroll = map.AddComponent<engine::ScrollView>();
    scroll.SetContent(&content);
    return scroll;
}

engine::Text& BuildCounter(Node& root, const char* name, const char* icon, engine::Color fallback, float x) {
    const Vec2 size{330, 112}, iconSize{116, 116};
    Node& plate = Child(root, name, size, {x, -44}, {0, 1}, {0, 1});
    AddImage(plate, {"panel_dark", {1, 1, 1, 0.88f}, {0.36f, 0.25f, 0.22f, 0.88f}, true}, false);
    Node& iconNode = Child(plate, "Icon", iconSize, {-iconSize.x * 0.2f, 0}, {0, 0.5f}, {0, 0.5f});
    AddImage(iconNode, Sprite(icon, fallback, false, true), false);
    // The icon hangs 116 * 0.2 = 23.2 over the plate's left edge, so its right edge lies at 92.8,
    // which is where the number begins. The text is left with 330 - 92.8 - 16 = 221.2 units.
    const float textLeft = iconSize.x * 0.8f;
    Node& value =
        Child(plate, "Value", {size.x - textLeft - 16, size.y}, {textLeft, 0}, {0, 0.5f}, {0, 0.5f});
    return AddText(value, 60, engine::Color::White(), true, "0");
}

// A round button with an icon or a short caption, and its caption under it.
SimpleButton& RoundButton(Node& root, const char* name, const char* sprite, Vec2 position, Vec2 anchor,
                          const char* icon, const char* captionKey) {
    // The anchor also serves as the pivot, so a position is the distance from a corner of the
    // screen to the same corner of the button: {-60, 620} at {1, 0} is 60 in from the right and
    // 620 up from the bottom.
    Node& node = Child(root, name, {150, 150}, position, anchor, anchor);
    AddImage(node, Sprite(sprite, BLUE), true);
    if (icon) {
        Node& i = Child(node, "Icon", {96, 96}, {}, {0.5f, 0.5f}, {0.5f, 0.5f});
        // Null makes no icon node at all. An empty name still makes one, but with a hidden
        // fallback: a place for a picture that is set later, as Refresh does with the avatar.
        const engine::Color fallback = *icon ? engine::Color::White() : HIDDEN;
        AddImage(i, Sprite(icon, fallback, false, true), false);
    }
    if (captionKey) {
        Node& c = Child(node, "Caption", {230, 80}, {0, -4}, {0.5f, 0}, {0.5f, 1});
        UIServices::Localized(
            AddWrappedText(c, 32, engine::Color::White(), true, {}, engine::TextAnchor::UpperCenter),
            captionKey);
    }
    return node.AddComponent<SimpleButton>();
}

void BuildMainScreen(Node& root) {
    root.Stretch();
    std::vector<Vanity*> vanities;
    MapArt art;
    // Built first, so that the counters and buttons added after it are drawn over the map.
    engine::ScrollView& map = BuildMap(root, vanities, art);

    // The plates are 330 wide: the first ends at 59 + 330 = 389, which leaves room for the second
    // one's icon to hang out to the left of 440.
    engine::Text& coins = BuildCounter(root, "Coins", "icon_soft", GOLD, 59);
    engine::Text& stars = BuildCounter(root, "Stars", "icon_hard", STAR, 440);

    Node& level = Child(root, "Level", {250, 160}, {-36, -44}, {1, 1}, {1, 1});
    AddImage(level, Sprite("panel_blue", SKY, true), false);
    // The caption above, the number below: one under the other, apart.
    Node& caption = Child(level, "Caption", {226, 48}, {0, -10}, {0.5f, 1}, {0.5f, 1});
    engine::Text& levelCaption = AddText(caption, 38, NAVY, true);
    levelCaption.SetCase(engine::TextCase::Upper);
    UIServices::Localized(levelCaption, "level_label");
    Node& levelValue = Child(level, "Value", {226, 90}, {0, 8}, {0.5f, 0}, {0.5f, 0});
    engine::Text& currentLevel = AddText(levelValue, 72, NAVY, true, "0");

    UIMainScreen::Buttons b;
    b.profile =
        &RoundButton(root, "ProfileButton", "button_round_blue", {36, -190}, {0, 1}, "", "profile_label");
    b.settings = &RoundButton(root, "SettingsButton", "button_round_grey", {-36, -240}, {1, 1},
                              "icon_settings", nullptr);
    b.quests = &RoundButton(root, "QuestsButton", "button_round_orange", {-60, 620}, {1, 0}, "icon_quests",
                            "quests_label");
    b.shop = &RoundButton(root, "ShopButton", "button_round_yellow", {-60, 400}, {1, 0}, "icon_soft",
                          "shop_label");
    b.vanity = &RoundButton(root, "VanityButton", "button_round_green", {60, 400}, {0, 0}, "icon_estate",
                            "estate_label");
    b.league = &RoundButton(root, "LeagueButton", "button_round_purple", {60, 620}, {0, 0}, "icon_medal",
                            "league_title");

    Node& play = Child(root, "PlayButton", {640, 210}, {0, 150}, {0.5f, 0}, {0.5f, 0});
    AddImage(play, Sprite("button_green", GREEN, true), true);
    Node& label = Stretched(play, "Label");
    UIServices::Localized(AddText(label, 84, engine::Color::White(), true), "play_label");
    b.play = &play.AddComponent<SimpleButton>();

    // The screen is added once all its pieces exist, because Setup takes their pointers as they
    // are. The map sizes follow before the window's Initialize, which fits the map with them.
    auto& screen = root.AddComponent<UIMainScreen>();
    screen.Setup(&map, &coins, &stars, &currentLevel, b, std::move(vanities));
    screen.SetMapArt(art.ground, art.art);
}

}  // namespace

void UIMainScreen::RegisterTemplate(engine::TemplateRegistry& registry) {
    // The paths repeat the node names used by the builders above, so a renamed node has to be
    // renamed here as well. Refresh also looks up "Icon" under the profile button and FitMap
    // "Surround" under the content; these two are optional and not listed.
    registry.Register(UIMainScreenController::WINDOW_PATH, BuildMainScreen)
        .Requires<UIMainScreen>("", "UIMainScreen")
        .Requires<engine::ScrollView>("Map", "ScrollView")
        .Requires<engine::Image>("Map/Content/Ground", "Image")
        .Requires<engine::Text>("Coins/Value", "Text")
        .Requires<engine::Text>("Stars/Value", "Text")
        .Requires<engine::Text>("Level/Value", "Text")
        .Requires<SimpleButton>("PlayButton", "SimpleButton")
        .Requires<SimpleButton>("QuestsButton", "SimpleButton")
        .Requires<SimpleButton>("ShopButton", "SimpleButton")
        .Requires<SimpleButton>("VanityButton", "SimpleButton")
        .Requires<SimpleButton>("LeagueButton", "SimpleButton")
        .Requires<SimpleButton>("ProfileButton", "SimpleButton")
        .Requires<SimpleButton>("SettingsButton", "SimpleButton");
}
