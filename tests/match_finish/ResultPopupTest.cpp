// The end of a match: the result popup over a real match on a stepped clock, its scenes, its
// list, its stars and its ways on; and the guard against a second match request.

#include <gtest/gtest.h>

#include "core/IAdsManager.h"
#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "match/FakeUser.h"
#include "match/UIDuelPopup.h"
#include "match/UIGameResultPopup.h"
#include "match/UIGameplayStars.h"
#include "match/UILosePanel.h"
#include "match/UIMissedDifferences.h"
#include "match/UIResultScoreElement.h"
#include "match/UIResultScoreView.h"
#include "match/UISceneFigure.h"
#include "match/UIWinPanel.h"
#include "tests/match_play/MatchWorld.h"
#include "ui/SimpleButton.h"
#include "ui/UIWaitPopup.h"

namespace match_play {
namespace {

// Plays a real match to a win or a loss and then examines the result popup that opens over it. Win
// and Lose bring the match to its completed state, Result finds the open popup, and UntilFinished
// lets its animations run out before a test reads the final texts, stars and buttons. Profile,
// content and language are set before the match is played, because the popup is built from what
// they hold at its end. The remaining helpers turn nodes into world rectangles, to check that
// parts of the layout stay clear of each other.
class ResultWorld : public MatchWorld {
  protected:
    ResultWorld() {
        auto texture = bundles.GetAsset("ui", "ui_result.png", engine::AssetKind::Texture);
        auto json = bundles.GetAsset("ui", "ui_result.atlas.json", engine::AssetKind::Text);
        if (texture && json) sprites->LoadAtlas(texture->bytes, json->Text(), "ui_result");
    }

    // Russian texts from the same table.
    void UseRussian() { locale.Use(2); }

