// The league screen and the league-change popup on the interface's test world, with a hand-made
// ladder and period.

#include <memory>

#include "data/Content.h"
#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "progression/ProgressionFeature.h"
#include "progression/ProgressionTemplates.h"
#include "progression/UILeagueChangePopup.h"
#include "progression/UILeagueLvl.h"
#include "progression/UILeagueReward.h"
#include "progression/UILeagueScreen.h"
#include "progression/UILeagueScreenController.h"
#include "progression/UIPlayerInLeague.h"
#include "tests/ui/UITestFixture.h"
#include "ui/SimpleButton.h"

namespace progression_test {
namespace {

// Fills in just the nickname, score and icon. Every rival gets the same icon, so the tests tell
// the rows apart by name and score.
LeagueBot Rival(const std::string& name, int score) {
    LeagueBot bot;
    bot.nickname = name;
    bot.score = score;
    bot.icon = "icon_element_2";
    return bot;
}

// The constructor builds a three-rung ladder with the player on the middle rung. Tests change the
// content first and open a screen or popup afterwards, so that it is built from the changed data.
class LeagueScreens : public ui_test::UIFixture {
  protected:
    LeagueScreens() {
        ProgressionFeature::Register(composition);
        // The entry keeps the address of this fixture's own content, so whatever a test writes to
        // content is what the screens read.
        entry.content = &content;
        // Each tuple is an id, an order and a star-bonus list. The lists differ so that a shown
        // number tells which league it came from: 4 belongs to league 2 and 6 to league 3.
        for (auto [id, order, bonus] :
             {std::tuple{1, 1, std::vector<int>{2, 5, 3}}, std::tuple{2, 2, std::vector<int>{4}},
              std::tuple{3, 3, std::vector<int>{6}}}) {
            auto league = std::make_shared<LeagueData>();
            league->Id = id;
            league->Order = order;
            league->StarsBonus = std::make_shared<std::vector<std::int32_t>>(bonus);
            content.League->push_back(league);
        }
        auto& p = *content.Profile;
        p.Nickname = "Tester";
        p.Medals = 90;
        p.League = std::make_shared<League>();
        p.League->Current = std::make_shared<CurrentLeague>();
        p.League->Current->LeagueId = 2;
        // 7500 seconds, exactly on a minute, so a single second less already changes the text from
        // 02h05m to 02h04m.
        p.League->Current->SeconsToEnd = 2 * 3600 + 5 * 60;
        // Ann and Cid tie with the player's 90 medals and Bob leads with 120. Bob stands between
        // them in the list, so the expected order comes out only if the rows are sorted by score.
        p.League->Current->Rivals = std::make_shared<std::vector<LeagueBot>>(
            std::vector<LeagueBot>{Rival("Ann", 90), Rival("Bob", 120), Rival("Cid", 90)});
    }

    // Builds the window under the scene root, hands it the controller and runs one step before a
    // test reads it. The result is null when the template gives no window or the window has no
    // UILeagueScreen, so callers assert it first.
    UILeagueScreen* OpenScreen() {
        engine::Node* window = templates.Instantiate(UILeagueScreenController::WINDOW_PATH, scene.Root());
        auto* screen = window ? window->GetComponent<UILeagueScreen>() : nullptr;
        if (screen) screen->Initialize(&controller);
        Step();
        return screen;
    }
    // The pointer to member picks the label, so one helper serves both the nickname and the place.
    // The index is not checked here; the caller asserts the number of rows beforehand.
    std::string RowText(UILeagueScreen& screen, std::size_t i, engine::Text* UIPlayerInLeague::Parts::*part) {
        return (screen.Players()[i]->GetParts().*part)->GetText();
    }

