// Filling the content model from content records.

#include <gtest/gtest.h>

#include "DataFixture.h"

namespace {

using ContentParsing = DataFixture;

// Feeds JSON records to the content parsers and checks what the content model holds afterwards.
// One call to ParseContent runs the parsers in a fixed order over the same Content, so a later
// record meets whatever earlier ones left there. The tests therefore often parse a full record
// first and a partial, damaged or rejected one second. They pin down which parts are replaced,
// which are kept, and that the event counter rises only when a parse succeeds.
TEST_F(ContentParsing, FreshRootIsEmpty) {
    Content fresh;
    EXPECT_TRUE(fresh.Pictures->empty());
    EXPECT_TRUE(fresh.Vanity->empty());
    EXPECT_TRUE(fresh.Promos->empty());
    // Null, not empty, until a parse fills it, as are ScoresByDifficulty and Levels; Pictures,
    // Vanity and Promos can be read from the start.
    EXPECT_FALSE(fresh.Nicknames);
    EXPECT_EQ(fresh.Balance->TimeBetweenMatches, 0);
    EXPECT_FALSE(fresh.Balance->ScoresByDifficulty);
    EXPECT_FALSE(fresh.Profile->Levels);
    EXPECT_FALSE(fresh.Profile->CurrentLevel());
}

TEST_F(ContentParsing, FillsEveryAreaAndRaisesOneEvent) {
    // Set before the parse, which reads it. The text mixes line endings and has a blank line to
    // show how it is split.
    resources.nicknames = "Ann\nBob\r\n\nCid";
    ASSERT_TRUE(ParseContent(kContent));
    EXPECT_EQ(events, 1);

    // Only the newline separates names: the carriage return stays on Bob, and the blank line
    // becomes an empty name.
    EXPECT_EQ(*content.Nicknames, (std::vector<std::string>{"Ann", "Bob\r", "", "Cid"}));
    const BalanceData& balance = *content.Balance;
    EXPECT_EQ(balance.TimeBetweenMatches, 60);
    EXPECT_EQ(balance.CoinsForVideoReward, 25);
    EXPECT_EQ(balance.MissPenaltyCost, 5);
    EXPECT_EQ(balance.ResetNextMatchTimerCost, 30);
    EXPECT_EQ(balance.OpenHintCosts, 10);
    EXPECT_EQ(balance.DailyBonus.at(2).coins, 150);
    EXPECT_EQ(*balance.ScoresByDifficulty, (std::vector<std::int32_t>{10, 20, 30}));

    ASSERT_EQ(content.Pictures->size(), 2u);
    const PictureData& a = content.Pictures->at(0);
    EXPECT_EQ(a.ID, 1);
    EXPECT_EQ(a.ResourceID, "Pic_A");
    EXPECT_EQ(a.Order, 0);
    ASSERT_EQ(a.Differences->size(), 3u);
    // Id is the position in the picture's list, and Difficulty is the number given there.
    EXPECT_EQ(a.Differences->at(1).Id, 1);
    EXPECT_EQ(a.Differences->at(1).Difficulty, 2);
    EXPECT_EQ(content.Pictures->at(1).ID, 2);

    const auto house = content.GetVanity(1);
    ASSERT_TRUE(house);
    EXPECT_EQ(house->LeagueToOpen, 2);
    EXPECT_FALSE(house->IsAvailable);
    ASSERT_EQ(house->Grades->size(), 4u);
    EXPECT_EQ(house->Grades->at(3)->GradeCosts->at(0)->CostType, VanityGradeCostType::VanityLevels);
    EXPECT_EQ(house->Grades->at(3)->GradeCosts->at(0)->Parameters, "9");

    EXPECT_EQ(content.Quests->size(), 5u);
    EXPECT_EQ(content.Quests->at(2)->Status, QuestStatus::Future);
    EXPECT_EQ(content.GetQuestGoal(8)->Type, QuestGoalType::UseHints);
    EXPECT_EQ(content.GetPromo("spring")->promo_positions->at(0)->PackToHide, 1);
    EXPECT_EQ(content.GetLeagueByOrder(2)->Title, "silver");
    EXPECT_FALSE(content.GetLeague(2)->StarsBonus);
}

TEST_F(ContentParsing, PacksAreSortedByDiscountKeepingServerOrderOnTies) {
    ASSERT_TRUE(ParseContent(kContent));
    std::vector<int> ids;
    for (const auto& pack : *content.ShopPacks) ids.push_back(pack->Id);
    // Comparing the whole order also covers ties: packs with equal discounts may not change places
    // between runs.
    EXPECT_EQ(ids, (std::vector<int>{2, 4, 1, 3}));
    EXPECT_TRUE(content.GetShopPack(2)->UsersChoise);
}

TEST_F(ContentParsing, DamagedPictureKeepsItsPreviousRecordAndIsLoggedOncePerPicture) {
    ASSERT_TRUE(ParseContent(kContent));
    // Three cases in one record: pic_b is damaged but known from before, pic_new is sound, and
    // pic_gone is damaged with nothing to fall back on. An empty list of differences is what
    // counts as damage.
    ASSERT_TRUE(ParseContent(R"({"vanity_items": [], "pictures": [
        {"id": "pic_b", "differences": []}, {"id": "pic_new", "differences": [1]}, {"id": "pic_gone", "differences": []}]})"));
    ASSERT_EQ(content.Pictures->size(), 3u);
    const PictureData& kept = content.Pictures->at(0);
    EXPECT_EQ(kept.ResourceID, "pic_b");
    EXPECT_EQ(kept.ID, 2);  // unchanged from the previous content
    EXPECT_EQ(kept.Differences->size(), 1u);
    // As a result two pictures carry ID 2 here: pic_b keeps its old one, and pic_new gets 2 for
    // being second in the list.
    EXPECT_EQ(content.Pictures->at(1).ID, 2);  // the running number counts damaged pictures too
    // With no earlier record the slot is still filled, by a blank picture whose Differences is
    // null, so positions match those in the record.
    EXPECT_EQ(content.Pictures->at(2).ResourceID, "");
    EXPECT_FALSE(content.Pictures->at(2).Differences);
    EXPECT_EQ(CountErrors("Picture pic_b was corrutpted. Data taken from old content!"), 1);
    EXPECT_EQ(CountErrors("Picture pic_gone was corrutpted."), 1);
}

