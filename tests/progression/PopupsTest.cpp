// The quests popup, the shop popup and the daily-bonus days on the interface's test world, with
// a hand-made profile: what they show, how the hand-outs count the coins, and the shop's check.

#include <memory>

#include "collection/CollectionFeature.h"
#include "collection/ShopManager.h"
#include "collection/ShopTemplates.h"
#include "collection/UIPromoDiscount.h"
#include "collection/UIShopElement.h"
#include "collection/UIShopPopup.h"
#include "data/Content.h"
#include "engine/scene/Text.h"
#include "progression/ProgressionFeature.h"
#include "progression/ProgressionTemplates.h"
#include "progression/UIDailyRewardItem.h"
#include "progression/UIQuestDayElement.h"
#include "progression/UIQuestElement.h"
#include "progression/UIQuestsPopup.h"
#include "tests/ui/UITestFixture.h"
#include "ui/SimpleButton.h"

namespace progression_test {
namespace {

// The goal is always active, and its description is a text key built from the number of its type.
// Progress is stored as given, without clamping it to the maximum.
std::shared_ptr<QuestGoalData> MakeGoal(int id, QuestGoalType type, int current, int max) {
    auto goal = std::make_shared<QuestGoalData>();
    goal->Id = id;
    goal->Type = type;
    goal->CurrentProgress = current;
    goal->MaxProgress = max;
    goal->Active = true;
    goal->Description = "quest_goal_" + std::to_string(static_cast<int>(type)) + "_description";
    return goal;
}

// A profile with 40 coins on day 2 of a seven-day quest calendar, with the last daily bonus on day
// 3. The popups read it through the entry, so tests can change it and open a popup again.
class ProgressionPopups : public ui_test::UIFixture {
  protected:
    ProgressionPopups() {
        ProgressionFeature::Register(composition);
        CollectionFeature::Register(composition);
        entry.content = &content;
        entry.shopManager = &shop;
        // Runs once the entry already holds both the content and this shop.
        shop.Init();
        auto& p = *content.Profile;
        // The starting point for the balance checks: the hand-out tests expect 40 plus whatever
        // the flying coins added.
        p.Coins = 40;
        p.Quest = std::make_shared<ProfileQuestData>();
        p.Quest->CurrentDay = 2;
        p.Quest->RemainSeconds = 2 * 3600 + 5 * 60;
        p.Quest->Goals = std::make_shared<std::vector<std::shared_ptr<QuestGoalData>>>();
        // One goal is part way at 4 of 10 and the other is full at 2 of 2, so the popup has to
        // show both an unfinished and a completed goal.
        p.Quest->Goals->push_back(MakeGoal(11, QuestGoalType::FindDifferences, 4, 10));
        p.Quest->Goals->push_back(MakeGoal(12, QuestGoalType::CompletePictures, 2, 2));
        for (int day = 1; day <= 7; ++day) {
            auto d = std::make_shared<QuestData>();
            d->Day = day;
            d->RewardCoins = 50 + 25 * day;
            // Day 1 is completed, day 2 is current and days 3 to 7 are in the future, in step with
            // CurrentDay above.
            d->Status = day < 2    ? QuestStatus::Completed
                        : day == 2 ? QuestStatus::Current
                                   : QuestStatus::Future;
            content.Quests->push_back(d);
            // The bonus grows by 25 a day, from 50 on day 1 to 200 on day 7. The daily-bonus test
            // works out its coins with the same formula.
            content.Balance->DailyBonus[day] = ServerBalanceCosts{25 * day + 25};
        }
        p.LastDailyBonus = 3;
    }
    // The destructor body runs before the members are destroyed, so the popups are hidden while
    // content and shop still exist.
    ~ProgressionPopups() override { Popups().HideAll(); }

    // Opens the popup without data and runs one step before handing it back. The result is null if
    // nothing opened or the popup is not a T.
    template <class T>
    T* Open(UIpopupType type) {
        auto* popup = dynamic_cast<T*>(Popups().ShowPopup(type, {}, 1));
        Step();
        return popup;
    }
    // Only looks among the popups already open and opens none itself; null means that no T is
    // showing.
    template <class T>
    T* Shown() {
        for (UIBasePopup* p : Popups().CurrentPopups())
            if (auto* t = dynamic_cast<T*>(p)) return t;
        return nullptr;
    }