    Content content;
    // Must stay declared before controller, since members are initialised in declaration order and
    // the controller is added to this node.
    engine::Node& controllerNode = scene.Root().CreateChild("Controller");
    UILeagueScreenController& controller = controllerNode.AddComponent<UILeagueScreenController>();
};

TEST_F(LeagueScreens, TheLeaderboardPutsThePlayerAfterRivalsOfTheSameScore) {
    UILeagueScreen* screen = OpenScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->Players().size(), 4u);
    // The scores behind these names are 120, 90, 90 and 90. Tied rivals keep the order of their
    // list, Ann before Cid, and the player comes after both.
    const char* order[] = {"Bob", "Ann", "Cid", "Tester"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(RowText(*screen, i, &UIPlayerInLeague::Parts::nickName), order[i]);
        EXPECT_EQ(RowText(*screen, i, &UIPlayerInLeague::Parts::place), std::to_string(i + 1));
        const auto& parts = screen->Players()[i]->GetParts();
        // Both marks are switched by the alpha of their image, not by hiding the node. The player
        // is fourth here, at index 3, so the lit row is the one without a shield.
        EXPECT_EQ(parts.back->GetColor().a, i == 3 ? 1.0f : 0.0f) << "only the player's row is lit";
        EXPECT_EQ(parts.shield->GetColor().a, i < 3 ? 1.0f : 0.0f) << "shields for the first three";
        EXPECT_FALSE(parts.bonus->ActiveSelf()) << "no place bonus outside the first league";
    }
    EXPECT_EQ(screen->GetParts().leagueTitle->GetText(), "league_title");
    EXPECT_EQ(screen->GetParts().timer->GetText(), "02h05m");
    // Four steps of a quarter second take one second off: 7499 seconds are 2 h 4 min 59 s, and the
    // seconds are cut off, not rounded.
    StepFor(1, 0.25);
    EXPECT_EQ(screen->GetParts().timer->GetText(), "02h04m");
}

TEST_F(LeagueScreens, TheLadderShowsPassedCurrentAndLockedRungs) {
    UILeagueScreen* screen = OpenScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->Levels().size(), 3u);
    // The player is in league 2, so rung 1 is behind, rung 2 is the current one and rung 3 is
    // still ahead. Of the outer two, only the rung ahead carries a lock.
    EXPECT_TRUE(screen->Levels()[0]->Shows(LeagueLvlPanelType::Past));
    EXPECT_FALSE(screen->Levels()[0]->LockShown());
    EXPECT_TRUE(screen->Levels()[1]->Shows(LeagueLvlPanelType::Current));
    EXPECT_TRUE(screen->Levels()[2]->Shows(LeagueLvlPanelType::Locked));
    EXPECT_TRUE(screen->Levels()[2]->LockShown());
}

// The place itself is the index into the bonus list {2, 5, 3}: place 2 reads entry 2, which is 3,
// while place 3 would need entry 3, which the list does not have, so that row hides its bonus.
TEST_F(LeagueScreens, TheFirstLeaguePaysAStarBonusByPlace) {
    content.Profile->League->Current->LeagueId = 1;
    content.Profile->Medals = 100;  // second, after Bob
    UILeagueScreen* screen = OpenScreen();
    ASSERT_TRUE(screen);
    const auto& second = screen->Players()[1]->GetParts();
    ASSERT_TRUE(second.bonus->ActiveSelf());
    EXPECT_EQ(second.bonusText->GetText(), "+ 3") << "the bonus list at index 2";
    EXPECT_FALSE(screen->Players()[2]->GetParts().bonus->ActiveSelf()) << "past the list's end";
}

TEST_F(LeagueScreens, TheChangePopupShowsTheOutcomeWithTwoRewardCards) {
    auto& league = *content.Profile->League;
    league.Previous = std::make_shared<PreviousLeague>();
    league.Previous->Place = 5;
    league.Previous->Score = 120;
    // Sorted, the scores are 300, 250, 200, 150 and 100. The shortfall is measured against the
    // fourth highest: 150 - 120 = 30 medals. The list is unsorted, so taking its fourth entry,
    // 250, would give 130.
    league.Previous->Rivals = std::make_shared<std::vector<LeagueBot>>(std::vector<LeagueBot>{
        Rival("a", 150), Rival("b", 300), Rival("c", 200), Rival("d", 250), Rival("e", 100)});
    // The placeholders are the place, the league number and the missing medals. The success text
    // has no use for the third.
    locale.texts["league_change_description_fail"] = "Place {0}, league {1}, {2} medals short";
    locale.texts["league_change_description_success"] = "Place {0}, now league {1}";

    struct Case {
        LeagueChangePanelType type;
        const char* title;
        const char* description;
        LeagueRewardState cards;
    };
    for (const Case& c : {Case{LeagueChangePanelType::ChangeFail, "league_change_fail",
                               "Place 5, league 2, 30 medals short", LeagueRewardState::Fail},
                          Case{LeagueChangePanelType::ChangeSuccess, "league_change_success",
                               "Place 5, now league 2", LeagueRewardState::Grade}}) {
        // The cast gives null both when no popup opens and when another kind does, and the
        // assertion after the step catches either case.
        auto* popup = dynamic_cast<UILeagueChangePopup*>(
            Popups().ShowPopup(UIpopupType::CHANGE_LEAGUE, LeagueChangeData{c.type}, 1));
        Step();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->GetParts().resultTitle->GetText(), c.title);
        EXPECT_EQ(popup->GetParts().resultDescription->GetText(), c.description);
        ASSERT_TRUE(popup->VanityReward() && popup->StarsReward());
        EXPECT_TRUE(popup->VanityReward()->Shows(LeagueRewardPanelType::VanityReward));
        EXPECT_TRUE(popup->StarsReward()->Shows(LeagueRewardPanelType::StarsReward));
        // A failed outcome puts the lock on the stars card; a successful one leaves it off.
        const bool fail = c.cards == LeagueRewardState::Fail;
        EXPECT_EQ(popup->StarsReward()->GetParts().lock->ActiveSelf(), fail);
        if (fail) {
            // The first number is the bonus of the player's league 2, the second that of league 3,
            // the rung that was missed.
            EXPECT_EQ(popup->StarsReward()->GetParts().starsCount->GetText(), "4");
            EXPECT_EQ(popup->StarsReward()->GetParts().faleStarsCount->GetText(), "6");
        }
        // Checked for both outcomes: the vanity icon is half transparent whether or not the player
        // moved up.
        EXPECT_EQ(popup->VanityReward()->GetParts().vanityIcon->GetColor().a, 0.5f);
        // Closes through the popup's own button and leaves none open, so the next case starts with
        // a new popup.
        popup->GetParts().closeButton->OnClick();
        Step();
        EXPECT_TRUE(Popups().CurrentPopups().empty());
    }
}