// Each picture keeps its own list of differences, and a list held from one content stays whole
// after the next content replaces the pictures.
TEST_F(ContentParsing, ListsOfDifferencesArePerPictureAndOutliveTheirContent) {
    ASSERT_TRUE(ParseContent(R"({"vanity_items": [], "pictures": [
        {"id": "p1", "differences": [2]}, {"id": "p2", "differences": []},
        {"id": "p3", "differences": [0, 1]}, {"id": "p4", "differences": [1, 1, 2]}]})"));
    const auto difficulties = [](const DataList<DifferenceData>& list) {
        std::vector<std::pair<int, int>> out;
        for (const DifferenceData& d : *list) out.emplace_back(d.Id, d.Difficulty);
        return out;
    };
    using Pairs = std::vector<std::pair<int, int>>;
    // Pairs of Id and Difficulty. For p4 the list [1, 1, 2] becomes (0,1), (1,1), (2,2): equal
    // difficulties stay separate entries with their own Ids.
    const std::vector<Pairs> expected = {{{0, 2}}, {{0, 0}, {1, 1}}, {{0, 1}, {1, 1}, {2, 2}}};
    // Position 1 is left out because p2 has an empty list and no earlier record, so it holds no
    // differences.
    const std::size_t with[] = {0, 2, 3};
    for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_TRUE(content.Pictures->at(with[k]).Differences);
        EXPECT_EQ(difficulties(content.Pictures->at(with[k]).Differences), expected[k]) << with[k];
    }
    // Taken from p4, which the next content drops altogether; the held list must still give the
    // same three pairs.
    const DataList<DifferenceData> held = content.Pictures->at(3).Differences;
    ASSERT_TRUE(ParseContent(R"({"vanity_items": [], "pictures": [{"id": "p9", "differences": [0]}]})"));
    ASSERT_EQ(content.Pictures->size(), 1u);
    EXPECT_EQ(difficulties(held), expected[2]);
}