    Content content;
    ShopManager shop;
};

TEST_F(ProgressionPopups, TheQuestsPopupShowsTheCalendarTheGoalsAndCountsTheDayDown) {
    auto* popup = Open<UIQuestsPopup>(UIpopupType::QUESTS);
    ASSERT_TRUE(popup);
    // Opening the popup plays its sound exactly once.
    EXPECT_EQ(sound.Count("open_daily_tasks"), 1);
    ASSERT_EQ(popup->Days().size(), 7u);
    // The list starts at zero and the days at one, so index 0 is day 1 and index 6 is day 7.
    EXPECT_TRUE(popup->Days()[0]->Shows(QuestStatus::Completed));
    EXPECT_TRUE(popup->Days()[1]->Shows(QuestStatus::Current));
    EXPECT_TRUE(popup->Days()[6]->Shows(QuestStatus::Future));
    ASSERT_EQ(popup->Goals().size(), 2u);
    EXPECT_TRUE(popup->Goals()[0]->Shows(QuestElementPanelType::Inprogress));
    EXPECT_TRUE(popup->Goals()[1]->Shows(QuestElementPanelType::Completed));
    EXPECT_EQ(popup->BalanceText()->GetText(), "40");

    EXPECT_EQ(popup->TimerText()->GetText(), "02h05m");
    // One second in four steps takes exactly one off the counter, however finely the time is cut,
    // and 7499 seconds already read as 02h04m.
    StepFor(1, 0.25);
    EXPECT_EQ(popup->TimerValue(), 2 * 3600 + 5 * 60 - 1);
    EXPECT_EQ(popup->TimerText()->GetText(), "02h04m");
}

TEST_F(ProgressionPopups, TimersShowHoursAndMinutesAndGoOnBelowZero) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Hours do not wrap at a day, so 30 hours stay 30h, and seconds are dropped. Below zero the
    // division goes towards zero: -61 seconds are 0 hours and -1 minute, with the sign placed
    // before two padded digits.
    for (const Case& c : {Case{2 * 3600 + 5 * 60, "02h05m"}, Case{59, "00h00m"}, Case{0, "00h00m"},
                          Case{-61, "00h-01m"}, Case{30 * 3600, "30h00m"}})
        EXPECT_EQ(UIQuestsPopup::FormatTimer(c.seconds), c.text) << c.seconds;
}

TEST_F(ProgressionPopups, TheQuestRewardFliesAtMostFiveCoinsIntoTheShownBalance) {
    struct Case {
        int amount;
        int shownGain;
    };
    // At most five coins fly, each worth a whole number. For 12 they carry 12 / 5 = 2 each, which
    // adds up to 10; for 3, three coins carry 1 each.
    for (const Case& c : {Case{12, 10}, Case{3, 3}}) {
        auto* popup = Open<UIQuestsPopup>(UIpopupType::QUESTS);
        ASSERT_TRUE(popup);
        bool completed = false;
        popup->TakeRewardAnimation(c.amount, [&] { completed = true; });
        // The interface is locked as soon as the hand-out starts and is unlocked by the time it
        // has finished.
        EXPECT_TRUE(ui->IsLocked());
        // Closing during the hand-out does nothing.
        popup->CancelButton()->OnClick();
        popup->Close();
        Step();
        // The very same popup must still be open after both attempts to close it, since the rest
        // of the hand-out plays on it.
        EXPECT_EQ(Shown<UIQuestsPopup>(), popup);
        StepFor(6, 1.0 / 30);
        EXPECT_TRUE(completed) << c.amount;
        EXPECT_FALSE(ui->IsLocked());
        EXPECT_TRUE(popup->Days()[1]->Shows(QuestStatus::Completed)) << "today's day is claimed";
        EXPECT_EQ(popup->ShownBalance(), 40 + c.shownGain) << c.amount;
        // The animation raises only the number on display. The profile still has 40 coins, so a
        // refresh drops the gain, along with any remainder the coins did not carry.
        popup->Refresh();
        EXPECT_EQ(popup->ShownBalance(), 40) << "the profile's coins again";
        Popups().HideAll();
        Step();
    }
}

// Covers both sides of the limit: 9 coins do not pay a price of 10, while exactly 10 do, and then
// the shop stays closed.
TEST_F(ProgressionPopups, ShortOfCoinsTryPurchaseOpensTheShop) {
    content.Profile->Coins = 9;
    EXPECT_FALSE(shop.TryPurchase(10));
    Step();
    EXPECT_TRUE(Shown<UIShopPopup>());
    // The first shop has to be gone, or the last check would find it and not tell whether the
    // second purchase opened one.
    Popups().HideAll();
    Step();
    content.Profile->Coins = 10;
    EXPECT_TRUE(shop.TryPurchase(10));
    Step();
    EXPECT_FALSE(Shown<UIShopPopup>());
}

TEST_F(ProgressionPopups, TheShopShowsThePromotionOnItsPacks) {
    locale.texts[UIShopElement::DISCOUNT_BADGE_KEY] = "+{0}% coins";
    // Makes a pack with a single item, whose count is the number of coins the card shows.
    auto pack = [](int id, int count, int discount, bool available) {
        auto p = std::make_shared<ShopPackInfo>();
        p->Id = id;
        p->Items =
            std::make_shared<std::vector<ServerShopItem>>(1, ServerShopItem{ServerShopItemType{}, count, ""});
        p->DiscountPercent = discount;
        p->Available = available;
        return p;
    };
    content.ShopPacks->push_back(pack(1, 200, 0, true));
    content.ShopPacks->push_back(pack(2, 500, 30, true));
    content.ShopPacks->push_back(pack(3, 900, 0, false));
    // The promotion takes effect through the profile: CurrentPromoID has to match the Id of an
    // entry in the content's list.
    auto promo = std::make_shared<PromoInfo>();
    promo->Id = "promo_double";
    promo->Type = PromoType::Double;
    promo->Title = "promo_double_coins_title";
    content.Promos->push_back(promo);
    content.Profile->CurrentPromoID = "promo_double";

    auto* popup = Open<UIShopPopup>(UIpopupType::SHOP);
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->Packs().size(), 2u) << "only the available packs";
    const auto& plain = popup->Packs()[0]->GetParts();
    // Under the doubling promotion the pack's count is already the doubled amount, so the card
    // shows 200 as the new amount and half of it, 100, as the old one.
    EXPECT_EQ(plain.newAmount->GetText(), "200");
    EXPECT_TRUE(plain.oldAmount->GetNode().ActiveSelf());
    EXPECT_EQ(plain.oldAmount->GetText(), "100");
    EXPECT_FALSE(plain.discountBadge->ActiveSelf());
    const auto& discounted = popup->Packs()[1]->GetParts();
    EXPECT_TRUE(discounted.discountBadge->ActiveSelf());
    EXPECT_EQ(discounted.discountText->GetText(), "+43% coins")
        << "500 coins, 30 % of them free: 350 paid for";