TEST_F(LeagueScreens, AMissedPromotionSaysWhatHappenedWithItsNumbers) {
    // Nobody moves down: the popup never speaks of a relegation, and the top three of the highest
    // league are told they stand on top.
    locale.texts["league_change_description_fail"] = "Place {0}, league {1}, {2} medals short";
    locale.texts["league_change_description_stay"] = "Place {0}, league {1}, stays";
    locale.texts["league_change_description_top"] = "Place {0}, league {1}, on top";
    auto& league = *content.Profile->League;
    // The popup is given the same failed outcome in every case; the title and text then follow
    // from the league, the place and the number of rivals.
    struct Case {
        int leagueId, place;
        bool fourRivals;
        const char* title;
        const char* description;
    };
    // The top text needs both the highest league and a place among the first three: place 2 in
    // league 3 gets it, but place 4 there and place 1 in league 1 do not. With only three rivals
    // there is no shortfall to name, so the text without a number is used.
    const Case cases[] = {
        {2, 5, true, "league_change_fail", "Place 5, league 2, 30 medals short"},
        {2, 5, false, "league_change_fail", "Place 5, league 2, stays"},
        {3, 2, true, "league_change_top", "Place 2, league 3, on top"},
        {3, 4, true, "league_change_fail", "Place 4, league 3, 30 medals short"},
        {1, 1, true, "league_change_fail", "Place 1, league 1, 30 medals short"},  // not the top rung
    };
    for (const Case& c : cases) {
        league.Current->LeagueId = c.leagueId;
        // A new record for each case, so that no place, score or rival list carries over from the
        // one before.
        league.Previous = std::make_shared<PreviousLeague>();
        league.Previous->Place = c.place;
        league.Previous->Score = 120;
        std::vector<LeagueBot> rivals{Rival("a", 150), Rival("b", 300), Rival("c", 200)};
        // With this fourth rival the fourth highest score is 150, which is 30 above the player's
        // 120. Without it there is no fourth score to compare with.
        if (c.fourRivals) rivals.push_back(Rival("d", 250));
        league.Previous->Rivals = std::make_shared<std::vector<LeagueBot>>(rivals);
        auto* popup = dynamic_cast<UILeagueChangePopup*>(Popups().ShowPopup(
            UIpopupType::CHANGE_LEAGUE, LeagueChangeData{LeagueChangePanelType::ChangeFail}, 1));
        Step();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->GetParts().resultTitle->GetText(), c.title) << c.description;
        EXPECT_EQ(popup->GetParts().resultDescription->GetText(), c.description);
        Popups().HideAll();
        Step();
    }
}

// The popup accepts a plain integer in place of LeagueChangeData: 1 stands for success and 2 for
// failure. No previous period is set here, so it also has to open without one.
TEST_F(LeagueScreens, TheChangePopupTakesTheOutcomesNumberAsItsData) {
    for (auto [number, title] : {std::pair{1, "league_change_success"}, std::pair{2, "league_change_fail"}}) {
        auto* popup =
            dynamic_cast<UILeagueChangePopup*>(Popups().ShowPopup(UIpopupType::CHANGE_LEAGUE, number, 1));
        Step();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->GetParts().resultTitle->GetText(), title);
        Popups().HideAll();
        Step();
    }
}

// The shortfall needs a fourth rival score, so three rivals give an empty string and not a zero.
TEST_F(LeagueScreens, FewerThanFourPreviousRivalsLeaveTheShortfallEmpty) {
    auto& league = *content.Profile->League;
    league.Previous = std::make_shared<PreviousLeague>();
    league.Previous->Rivals = std::make_shared<std::vector<LeagueBot>>(
        std::vector<LeagueBot>{Rival("a", 1), Rival("b", 2), Rival("c", 3)});
    EXPECT_EQ(UILeagueChangePopup::MissingMedals(*content.Profile), "");
    // A rival list that is null counts the same as one that is too short.
    league.Previous->Rivals.reset();
    EXPECT_EQ(UILeagueChangePopup::MissingMedals(*content.Profile), "");
}

}  // namespace
}  // namespace progression_test