    // Plays the level to a win by finding everything.
    void Win() {
        // Each turn either solves the picture in play or, when there is no active one, advances a
        // single frame, which carries the match through the change between pictures. The limit of
        // 900 turns ends the loop if the match does not complete.
        StartPlaying();
        // Stops on the frame of the completion, so the popup's times count from there.
        for (int i = 0; i < 900 && !Match()->GameCompleted; ++i) {
            UIPictureHolder* holder = Holder();
            if (holder && holder->InProgress() && holder->GetNode().ActiveInHierarchy())
                SolveCurrentPicture();
            else
                Step();
        }
        // A failed ASSERT leaves this helper only and the calling test carries on, so a test still
        // has to check the popup before using it.
        ASSERT_TRUE(Match()->GameCompleted);
    }
    // One find, then the bot takes the rest.
    void Lose() {
        content.Profile->WinstreakCount = 12;
        StartPlaying();
        // The second user is the opponent. The cast gives null if that session is not a FakeUser,
        // and the assertion stops the helper before the bot is used.
        auto* bot = dynamic_cast<FakeUser*>(Match()->Users.at(1).Session.get());
        ASSERT_TRUE(bot);
        TapArea(1);
        // The bot is driven directly with no step of the clock in between, so its finds take no
        // match time. Completion is tested between rounds of three difficulties, not within a
        // round, so TryFind may still be called after the deciding find.
        for (int i = 0; i < 50 && !Match()->GameCompleted; ++i)
            for (auto type : {DifferenceType::EASY, DifferenceType::MEDIUM, DifferenceType::HARD})
                bot->TryFind(type);
        Step();
        ASSERT_TRUE(Match()->GameCompleted);
    }
    UIGameResultPopup* Result() { return OpenPopup<UIGameResultPopup>(); }
    // Until the list has run and the continue button is there.
    void UntilFinished() {
        // The loop also ends when the popup has gone, since Result then gives null. The assertion
        // below tells that case and a popup that did not finish in 300 steps from success.
        for (int i = 0; i < 300 && Result() && !Result()->IsFinished(); ++i) Step();
        ASSERT_TRUE(Result() && Result()->IsFinished());
        StepFor(0.6);
    }
    // Null counts as not shown, so a part that was not created passes an EXPECT_FALSE. An inactive
    // parent hides its children too.
    static bool Shown(const engine::Component* c) { return c && c->GetNode().ActiveInHierarchy(); }
    static engine::Rect WorldRect(const engine::Node& node) {
        const engine::Rect r = node.LocalRect();
        // Either corner may come out lower or further left once scale is applied, so the smaller
        // coordinates become the origin and the differences are made positive.
        const engine::Vec2 a = node.LocalToWorld({r.x, r.y});
        const engine::Vec2 b = node.LocalToWorld({r.x + r.w, r.y + r.h});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        // The comparisons are strict, so rectangles that merely touch do not overlap: one spanning
        // x 0 to 10 and one starting at 10 are clear of each other.
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
    static bool Shown(const engine::Node* n) { return n && n->ActiveInHierarchy(); }
};

TEST_F(ResultWorld, AWinWithoutLeaguesShowsTheSceneTheStarsTheIconAndOnlyTheLeagueMessage) {
    content.Profile->GamesToUnlockLeagues = 3;
    Win();
    UIGameResultPopup* popup = Result();
    ASSERT_TRUE(popup);
    const auto& parts = popup->Layout();
    EXPECT_TRUE(Shown(parts.winTransofrm));
    EXPECT_FALSE(Shown(parts.loseTransofrm));
    EXPECT_EQ(sound.Count("win_windows"), 1);
    EXPECT_EQ(parts.winTransofrm->Layout().cup->CurrentClip(), "start");
    EXPECT_FALSE(Shown(parts.winTransofrm->Layout().league)) << "no league figure without leagues";
    StepFor(2.5);
    EXPECT_FALSE(Shown(parts.stars)) << "the stars wait for the scene";
    // The stars are hidden at 2.5 s and visible at 2.7 s, by which time the cup has also gone from
    // its start clip to idle.
    StepFor(0.2);
    EXPECT_EQ(parts.winTransofrm->Layout().cup->CurrentClip(), "idle");
    EXPECT_TRUE(Shown(parts.stars));
    EXPECT_FALSE(Shown(parts.continueButton));
    UntilFinished();
    EXPECT_EQ(parts.stars->LitStars(), 2);
    EXPECT_FLOAT_EQ(parts.stars->Fill(), 1.0f);
    EXPECT_FLOAT_EQ(parts.icon->Alpha(), 1.0f);
    EXPECT_FALSE(Shown(parts.leagueLabel));
    const auto& view = parts.resultScoreView->Layout();
    for (auto* line : view.elements) EXPECT_FALSE(Shown(line)) << "leagues locked: no score lines";
    EXPECT_FALSE(Shown(view.totalScore));
    EXPECT_EQ(view.leagueNotEnabledText->GetText(), "You won!\nWin 3 more to unlock the leagues.");
    EXPECT_EQ(parts.resultLabel->GetText(), "Continue");
    Screenshot("result_win_no_leagues_en");

    // The close button comes three seconds after the continue button.
    EXPECT_FALSE(Shown(parts.closeButton));
    // UntilFinished has already let 0.6 s pass after the finish, so these 2.5 s bring the total to
    // 3.1 s, just past the three seconds.
    StepFor(2.5);
    EXPECT_TRUE(Shown(parts.closeButton));
    // Continue after a win with the tutorials done goes straight into the next match.
    TapNode(parts.continueButton->GetNode());
    // The next match is set up over several frames, so the test waits for its duel popup, for at
    // most 300 steps.
    for (int i = 0; i < 300 && !OpenPopup<UIDuelPopup>(); ++i) Step();
    EXPECT_TRUE(OpenPopup<UIDuelPopup>());
}

TEST_F(ResultWorld, AWinWithLeaguesListsTheMedalsOfEachPictureTheTimeBonusIncluded) {
    FillContent(1, {}, true);
    Win();
    ASSERT_TRUE(Result());
    EXPECT_FALSE(Result()->ResultData().BonusScores) << "no current league";
    UntilFinished();
    // Every time bonus has reached the player's counter on the game screen by now.
    StepFor(8);
    GameUser& user = Match()->User();
    const auto& parts = Result()->Layout();
    const auto& view = parts.resultScoreView->Layout();
    ASSERT_TRUE(Shown(view.elements[0]));
    ASSERT_TRUE(Shown(view.elements[1]));
    EXPECT_FALSE(Shown(view.elements[2]));
    EXPECT_EQ(view.elements[0]->PictureLabel()->GetText(), "Picture 1: ");
    // What the list shows is what the player was credited, picture by picture.
    for (int line = 0; line < 2; ++line)
        EXPECT_EQ(view.elements[static_cast<std::size_t>(line)]->ScoreLabel()->GetText(),
                  std::to_string(user.PictureScores().at(line + 1)))
            << "picture " << line + 1;
    EXPECT_EQ(view.totalScoreLabel->GetText(), "Total score: " + std::to_string(user.TotalScore()));
    EXPECT_FALSE(Shown(view.leagueNotEnabledText));
    EXPECT_FLOAT_EQ(parts.icon->Alpha(), 1.0f);
    EXPECT_FALSE(Shown(parts.leagueLabel)) << "no bonus animation without a league";
    // The league figure depends on leagues being unlocked, not on the player being in one: there
    // is no current league here and it still shows.
    EXPECT_TRUE(Shown(parts.winTransofrm->Layout().league));
    Screenshot("result_win_leagues_en");
}

TEST_F(ResultWorld, ALossFillsNoStarShowsTheAvatarAndItsRetryMeetsTheWaitBetweenMatches) {
    FillContent(2, {PictureWith(5)}, true);
    Lose();
    UIGameResultPopup* popup = Result();
    ASSERT_TRUE(popup);
    const auto& parts = popup->Layout();
    EXPECT_TRUE(Shown(parts.loseTransofrm));
    EXPECT_FALSE(Shown(parts.winTransofrm));
    EXPECT_FALSE(Shown(parts.loseTransofrm->Layout().lightning)) << "the lightning waits for the cup";
    UntilFinished();
    int strikes = 0;
    // rfind with position 0 can match at the very start only, so this counts the sounds whose id
    // begins with the prefix, whatever follows it.
    for (const auto& id : sound.played) strikes += id.rfind("lose_window_lightning_", 0) == 0;
    EXPECT_GE(strikes, 1) << "the cup's lightning events play their sound";
    EXPECT_TRUE(Shown(parts.loseTransofrm->Layout().lightning));
    EXPECT_EQ(parts.stars->LitStars(), 0);
    EXPECT_FLOAT_EQ(parts.stars->Fill(), 0.0f);
    EXPECT_FLOAT_EQ(parts.icon->Alpha(), 1.0f) << "the defeat shows the player's avatar too";
    EXPECT_FALSE(Shown(parts.leagueLabel));
    EXPECT_FALSE(Shown(parts.adsOffer)) << "no advertising service: the offer stays hidden";
    EXPECT_TRUE(log.Contains(UIGameResultPopup::NO_ADS_MESSAGE));
    EXPECT_EQ(parts.resultLabel->GetText(), "Play again");
    // The video offer, when it shows, stands clear of "Play again" and of "Show differences".
    const engine::Rect offer = WorldRect(*parts.adsOffer);
    for (const engine::Node* other :
         {&parts.continueButton->GetNode(), &parts.showDifferencesButton->GetNode()})
        EXPECT_FALSE(Overlap(offer, WorldRect(*other))) << other->Name();
    Screenshot("result_lose_leagues_en");

    // The wait between matches runs after a loss: "Play again" meets it, not the main screen's
    // rewards.
    content.Balance->TimeBetweenMatches = 600;
    // The last match is stamped with the present time of the test's own clock, so the wait has
    // only just begun when the button is tapped. Both values must be in place before the tap.
    content.Profile->LastMatchTime = static_cast<std::int64_t>(rt.GetClock().UnixNow());
    TapNode(parts.continueButton->GetNode());
    StepFor(6);
    EXPECT_FALSE(Result());
    EXPECT_TRUE(OpenPopup<UIWaitPopup>()) << "a retry after a loss asks for the next match";
    EXPECT_EQ(ui->PopupManager().CurrentPopups().size(), 1u) << "only the wait popup, no shop over it";
    EXPECT_FALSE(OpenPopup<UIDuelPopup>()) << "the match waits for the countdown or its buy-off";
}

TEST_F(ResultWorld, AfterALossShowDifferencesRingsExactlyWhatThePlayerMissed) {
    FillContent(2, {PictureWith(5)}, true);
    Lose();
    UntilFinished();
    UIGameResultPopup* popup = Result();
    const auto& parts = popup->Layout();
    ASSERT_TRUE(Shown(parts.showDifferencesButton));
    // The list is computed from the match itself, separately from the view. Lose taps area 1 of
    // five and leaves the rest to the bot, so four remain: 2, 3, 4 and 5.
    const auto missed = UIMissedDifferences::Of(*Match());
    std::vector<int> ids;
    for (const auto& m : missed) {
        ids.push_back(m.id);
        EXPECT_TRUE(m.foundByBot) << m.id;
    }
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 4, 5})) << "the player found area 1";
    TapNode(parts.showDifferencesButton->GetNode());
    auto* view = scene->Root().GetComponentInChildren<UIMissedDifferences>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Shown().size(), 4u);
    // The popup is switched off rather than closed, so the pointer stays valid and the same popup
    // comes back after the tap.
    EXPECT_FALSE(popup->GetNode().ActiveSelf()) << "the view stands in for the popup";
    Step();
    Screenshot("missed_differences_en");
    TapWorld({540, 960});
    Step();
    EXPECT_TRUE(popup->GetNode().ActiveSelf());
    EXPECT_FALSE(scene->Root().GetComponentInChildren<UIMissedDifferences>());
}