    // Without a promotion the banner hides and the cards show their plain amount.
    Popups().HideAll();
    Step();
    // The promotion stays in the content's list; emptying the profile's id is enough to turn it
    // off.
    content.Profile->CurrentPromoID.clear();
    popup = Open<UIShopPopup>(UIpopupType::SHOP);
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->GetParts().promoBanner->GetNode().ActiveSelf());
    EXPECT_FALSE(popup->Packs()[0]->GetParts().oldAmount->GetNode().ActiveSelf());
}

TEST(ShopBadge, SaysHowManyMoreCoinsThePackPaysThanItsPrice) {
    // The extra is discount / (100 - discount) in percent, rounded: 30 gives 30 / 70, or 43. A
    // full discount would divide by zero, so 100 counts as 99 and gives 99 / 1, or 9900. A
    // negative discount gives 0.
    const std::pair<int, int> cases[] = {{0, 0}, {30, 43}, {50, 100}, {75, 300}, {100, 9900}, {-5, 0}};
    for (auto [discount, extra] : cases) EXPECT_EQ(UIShopElement::ExtraPercent(discount), extra) << discount;
}

TEST(ShopPiles, GrowWithThePackAmongTheContentsPacks) {
    // The smallest pack comes last on purpose not by size: 2400 ends the list yet ranks just below
    // 2500, so the pile has to follow the sorted sizes and not the position in the list.
    const std::vector<int> shipped{500, 1200, 2500, 6500, 14000, 30000, 2400};
    struct Case {
        int count;
        std::vector<int> counts;
        int pile;
    };
    // The smallest size gets pile 1 and the largest gets PILES, with the others spread between.
    // Repeated sizes share a pile, a lone pack gets pile 1, and counts outside the list's range
    // fall to the nearest end.
    const Case cases[] = {
        {500, shipped, 1},
        {30000, shipped, UIShopElement::PILES},
        {2500, shipped, 3},
        {2400, shipped, 2},
        {200, {100, 100, 200}, UIShopElement::PILES},
        {100, {100, 100, 200}, 1},
        {700, {700}, 1},
        {0, shipped, 1},
        {90000, shipped, UIShopElement::PILES},
    };
    for (const Case& c : cases) EXPECT_EQ(UIShopElement::PileFor(c.count, c.counts), c.pile) << c.count;
}