TEST_F(ContentParsing, AbsentOrEmptyPartsKeepWhatWasThereButPromotionsEmpty) {
    ASSERT_TRUE(ParseContent(kContent));
    const auto pictures = content.Pictures;
    const auto balance = content.Balance;
    // The balance, promo and quest goal parts are left out altogether, while the others are
    // present but empty. The vanity list has to be there even when empty, or the whole content
    // would be rejected.
    ASSERT_TRUE(ParseContent(
        R"({"vanity_items": [], "pictures": [], "shop_packs": [], "quests": [], "league": []})"));
    EXPECT_EQ(content.Pictures, pictures);
    EXPECT_EQ(content.Balance, balance);
    EXPECT_EQ(content.ShopPacks->size(), 4u);
    EXPECT_EQ(content.Quests->size(), 5u);
    EXPECT_EQ(content.QuestGoals->size(), 2u);
    EXPECT_EQ(content.League->size(), 2u);
    EXPECT_TRUE(content.Promos->empty());
    // The vanity list follows the record even when that is empty, unlike the pictures, packs,
    // quests and league above.
    EXPECT_TRUE(content.Vanity->empty());
    EXPECT_EQ(events, 2);
}

TEST_F(ContentParsing, MissingNicknameResourceKeepsTheOldList) {
    resources.nicknames = "Ann";
    ASSERT_TRUE(ParseContent(kContent));
    // Removes the resource between two parses. The second still succeeds and only logs an error.
    resources.nicknames.reset();
    ASSERT_TRUE(ParseContent(kContent));
    EXPECT_EQ(*content.Nicknames, std::vector<std::string>{"Ann"});
    EXPECT_EQ(CountErrors("can't load nicknames"), 1);
}

// The reason is the expected error text and holds the path to the lacking part, with indexes, such
// as vanity_items[0].grades.
struct RejectedCase {
    const char* name;
    const char* text;
    const char* reason;
};

class RejectedContent : public DataFixture, public testing::WithParamInterface<RejectedCase> {};

// The earlier parsers' work stays, the later ones do not run, and no event is raised.
TEST_P(RejectedContent, StopsAtTheParserThatLacksItsList) {
    // Starting from full content makes a kept league or promotion distinguishable from one that
    // was never filled.
    ASSERT_TRUE(ParseContent(kContent));
    // Drops the event raised by the first parse, so the zero expected below concerns the rejected
    // one alone.
    events = 0;
    const auto league = content.League;
    const auto promos = content.Promos;
    EXPECT_FALSE(ParseContent(GetParam().text));
    EXPECT_EQ(events, 0);
    EXPECT_EQ(CountErrors(GetParam().reason), 1);
    EXPECT_EQ(content.League, league);
    EXPECT_EQ(content.Promos, promos);
}

// The first four texts also bring a league with id 9, which would replace the old one if parsing
// went on. The last has no vanity_items either, yet the error names the balance record, because
// balance is parsed earlier. The case names become test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Parsers, RejectedContent,
    testing::Values(RejectedCase{"NoVanityItems",
                                 R"({"pictures": [{"id": "x", "differences": [0]}], "league": [{"id": 9}]})",
                                 "vanity_items is missing"},
                    RejectedCase{"NoGrades", R"({"vanity_items": [{"id": 1}], "league": [{"id": 9}]})",
                                 "vanity_items[0].grades is missing"},
                    RejectedCase{"NoUpgradeCosts",
                                 R"({"vanity_items": [{"id": 1, "grades": [{}]}], "league": [{"id": 9}]})",
                                 "vanity_items[0].grades[0].upgrade_costs is missing"},
                    RejectedCase{"NoPromoPositions",
                                 R"({"vanity_items": [], "promo": [{"id": "p"}], "league": [{"id": 9}]})",
                                 "promo[0].promo_positions is missing"},
                    RejectedCase{
                        "NoCostRecord",
                        R"({"balance": {"miss_penalty": {"coins": 1}, "open_hint_cost": {"coins": 1}}})",
                        "balance.reset_next_match_timer_cost is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentParsing, RejectionStopsAfterEarlierParsersWrote) {
    ASSERT_TRUE(ParseContent(kContent));
    // The text lacks vanity_items, so parsing stops there. A false result does not mean the
    // content is untouched: the single new picture has already replaced the old two.
    EXPECT_FALSE(
        ParseContent(R"({"pictures": [{"id": "x", "differences": [0]}], "shop_packs": [{"id": 9}]})"));
    EXPECT_EQ(content.Pictures->size(), 1u);   // ran before the vanity parser
    EXPECT_EQ(content.ShopPacks->size(), 4u);  // would have run after it
}

TEST_F(ContentParsing, AbsentContentFailsWithoutEvent) {
    EXPECT_FALSE(content.ParseServerContentData(nullptr));
    EXPECT_EQ(CountErrors("Content wasn't loaded"), 1);
    EXPECT_EQ(events, 0);
}

}  // namespace