// Reports that a video is ready and notes each requested type, but plays nothing and pays nothing,
// so the profile changes only where the test changes it.
struct RecordingAds : IAdsManager {
    std::vector<std::int32_t> shown;
    void Init() override {}
    bool IsReady() const override { return true; }
    void ShowRewardedVideo(std::int32_t type) override { shown.push_back(type); }
};

TEST_F(ResultWorld, AfterALossTheOfferAsksForAVideoForCoinsAndStaysWhileVideosAreLeft) {
    RecordingAds ads;
    entry.ads = &ads;
    // One left: the offer grows in, its tap asks for a video for coins, and once the new profile
    // has none left the offer goes.
    content.Profile->RewardedAdsCount = 1;
    FillContent(2, {PictureWith(5)}, true);
    Lose();
    UntilFinished();
    const auto& parts = Result()->Layout();
    ASSERT_TRUE(Shown(parts.adsOffer));
    StepFor(1);
    EXPECT_FLOAT_EQ(parts.adsOffer->LocalScale().x, 1.0f) << "the offer's appear animation ran";
    StepFor(2.5);
    Screenshot("result_lose_offer_en");
    TapNode(parts.adsBonusButton->GetNode());
    EXPECT_EQ(ads.shown, (std::vector<std::int32_t>{1}));
    // Asking for a video does not use up the offer. It goes once the profile's count is 0 and
    // Refresh has read it.
    EXPECT_TRUE(Shown(parts.adsOffer));
    content.Profile->RewardedAdsCount = 0;
    Result()->Refresh();
    EXPECT_FALSE(Shown(parts.adsOffer));
    // The entry holds a plain pointer to a local of this test, while the fixture lives on after
    // the body, so the pointer is cleared before the local goes.
    entry.ads = nullptr;
}

