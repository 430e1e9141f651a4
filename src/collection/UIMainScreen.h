#pragma once
// The main screen's window: the estate map (a scroll view over the map's ground art, with a vanity
// object on every place of the estate map data), the player's coins, stars and current level over
// it, and the buttons: Play, profile, settings, quests, shop, the vanity list and the league.
//
// Initialize (once per window object): keeps the controller, wires the buttons and every vanity
// object, refreshes, resumes an unfinished tutorial, then either starts the match the controller
// asked for, or stops when a tutorial runs, or shows the league-change notice and starts the reward
// check. Refresh (on every show and every interface refresh) writes the counters and shows the
// league button exactly while the profile has a current league.
//
// The reward check opens the quests popup at weight 10 for a quest reward with coins, then (once the
// shop is ready) the shop at weight 9 for a daily reward, and takes a league reward at once without
// a popup. Each popup hands its reward out with its own animation (ITakeRewardView) as soon as it
// is in front (the shop's waits behind the quests popup until that one closes); a reward is taken
// when its hand-out ends. Taking reports each reward's coins to the quest goal CollectCoins and
// sends TakeReward.
//
// The map's art is the ground (the scrollable map) with a surround on every side: a window wider or
// taller than the phone's grows the map over the surround as far as it reaches (checked every frame,
// so a resized window follows), and a plain lawn lies behind anything further out. Pans to an object
// stop where the view would leave the map.
//
// A vanity tap (OnVanityClick) pans the map to the object in 0.3 s, lifts it (order 205) and its
// neighbours (206, darkened), and opens the vanity popup; confirming plays the upgrade and, at its
// middle, sends UpgradeVanity. Further vanity taps wait for the end of the sequence.
//
// The template is registered under UIMainScreenController::WINDOW_PATH.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/TutorialType.h"
#include "engine/event/Event.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "ui/UIBaseWindow.h"
#include "ui/UILook.h"

namespace engine {
class Node;
class ScrollView;
class TemplateRegistry;
class Text;
}  // namespace engine

class SimpleButton;
class UIMainScreenController;
class Vanity;
class VanityData;
class UIBasePopup;
class ITakeRewardView;
enum class RewardType : std::int32_t;

class UIMainScreen : public UIBaseWindow<UIMainScreenController> {
  public:
    static constexpr int HIGHLIGHT_ORDER = 205;
    static constexpr int SHADOW_ORDER = 206;
    static constexpr double MAP_SCROLL_TIME = 0.3;
    static constexpr int QUEST_REWARD_WEIGHT = 10;

    struct Buttons {
        SimpleButton *play = nullptr, *profile = nullptr, *settings = nullptr, *quests = nullptr,
                     *shop = nullptr, *vanity = nullptr, *league = nullptr;
    };

    void Setup(engine::ScrollView* map, engine::Text* coins, engine::Text* stars, engine::Text* currentLevel,
               Buttons buttons, std::vector<Vanity*> vanities);
    // The ground's and the whole art's sizes in the map's units (the art at least the ground).
    void SetMapArt(engine::Vec2 ground, engine::Vec2 art);
    ~UIMainScreen() override;
    void Initialize(UIMainScreenController* controller) override;
    void Refresh() override;

    void OnVanityClick(Vanity* vanity);
    void OnImproveVanity(const VanityData& vanityData);
    void ShowChangeLeaguePopup();
    void CheckRewards();
    // A match the game was closed in the middle of (its id is still stored) is lost: the server is
    // told so, and, when `tell`, the player too, once.
    void ReportMatchLeftUnfinished(bool tell);
    void StopCheckForRewards();
    void OnTutorialEnded(TutorialType tutorial);

    engine::ScrollView* Map() const { return _map; }
    engine::Vec2 MapPosition() const;
    void SetMapPosition(engine::Vec2 position);
    // Sizes the map's content to the view: the ground, grown over the surround to cover the view.
    void FitMap();
    // The nearest map position that keeps the view on the map.
    engine::Vec2 ClampToMap(engine::Vec2 position) const;
    engine::Text* CoinsText() const { return _coinsText; }
    engine::Text* StarsText() const { return _starsText; }
    engine::Text* CurrentLevelText() const { return _currentLevelText; }
    SimpleButton* PlayButton() const { return _buttons.play; }
    const Buttons& GetButtons() const { return _buttons; }
    const std::vector<Vanity*>& Vanities() const { return _vanities; }
    Vanity* FindVanity(int vanityId) const;
    bool VanityClickable() const { return _vanityClickable; }

    static void RegisterTemplate(engine::TemplateRegistry& registry);

  private:
    engine::Routine RewardCheck();
    engine::Routine FollowViewSize();
    // Takes every reward of `type`: its coins go to the quest goal, the server is told.
    static void TakeRewards(RewardType type);
    // Starts the popup's hand-out of `coins` once it is shown; its end takes the rewards of `type`.
    void HandOut(UIBasePopup* popup, int coins, RewardType type);
    engine::Routine HandOutWhenShown(engine::NodeRef popup, ITakeRewardView* view, int coins,
                                     RewardType type);
    std::vector<Vanity*> ShadowsOf(const Vanity& vanity) const;
    void ScrollMapTo(engine::Vec2 target, std::function<void()> then);
    void Upgrade(Vanity* vanity, std::vector<Vanity*> shadows);
    engine::RoutineHost& Host();

    engine::ScrollView* _map = nullptr;
    engine::Text* _coinsText = nullptr;
    engine::Text* _starsText = nullptr;
    engine::Text* _currentLevelText = nullptr;
    Buttons _buttons;
    std::vector<Vanity*> _vanities;
    bool _vanityClickable = true;
    engine::Vec2 _mapGround, _mapArt;
    engine::OwnedRoutine _rewardCheck;
    engine::OwnedRoutine _mapFit;
    engine::TweenOwner _tweens;
    std::unique_ptr<engine::RoutineHost> _host;
    engine::Event<TutorialType>::Subscription _tutorialEnded;
};