TEST_F(ProgressionPopups, TheDailyBonusDayAfterDay) {
    // Two days in a row, so that the second round shows the calendar moving on with the profile.
    for (int last : {3, 4}) {
        content.Profile->LastDailyBonus = last;
        auto* popup = Open<UIShopPopup>(UIpopupType::SHOP);
        ASSERT_TRUE(popup);
        ASSERT_EQ(popup->DailyRewards().size(), 7u);
        // The day of the last bonus itself still shows as locked at this point; only the hand-out
        // below turns it to taken.
        for (const auto& [day, item] : popup->DailyRewards()) {
            auto* view = dynamic_cast<UIDailyRewardItem*>(item);
            ASSERT_TRUE(view);
            EXPECT_TRUE(
                view->Shows(day < last ? DailyRewardItemPanelType::Taken : DailyRewardItemPanelType::Locked))
                << "day " << day << " with the last bonus on day " << last;
        }
        // 100 coins for day 3 and 125 for day 4. Both divide evenly by the five flying coins, so
        // the shown balance gains the full amount.
        const int coins = 25 * last + 25;
        bool completed = false;
        popup->TakeRewardAnimation(coins, [&] { completed = true; });
        // Asked to close in the middle of the hand-out, the popup stays, and the checks below go
        // on reading it.
        popup->Close();
        StepFor(6, 1.0 / 30);
        EXPECT_TRUE(completed);
        EXPECT_FALSE(ui->IsLocked());
        EXPECT_TRUE(popup->CalendarShown());
        // The rewards are keyed by day number and not by position, so the day is looked up
        // directly.
        auto* today = dynamic_cast<UIDailyRewardItem*>(popup->DailyRewards().at(last));
        EXPECT_TRUE(today->Shows(DailyRewardItemPanelType::Taken)) << "day " << last << " taken";
        EXPECT_EQ(popup->ShownBalance(), 40 + coins / 5 * 5);
        Popups().HideAll();
        Step();
    }
}

TEST_F(ProgressionPopups, ReplayingTheTakeAnimationLeavesOnlyTaken) {
    auto* popup = Open<UIShopPopup>(UIpopupType::SHOP);
    ASSERT_TRUE(popup);
    // Day 1 lies before the last bonus on day 3, so it is already taken before the animation is
    // played again.
    auto* day = dynamic_cast<UIDailyRewardItem*>(popup->DailyRewards().at(1));
    ASSERT_TRUE(day->Shows(DailyRewardItemPanelType::Taken));
    day->PlayTakeAnimation();
    // Waits a quarter second longer than the fade, so the state is read after the animation has
    // ended.
    StepFor(UIDailyRewardItem::TAKE_FADE_TIME + 0.25);
    EXPECT_TRUE(day->Shows(DailyRewardItemPanelType::Taken));
}

}  // namespace
}  // namespace progression_test