TEST_F(ResultWorld, WithNoVideoLeftTodayTheLossOffersNone) {
    RecordingAds ads;
    entry.ads = &ads;
    content.Profile->RewardedAdsCount = 0;  // the server would not pay for another
    FillContent(2, {PictureWith(5)}, true);
    Lose();
    UntilFinished();
    // The advertising service reports ready, so it is the count of 0 that keeps the offer hidden.
    EXPECT_FALSE(Shown(Result()->Layout().adsOffer));
    entry.ads = nullptr;
}

TEST_F(ResultWorld, RussianPopupsWithAndWithoutLeagues) {
    UseRussian();
    content.Profile->GamesToUnlockLeagues = 2;
    FillContent(2, {PictureWith(5)}, false);
    Lose();
    UntilFinished();
    // After a loss the text is a plain defeat message. The 2 games still needed for the leagues
    // are not mentioned, unlike the text after a win.
    EXPECT_EQ(Result()->Layout().resultScoreView->Layout().leagueNotEnabledText->GetText(),
              "Поражение. Попробуй ещё раз!");
    Screenshot("result_lose_no_leagues_ru");
}

TEST_F(ResultWorld, RussianWinWithLeagues) {
    // This has to be a copy taken before the switch, because the locale's table holds the Russian
    // texts afterwards.
    const auto english = locale.texts;
    UseRussian();
    FillContent(1, {}, true);
    Win();
    UntilFinished();
    const auto& parts = Result()->Layout();
    const auto& view = parts.resultScoreView->Layout();
    ASSERT_TRUE(Shown(view.elements[0]));
    ASSERT_TRUE(Shown(view.elements[1]));
    EXPECT_EQ(view.elements[0]->PictureLabel()->GetText(), "Картинка 1: ");
    EXPECT_EQ(view.elements[1]->PictureLabel()->GetText(), "Картинка 2: ");
    EXPECT_EQ(view.totalScoreLabel->GetText(),
              "Итого очков: " + std::to_string(Match()->User().TotalScore()));
    EXPECT_EQ(parts.resultLabel->GetText(), "Продолжить");
    // Nothing on the popup is left in English (texts the two languages share aside).
    for (const auto* text : Result()->GetNode().GetComponentsInChildren<engine::Text>()) {
        for (const auto& [key, value] : english) {
            // Texts of a single character are skipped, as they would turn up inside almost any
            // label, and so are texts that are the same in both languages.
            if (value.size() > 1 && value != locale.texts[key] &&
                text->GetText().find(value) != std::string::npos)
                ADD_FAILURE() << text->GetNode().Name() << " shows the English \"" << value << "\" (" << key
                              << ")";
        }
    }
    Screenshot("result_win_leagues_ru");
}

