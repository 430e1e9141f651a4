// The estate: the main screen's reward check (order and weights of the hand-out popups, the league
// reward taken at once), and a vanity object's tap, redraw and highlight.

#include <memory>

#include "collection/CollectionFeature.h"
#include "collection/ShopTemplates.h"
#include "collection/UIMainScreen.h"
#include "collection/UIMainScreenController.h"
#include "collection/Vanity.h"
#include "collection/VanityRig.h"
#include "core/IGameplayManager.h"
#include "core/IQuestManager.h"
#include "core/IShopManager.h"
#include "core/ITakeRewardView.h"
#include "data/Content.h"
#include "data/DynamicData.h"
#include "data/RewardData.h"
#include "data/RewardPosition.h"
#include "data/RewardPositionType.h"
#include "data/RewardType.h"
#include "data/VanityData.h"
#include "engine/anim/AnimationAsset.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Image.h"
#include "progression/ProgressionTemplates.h"
#include "tests/ui/UITestFixture.h"
#include "ui/UIControllers.h"
#include "ui/UIPopupManager.h"
#include "vfx/EffectParticles.h"

namespace {

using namespace ui_test;

// The quests and shop popups, standing in for their features': they record the hand-outs asked of
// them and end each when the test says so.
class StandInPopup : public UIBasePopup, public ITakeRewardView {
  public:
    // Amounts in the order they were asked for. The tests compare the whole vector, so a second
    // hand-out to the same popup would fail them too.
    std::vector<int> handedOut;
    // The completion callback is kept instead of run, so a reward stays untaken until the test
    // calls this. It is empty until a hand-out has arrived, and calling an empty std::function
    // throws.
    std::function<void()> finish;
    void TakeRewardAnimation(int amount, std::function<void()> onComplete) override {
        handedOut.push_back(amount);
        finish = std::move(onComplete);
    }
};

// Taking a reward shows up here as CollectCoins progress equal to its coins, which is how the
// tests tell a reward that was taken from one only handed out.
struct CountingQuests : IQuestManager {
    std::vector<std::pair<QuestGoalType, int>> increments;
    void Init() override {}
    bool IsInited() const override { return true; }
    void IncrementGoal(QuestGoalType type, int progress) override { increments.emplace_back(type, progress); }
};

struct ReadyShop : IShopManager {
    // A test can turn this off before showing the main screen and back on later, to see the shop
    // popup wait.
    bool ready = true;
    void Init() override {}
    bool IsInited() const override { return ready; }
    bool TryPurchase(int) override { return true; }
};

// Builds a reward with a single Coins position. Its value is both the amount a popup is asked to
// hand out and the quest progress expected once the reward is taken, so each reward in a test gets
// different coins.
std::shared_ptr<RewardData> Reward(int id, RewardType type, int coins) {
    auto r = std::make_shared<RewardData>();
    r->Id = id;
    r->Type = type;
    r->Positions = MakeDataList<std::shared_ptr<RewardPosition>>();
    auto p = std::make_shared<RewardPosition>();
    p->Type = RewardPositionType::Coins;
    p->Value = coins;
    r->Positions->push_back(p);
    return r;
}

// `owned` is a count and `current` an index: House(1, 2) owns grades 0 and 1, shows grade 1 and
// leaves grade 2 unowned.
std::shared_ptr<VanityData> House(int current, int owned, bool available = true) {
    auto v = std::make_shared<VanityData>();
    v->Id = static_cast<int>(VanityType::House);
    v->IsAvailable = available;
    v->CurrentGradeLevel = current;
    v->Grades = MakeDataList<std::shared_ptr<VanityGrade>>();
    for (int g = 0; g < 3; ++g) {
        auto grade = std::make_shared<VanityGrade>();
        grade->GradeIndex = g;
        // These names must match the sprites VanityTest registers, since the tests recognise a
        // drawn grade by its sprite's name.
        grade->ResId = "grade_" + std::to_string(g);
        grade->IsOwned = g < owned;
        v->Grades->push_back(grade);
    }
    return v;
}

class EstateTest : public UIFixture {
  protected:
    EstateTest() {
        entry.content = &content;
        entry.questManager = &quests;
        // The tests push rewards straight into this list, so it has to exist before any of them
        // runs.
        content.Profile->Rewards = MakeDataList<std::shared_ptr<RewardData>>();
        CollectionFeature::Register(composition);
        // The quests and shop popups stand in for theirs.
        const std::pair<UIpopupType, const char*> standIns[] = {
            {UIpopupType::QUESTS, ProgressionTemplates::QUESTS_POPUP},
            {UIpopupType::SHOP, ShopTemplates::SHOP_POPUP}};
        for (const auto& [type, path] : standIns) {
            // Both paths build the same component, so a test can tell the two popups apart only by
            // their place in the popup list, their weight and what they were asked to hand out.
            templates.Register(path, [](engine::Node& root) {
                root.Stretch();
                root.AddComponent<StandInPopup>();
            });
            composition.AddPopup(type, path);
        }
        ui->Init();
    }
    // Asking for the window is also what brings the main screen up. The result is null when the
    // window is not a UIMainScreen, so the tests assert on it first.
    UIMainScreen* Show() {
        return dynamic_cast<UIMainScreen*>(ui->GetWindowAt(UIControllers::MAIN_SCREEN_WINDOW));
    }
    // The entry outlives this class's members, so its pointer to `quests` is cleared before that
    // object goes.
    ~EstateTest() override { entry.questManager = nullptr; }
    Content content;
    CountingQuests quests;
    LogCapture log;
};

TEST_F(EstateTest, RewardCheckHandsOutQuestsAtTenThenTheShopAtNineAndTakesTheLeagueRewardAtOnce) {
    auto& profile = *content.Profile;
    profile.Rewards->push_back(Reward(1, RewardType::DailyReward, 20));
    profile.Rewards->push_back(Reward(2, RewardType::QuestReward, 50));
    profile.Rewards->push_back(Reward(3, RewardType::LeagueReward, 70));
    // The last bonus is day 2 while only days 1 and 3 are set below. The daily reward is still
    // expected, so a gap in the days does not hold it back.
    profile.LastDailyBonus = 2;
    content.Balance->DailyBonus[1] = {};
    content.Balance->DailyBonus[3] = {};
    ReadyShop shop;
    // The reward check meets a shop that is not ready, so at first only the quests popup may
    // appear.
    shop.ready = false;
    entry.shopManager = &shop;
    ASSERT_NE(Show(), nullptr);
    StepFor(0.3, 1.0 / 30);
    ASSERT_EQ(Popups().CurrentPopups().size(), 1u) << "the shop waits until it is ready";
    shop.ready = true;
    StepFor(0.3, 1.0 / 30);

    const auto popups = Popups().CurrentPopups();
    ASSERT_EQ(popups.size(), 2u);
    auto* questsPopup = dynamic_cast<StandInPopup*>(popups[0]);
    auto* shopPopup = dynamic_cast<StandInPopup*>(popups[1]);
    ASSERT_TRUE(questsPopup && shopPopup);
    EXPECT_EQ(questsPopup->Weight(), 10) << "the quests popup first";
    EXPECT_EQ(shopPopup->Weight(), 9) << "the shop behind it";
    EXPECT_TRUE(questsPopup->GetNode().ActiveSelf());
    // The shop popup already exists but stays inactive behind the quests popup, and its hand-out
    // waits with it.
    EXPECT_FALSE(shopPopup->GetNode().ActiveSelf());
    EXPECT_EQ(questsPopup->handedOut, std::vector<int>{50});
    EXPECT_TRUE(shopPopup->handedOut.empty()) << "the shop hands out once the player sees it";
    // The league reward has no popup: its 70 coins are already counted here, while the 50 and 20
    // still wait for their hand-outs.
    EXPECT_TRUE(log.Contains("Auto take reward with type LeagueReward"));
    EXPECT_EQ(quests.increments,
              (std::vector<std::pair<QuestGoalType, int>>{{QuestGoalType::CollectCoins, 70}}));
    EXPECT_FALSE(log.Contains("Auto take reward with type QuestReward")) << "taken only after its hand-out";

    // The reward is taken inside this callback, so the log and the quest progress are checked
    // without stepping a frame and before the popup closes.
    questsPopup->finish();
    EXPECT_TRUE(log.Contains("Auto take reward with type QuestReward"));
    EXPECT_EQ(quests.increments.back(), std::make_pair(QuestGoalType::CollectCoins, 50));
    // Closing the front popup makes room for the shop, which needs a few frames to become active
    // and start its hand-out.
    questsPopup->OnConfirm();
    StepFor(0.1, 1.0 / 30);
    EXPECT_TRUE(shopPopup->GetNode().ActiveSelf()) << "the shop follows";
    EXPECT_EQ(shopPopup->handedOut, std::vector<int>{20});
    EXPECT_FALSE(log.Contains("Auto take reward with type DailyReward"));
    shopPopup->finish();
    EXPECT_TRUE(log.Contains("Auto take reward with type DailyReward"));
    EXPECT_EQ(quests.increments.back(), std::make_pair(QuestGoalType::CollectCoins, 20));
    // One increment for each reward, 70, 50 and 20 in that order, so none was taken twice.
    EXPECT_EQ(quests.increments.size(), 3u);
    // `shop` is a local and goes before the fixture does, so the entry must not keep its address.
    entry.shopManager = nullptr;
}

TEST_F(EstateTest, AHandOutPopupClosedBeforeItsTurnHandsOutNothing) {
    content.Profile->Rewards->push_back(Reward(1, RewardType::DailyReward, 20));
    content.Profile->Rewards->push_back(Reward(2, RewardType::QuestReward, 50));
    content.Profile->LastDailyBonus = 1;
    content.Balance->DailyBonus[1] = {};
    ASSERT_NE(Show(), nullptr);
    StepFor(0.2, 1.0 / 30);
    ASSERT_EQ(Popups().CurrentPopups().size(), 2u);
    // Both go before the shop's turn (the hand-out must not reach the destroyed popup).
    Popups().HideAll();
    // These frames give a hand-out that was still pending the time to run. The quest reward stays
    // untaken as well, because its popup went without its completion being called.
    StepFor(0.2, 1.0 / 30);
    EXPECT_FALSE(log.Contains("Auto take reward with type DailyReward"));
    EXPECT_TRUE(quests.increments.empty());
}

// Only day 1 is set: 0 stands for no day yet, and 9 lies past the last one. In both cases no popup
// may open.
TEST_F(EstateTest, DailyRewardBeyondTheBalancesDaysOrWithoutADayStaysWaiting) {
    for (int last : {0, 9}) {
        // Both passes share one fixture, and the first leaves its reward waiting, so the list is
        // emptied to keep a single reward in each.
        content.Profile->Rewards->clear();
        content.Profile->Rewards->push_back(Reward(1, RewardType::DailyReward, 20));
        content.Profile->LastDailyBonus = last;
        content.Balance->DailyBonus[1] = {};
        UIMainScreen* screen = Show();
        ASSERT_NE(screen, nullptr);
        // Asked for directly, so the second pass does not rely on Show() running the check again
        // for a window that is already up.
        screen->CheckRewards();
        StepFor(0.2, 1.0 / 30);
        EXPECT_TRUE(Popups().CurrentPopups().empty()) << last;
    }
}

struct CountingGame : IGameplayManager {
    int started = 0;
    bool IsActive() const override { return false; }
    void StartMatch() override { ++started; }
    void OpenHint() override {}
    void CompleteGame(int) override {}
};

TEST_F(EstateTest, AfterInstantGameTheNextMatchStartsWithoutTheRewardCheck) {
    // A waiting quest reward would open a popup if the check ran, which gives the empty popup list
    // below its meaning.
    content.Profile->Rewards->push_back(Reward(2, RewardType::QuestReward, 50));
    CountingGame game;
    entry.gameplayManager = &game;
    // The argument is wrapped as a std::string on purpose: std::any keeps the exact type, and a
    // bare literal would be held as a const char*.
    ASSERT_NE(ui->GetWindowAt(UIControllers::MAIN_SCREEN_WINDOW, {std::any(std::string("instant_game"))}),
              nullptr);
    StepFor(0.5, 1.0 / 30);
    EXPECT_EQ(game.started, 1);
    EXPECT_TRUE(Popups().CurrentPopups().empty()) << "no reward check before the match";

    // Shown again later without the argument: no match, and the window kept from before is only
    // refreshed.
    ui->HideAllWindows();
    ASSERT_NE(Show(), nullptr);
    StepFor(0.5, 1.0 / 30);
    EXPECT_EQ(game.started, 1);
    // `game` is a local, so the entry's pointer to it is cleared before it goes.
    entry.gameplayManager = nullptr;
}

// One house on a bare scene, with its picture, its lock and three named sprites. The constructor
// stops short of Initialize, so each test first puts the house's data into the content and then
// initializes with its own callback.
class VanityTest : public UIFixture {
  protected:
    VanityTest() {
        entry.content = &content;
        engine::Node& node = scene.Root().CreateChild("House");
        node.SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
        picture = &node.AddComponent<engine::Image>();
        lock = &node.CreateChild("Lock");
        vanity = &node.AddComponent<Vanity>();
        vanity->vanityType = VanityType::House;
        // A base other than zero shows whether a highlight adds to the order or replaces it.
        vanity->baseDrawOrder = 12;
        vanity->Setup(picture, lock);
        for (int g = 0; g < 3; ++g) {
            engine::PixelBuffer pixels(4, 4);
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->name = "grade_" + std::to_string(g);
            sprite->texture = renderer.CreateTexture(pixels, sprite->name);
            sprite->rect = {0, 0, 4, 4};
            sprites.Add(sprite);
        }
    }
    Content content;
    engine::Image* picture = nullptr;
    engine::Node* lock = nullptr;
    Vanity* vanity = nullptr;
    int taps = 0;
};

TEST_F(VanityTest, DrawsTheCurrentGradeAndRedrawsOnlyWhenTheLevelChanges) {
    content.Vanity->push_back(House(0, 1));
    vanity->Initialize([&](Vanity*) { ++taps; });
    ASSERT_NE(picture->GetSprite(), nullptr);
    EXPECT_EQ(picture->GetSprite()->name, "grade_0");
    EXPECT_FALSE(lock->ActiveSelf());

    // The server's answer: grade 1 bought and shown.
    content.Vanity->clear();
    // A new object replaces the old one, so grade 1 can be drawn only if the vanity looks its data
    // up again on the change.
    content.Vanity->push_back(House(1, 2));
    Entry::DynamicData()->InvokeDataChanged();
    EXPECT_EQ(picture->GetSprite()->name, "grade_1");
    EXPECT_EQ(vanity->CurrentGradeLevel(), 1);

    // A change without a new level redraws nothing, even when the picture was touched.
    picture->SetSprite(engine::SpritePtr{});
    Entry::DynamicData()->InvokeDataChanged();
    EXPECT_EQ(picture->GetSprite(), nullptr);
}

TEST_F(VanityTest, AClickCountsOnlySoonAfterThePressAndALockedVanityDoesNotCall) {
    content.Vanity->push_back(House(0, 1));
    vanity->Initialize([&](Vanity*) { ++taps; });
    // What watches the click (the tutorial's element) hears exactly the taps that open the popup.
    int heard = 0;
    auto watching = vanity->OnClickEvent.Subscribe([&] { ++heard; });
    vanity->OnPointerDown({});
    // The tap time lies between this 0.1 second press, which counts, and the 0.5 second press
    // below, which does not.
    Step(0.1);
    vanity->OnPointerClick({});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(heard, 1);
    vanity->OnPointerDown({});
    Step(0.5);
    vanity->OnPointerClick({});
    EXPECT_EQ(taps, 1) << "a press held longer than the tap time is a drag";
    EXPECT_EQ(heard, 1) << "nor does the long press end the tutorial's stage";

    content.Vanity->clear();
    content.Vanity->push_back(House(0, 1, false));
    Entry::DynamicData()->InvokeDataChanged();
    EXPECT_TRUE(lock->ActiveSelf());
    vanity->OnPointerDown({});
    // Calls the click itself, without the pointer's time check, so only the lock can stop the tap.
    vanity->OnClick();
    EXPECT_EQ(taps, 1);
}

TEST_F(VanityTest, HighlightLiftsAndDarkensButTheWalkwayKeepsItsOrder) {
    content.Vanity->push_back(House(0, 1));
    vanity->Initialize({});
    vanity->Highlight(true, UIMainScreen::HIGHLIGHT_ORDER, false);
    EXPECT_EQ(vanity->DrawOrder(), 12 + 205);
    // The order is counted from the base each time, not from the last highlight: 12 + 206 = 218,
    // although the vanity stood at 217 just before.
    vanity->Highlight(true, UIMainScreen::SHADOW_ORDER, true);
    EXPECT_EQ(vanity->DrawOrder(), 12 + 206);
    EXPECT_NEAR(picture->GetColor().r, 1.0f / 3, 1e-6);
    vanity->Highlight(false, 0, false);
    EXPECT_EQ(vanity->DrawOrder(), 12);
    EXPECT_EQ(picture->GetColor().r, 1.0f);
    // The type is changed after Initialize and still takes effect, so Highlight reads it at each
    // call. The walkway is darkened like the house but stays at 12.
    vanity->vanityType = VanityType::Walkway;
    vanity->Highlight(true, UIMainScreen::SHADOW_ORDER, true);
    EXPECT_EQ(vanity->DrawOrder(), 12);
    EXPECT_NEAR(picture->GetColor().r, 1.0f / 3, 1e-6);
}

TEST_F(VanityTest, ABigRepairKitPlaysInIdleOutWithTheMiddleBetweenAndTheEarlyGameOrders) {
    content.Vanity->push_back(House(0, 1));
    vanity->Initialize({});
    vanity->size = VanitySize::BIG;
    vanity->upgradeParticles = engine::EmitterSettings{};
    engine::Node& kit = vanity->GetNode().CreateChild("RepairKit");
    kit.CreateChild("Hammer");
    auto& rig = kit.AddComponent<VanityRig>();
    // The single key holds the hammer still, since only the clip's length matters here.
    const auto clip = [](double d) {
        return "{\"duration\": " + std::to_string(d) +
               ", \"parts\": {\"Hammer\": {\"rotation\": [{\"time\": 0, \"value\": 0}]}}}";
    };
    // The big clips last 0.5, 1.0 and 0.5 seconds. The 9 second in_small would keep the rig in its
    // first clip if the size were ignored.
    rig.SetAsset(engine::AnimationAsset::Parse(
        "{\"clips\": {\"in_big\": " + clip(0.5) + ", \"idle_big\": " + clip(1.0) +
            ", \"out_big\": " + clip(0.5) + ", \"in_small\": " + clip(9) + "}}",
        "kit"));
    // Starts hidden, so that the later check proves the animation itself shows the kit.
    kit.SetActive(false);
    vanity->repairKit = &rig;
    content.Profile->LeagueEnabled = false;

    std::vector<std::string> seen;
    // The middle callback notes the clip current at that moment, which fixes its place: after
    // in_big has run, before idle_big replaces it.
    vanity->PlayUpgradeAnimation([&] { seen.push_back("complete"); },
                                 [&] { seen.push_back("middle " + rig.Current()); });
    ASSERT_NE(vanity->LiveParticles(), nullptr);
    // Gives -1 when the node has no canvas or its canvas does not override sorting, so a missing
    // override fails the comparison.
    const auto order = [](engine::Node& n) {
        auto* canvas = n.GetComponent<engine::Canvas>();
        return canvas && canvas->OverrideSorting() ? canvas->SortingOrder() : -1;
    };
    EXPECT_EQ(order(*vanity->LiveParticles()), Vanity::EARLY_PARTICLES_ORDER)
        << "over the tutorial's overlay";
    EXPECT_EQ(order(kit), Vanity::EARLY_REPAIR_KIT_ORDER);
    EXPECT_TRUE(kit.ActiveSelf());
    EXPECT_EQ(rig.Current(), "in_big");
    // The steps add up to 0.6, 1.6 and 2.2 seconds, each a little past the end of a clip at 0.5,
    // 1.5 and 2.0.
    StepFor(0.6, 0.05);
    EXPECT_EQ(seen, std::vector<std::string>{"middle in_big"}) << "the middle comes as in_big ends";
    EXPECT_EQ(rig.Current(), "idle_big");
    StepFor(1.0, 0.05);
    EXPECT_EQ(rig.Current(), "out_big");
    // The particles' node is still there during out_big with its emitter stopped, and is gone only
    // once the whole animation completes.
    auto* particles = vanity->LiveParticles()->GetComponent<EffectParticles>();
    ASSERT_NE(particles, nullptr);
    EXPECT_FALSE(particles->Emitter().IsEmitting()) << "the particles stop as the builders leave";
    StepFor(0.6, 0.05);
    EXPECT_EQ(seen, (std::vector<std::string>{"middle in_big", "complete"}));
    EXPECT_EQ(vanity->LiveParticles(), nullptr);
    EXPECT_FALSE(kit.ActiveSelf());
    EXPECT_EQ(order(kit), Vanity::REPAIR_KIT_REST_ORDER);
}

// Level 0 and level 2 both give the bike, so the bicycle belongs to level 1 exactly and not to
// every level below 2. The garden gets the general improvement sound.
TEST(VanitySound, TransportPlaysTheBicycleAtLevelOneOnly) {
    EXPECT_EQ(Vanity::UpgradeSound(VanityType::Transport, 1), "transport_bicycle");
    EXPECT_EQ(Vanity::UpgradeSound(VanityType::Transport, 2), "transport_bike");
    EXPECT_EQ(Vanity::UpgradeSound(VanityType::Transport, 0), "transport_bike");
    EXPECT_EQ(Vanity::UpgradeSound(VanityType::Barbecue, 0), "impr_BBQ");
    EXPECT_EQ(Vanity::UpgradeSound(VanityType::Garden, 0), "improvement");
}

}  // namespace