// A win in a league shows the league's bonus ("League", a star and the bonus) beside the star
// bar, clear of the bar and of its stars; `column` is the language (1 English, 2 Russian).
class LeagueBonusWorld : public ResultWorld, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(LeagueBonusWorld, AWinInALeagueShowsItsBonusClearOfTheStarBar) {
    locale.Use(GetParam());
    // The league must be in the profile before the match is played. Its stars bonus of 5 is the
    // number that the popup's label has to show.
    content.Profile->League = std::make_shared<League>();
    content.Profile->League->Current = std::make_shared<CurrentLeague>();
    content.Profile->League->Current->StarsBonus = 5;
    FillContent(1, {}, true);
    Win();
    UntilFinished();
    const auto& parts = Result()->Layout();
    ASSERT_TRUE(Shown(parts.leagueLabel));
    ASSERT_TRUE(Shown(parts.leagueScore));
    EXPECT_EQ(parts.bonusValueLabel->GetText(), "5");
    // The list holds the bar and the images directly under it. Images nested deeper are left out
    // by the parent check.
    std::vector<const engine::Node*> bar{&parts.stars->GetNode()};
    for (const auto* star : parts.stars->GetNode().GetComponentsInChildren<engine::Image>())
        if (star->GetNode().Parent() == &parts.stars->GetNode()) bar.push_back(&star->GetNode());
    for (const engine::Node* bonus : {parts.leagueLabel, parts.leagueScore})
        for (const engine::Node* other : bar)
            EXPECT_FALSE(Overlap(WorldRect(*bonus), WorldRect(*other)))
                << bonus->Name() << " over " << other->Name();
    Screenshot(GetParam() == 1 ? "result_win_league_bonus_en" : "result_win_league_bonus_ru");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LeagueBonusWorld, ::testing::Values(1u, 2u));

TEST_F(ResultWorld, ASecondPlayWhileAMatchIsBeingSetUpIsIgnored) {
    gameplay->StartMatch();
    // The second request comes in the same frame as the first and the third one frame later, so
    // the guard is tried both before and after the setup has had a step.
    gameplay->StartMatch();
    Step();
    gameplay->StartMatch();
    StepFor(1);
    int duels = 0;
    // The popups are counted by type, so one of another kind does not disturb the result; a
    // request that slipped through would make it 2.
    for (UIBasePopup* p : ui->PopupManager().CurrentPopups())
        duels += dynamic_cast<UIDuelPopup*>(p) != nullptr;
    EXPECT_EQ(duels, 1);
    EXPECT_TRUE(log.Contains(GameplayManager::ALREADY_STARTING_MESSAGE));
    StepFor(3.5);
    ASSERT_TRUE(Match());
    // With 4.5 s gone the setup has ended: the ignored requests have neither left the manager in
    // its setting-up state nor kept the first match from starting.
    EXPECT_FALSE(gameplay->IsSettingUp());
    EXPECT_TRUE(gameplay->IsActive());
}

}  // namespace
}  // namespace match_play
