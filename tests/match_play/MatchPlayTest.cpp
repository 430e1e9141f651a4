// A match as the player plays it, headless on the hand-stepped clock: the duel popup and its
// countdown, taps on both copies through the input system, the picture pair's bookkeeping, the
// misclick lock and the penalty popup, hints, quitting, and the screenshots of each.

#include <set>

#include "MatchWorld.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Text.h"
#include "match/FakeUser.h"
#include "match/RealUser.h"
#include "match/UICurrentPictureProgress.h"
#include "match/UIDifferenceStatus.h"
#include "match/UIDuelPopup.h"
#include "match/UIDuelUserView.h"
#include "match/UIGameScreen.h"
#include "match/UIGameplayLock.h"
#include "match/UIPenaltyPopup.h"
#include "match/UIPictureAnimation.h"
#include "match/UIScoreElement.h"
#include "match/UIStageProgress.h"
#include "server/ServerManager.h"
#include "tests/support/PixelDiff.h"
#include "ui/SimpleButton.h"
#include "ui/UIInformPopup.h"

namespace match_play {
namespace {

// Gives null for a null match and for a screen of another type. The tests dereference the result
// directly, so they call it only once a match has started.
UIGameScreen* Screen(GameData* match) {
    return match ? dynamic_cast<UIGameScreen*>(match->UIGameScreen) : nullptr;
}

// The first level asks for two pictures of five differences, so the match runs through one slide
// between pictures and completes with the second solved picture.
TEST_F(MatchWorld, FirstLevelAloneFromTheDuelToTheWin) {
    gameplay->StartMatch();
    Step();
    auto* duel = OpenPopup<UIDuelPopup>();
    ASSERT_TRUE(duel);
    EXPECT_EQ(duel->Layout().startsInLabel->GetText(), "Starts in: 00:03");
    EXPECT_EQ(duel->Layout().pictureConditionText->GetText(), "2");
    EXPECT_EQ(duel->Layout().differencesConditionText->GetText(), "5");
    EXPECT_EQ(duel->Layout().stageProgresses[0]->Count(), 5);
    // Stage views are indexed from 0, so index 2 would belong to a third picture. With two
    // pictures to solve it has to be hidden.
    EXPECT_FALSE(duel->Layout().stageProgresses[2]->GetNode().ActiveSelf());
    StepFor(1.0);
    Screenshot("duel_popup");
    EXPECT_EQ(duel->Layout().startsInLabel->GetText(), "Starts in: 00:02");
    // About 3.1 s have passed since the popup opened: the three-second countdown is over but its
    // closing second is not. The next 1.2 s bring the total to about 4.3 s, past both, and the
    // match exists.
    StepFor(2.1);
    EXPECT_FALSE(Match()) << "the duel confirms only a second after 00:00";
    StepFor(1.2);
    ASSERT_TRUE(Match());
    EXPECT_FALSE(OpenPopup<UIDuelPopup>());
    EXPECT_EQ(Match()->Users.size(), 1u) << "the first level is played alone";
    EXPECT_TRUE(gameplay->IsActive());

    // Areas 3, 1 and 5 of the five-area picture, then area 3 again in the other copy.
    TapArea(3, true);
    TapArea(1, false);
    TapArea(5, true);
    // The count so far is the baseline, since the taps above may have clicked already. The two
    // repeated taps on area 3, one in each copy, must leave it unchanged.
    const int clicks = sound.Count("tap_click");
    TapArea(3, false);
    TapArea(3, true);
    EXPECT_EQ(sound.Count("tap_click"), clicks) << "a found area ignores taps";
    // Slot i stands for area i + 1 and holds the turn in which it was found, with 0 for an area
    // still hidden. Area 3 came first, so slot 2 holds 1; area 1 came second, so slot 0 holds 2;
    // area 5 came third, so slot 4 holds 3. The repeated taps add nothing.
    EXPECT_EQ(Holder()->FoundedDifferences(), (std::vector<int>{2, 0, 1, 0, 3}));
    EXPECT_EQ(Match()->TotalDifferencesFound, 3);
    EXPECT_TRUE(Holder()->PictureWithoutDifferences()->Difference(3)->WasFounded) << "both copies open";
    EXPECT_EQ(Screen(Match())->Layout().currentPictureProgress->DifferencesLeft(), 2);
    StepFor(1.6);
    Screenshot("game_screen_no_leagues");

    SolveCurrentPicture();
    StepFor(2.5);
    // The wait covers the slide, after which the current holder is the second picture's. Order and
    // index count pictures from 1.
    ASSERT_TRUE(Holder());
    EXPECT_EQ(Holder()->Order(), 2);
    EXPECT_EQ(Screen(Match())->CurrentPictureIndex(), 2);
    EXPECT_FALSE(ui->IsLocked()) << "the slide's lock is released at its end";
    SolveCurrentPicture();
    StepFor(3);
    EXPECT_TRUE(Match()->GameCompleted);
    EXPECT_FALSE(gameplay->IsActive());
    EXPECT_EQ(sound.Count("win_jingle_window"), 1);
}

TEST_F(MatchWorld, ABotsFindsMoveItsPanelButNoDotOfThePlayersPicture) {
    FillContent(3, {}, true);
    StartPlaying();
    ASSERT_EQ(Match()->Users.size(), 2u);
    UIGameScreen* screen = Screen(Match());
    UICurrentPictureProgress* progress = screen->Layout().currentPictureProgress;
    // The bot's finds are reported straight to its session, so the test doesn't depend on when the
    // bot would play. The difference index here counts from 0 while Difference() counts from 1, so
    // index 1 in the next call goes with the type of Difference(2).
    Match()->Users[1].Session->NotifyDifferenceFound(1, 0, DifferenceType::EASY);
    Match()->Users[1].Session->NotifyDifferenceFound(
        1, 1, Holder()->PictureWithDifferences()->Difference(2)->Type());
    Step();
    EXPECT_EQ(progress->DifferencesLeft(), 5);
    for (int d = 0; d < 5; ++d) EXPECT_FALSE(progress->Dots()->Dot(d)->IsFounded());
    EXPECT_TRUE(progress->ShowsLose()) << "the bot is ahead";
    auto* botPanel = dynamic_cast<UIScoreElement*>(Match()->Users[1].View);
    auto* playerPanel = dynamic_cast<UIScoreElement*>(Match()->Users[0].View);
    EXPECT_EQ(botPanel->TotalDifferencesFounded, 2);
    // Ranks count from 0 for the leader: two finds against none put the bot first and the player
    // second.
    EXPECT_EQ(botPanel->Rank(), 0);
    EXPECT_EQ(playerPanel->Rank(), 1);

    // The player's finds of the same differences are worth nothing; new ones score.
    TapArea(1);
    TapArea(3);
    // The total equals the score of area 3 alone. Area 1 is the bot's index 0, taken before the
    // player's tap, so it adds nothing to the score although its dot below still opens.
    EXPECT_EQ(Match()->User().TotalScore(),
              Match()->GetContent().Balance->ScoresByDifficulty->at(
                  static_cast<std::size_t>(Holder()->PictureWithDifferences()->Difference(3)->Type())));
    EXPECT_TRUE(progress->Dots()->Dot(0)->IsFounded());
    EXPECT_FALSE(progress->ShowsLose()) << "level again";
    StepFor(1.6);
    Screenshot("game_screen_leagues");
}

// Every fourth miss spends one warning: 2 are left after four misses, 1 after eight and 0 after
// twelve. The first two overflows lock the pictures for a while; the third opens the penalty popup
// instead.
TEST_F(MatchWorld, MisclicksLockThePicturesThenThePenaltyPopupRefusedEndsTheMatch) {
    StartPlaying();
    UIGameplayLock* lock = Screen(Match())->Layout().lock;
    for (int i = 0; i < 3; ++i) Miss();
    EXPECT_FALSE(lock->IsLocked());
    EXPECT_EQ(Match()->TotalMissClicks, 3);
    Miss();
    EXPECT_TRUE(lock->IsLocked());
    EXPECT_EQ(Match()->MissclickWarningsLeft, 2);
    EXPECT_EQ(sound.Count("warning"), 1);
    // The lock tells how many warnings are left before the penalty.
    std::string lockTexts;
    for (auto* text : lock->GetNode().GetComponentsInChildren<engine::Text>())
        lockTexts += text->GetText() + "|";
    EXPECT_NE(lockTexts.find("Warnings left: 2"), std::string::npos) << lockTexts;
    StepFor(1.5);
    Screenshot("lock");
    TapArea(1);
    EXPECT_EQ(Holder()->FoundDifferencesCount(), 0) << "the lock swallows taps on the pictures";
    // With the 1.5 s above this makes at least 5.5 s since the lock went up, enough for it to
    // open. The next round of misses has to wait for that, because a locked screen swallows taps.
    StepFor(4);
    EXPECT_FALSE(lock->IsLocked());

    for (int i = 0; i < 4; ++i) Miss();
    EXPECT_TRUE(lock->IsLocked());
    EXPECT_EQ(Match()->MissclickWarningsLeft, 1);
    StepFor(5.5);
    EXPECT_FALSE(OpenPopup<UIPenaltyPopup>());
    for (int i = 0; i < 4; ++i) Miss();
    Step();
    EXPECT_EQ(Match()->MissclickWarningsLeft, 0);
    EXPECT_FALSE(lock->IsLocked()) << "with no warnings left the penalty replaces the lock";
    auto* penalty = OpenPopup<UIPenaltyPopup>();
    ASSERT_TRUE(penalty);
    EXPECT_EQ(sound.Count("fine_window"), 1);
    // Its own words: the price to go on, and that closing it loses the match.
    engine::Node* description = penalty->GetNode().Find("Body/Description");
    ASSERT_TRUE(description);
    const std::string said = description->GetComponent<engine::Text>()->GetText();
    EXPECT_NE(said.find("Pay 20 coins"), std::string::npos) << said;
    EXPECT_NE(said.find("the match will be lost"), std::string::npos) << said;
    EXPECT_EQ(said.find("Take a breath"), std::string::npos) << "not the lock's text";
    StepFor(0.5);
    Screenshot("penalty_popup");
    // Refusing to pay is what ends the match here: it completes as a loss, with the losing jingle
    // played once.
    TapNode(penalty->CancelButton()->GetNode());
    StepFor(1);
    EXPECT_TRUE(Match()->GameCompleted);
    EXPECT_EQ(sound.Count("lose_jingle_window"), 1);
}

TEST_F(MatchWorld, ANewPlayerMissingOverAndOverInTheFirstMatchIsOnlyEverWarned) {
    tutorial.fullComplete = false;
    tutorial.firstMatch = true;
    tutorial.active = true;
    tutorial.current = TutorialType::FirstMatch;
    tutorial.stage = TutorialStageType::FirstMatch_1;
    StartPlaying();
    UIGameplayLock* lock = Screen(Match())->Layout().lock;
    // Three overflows are as many as it takes to reach the penalty popup in an ordinary match, so
    // the third pass is the one that shows the first match is exempt.
    for (int overflow = 0; overflow < 3; ++overflow) {
        for (int i = 0; i < GameData::MISSCLICKS_PER_WARNING; ++i) Miss();
        Step();
        EXPECT_TRUE(lock->IsLocked()) << "overflow " << overflow + 1;
        EXPECT_FALSE(OpenPopup<UIPenaltyPopup>()) << "no fine in the first match";
        // The half second beyond the lock's duration makes sure it is open before the next pass,
        // whose misses would otherwise not count.
        StepFor(RealUser::MISS_PENALTY_DURATION + 0.5);
        EXPECT_FALSE(lock->IsLocked());
    }
    // Twelve misses on, the pictures answer again.
    TapArea(1);
    EXPECT_EQ(Holder()->FoundDifferencesCount(), 1);
    EXPECT_FALSE(Match()->GameCompleted);
    Match()->CompleteGame();
}

TEST_F(MatchWorld, WithoutANicknameTheDuelNamesThePlayerInCapitalsInEitherLanguage) {
    struct Case {
        std::size_t column;
        const char* shown;
    };
    // Column 1 is English and column 2 Russian. The language is set and the nickname cleared
    // before the duel opens, since the popup's label is read one step after the match is started.
    for (const Case& c : {Case{1, "YOU"}, Case{2, "ВЫ"}}) {
        locale.Use(c.column);
        content.Profile->Nickname.clear();
        gameplay->StartMatch();
        Step();
        auto* duel = OpenPopup<UIDuelPopup>();
        ASSERT_TRUE(duel);
        EXPECT_EQ(duel->Layout().player->Name()->GetText(), c.shown);
        // Long enough for the countdown and its closing second, so there is a running match to
        // complete. Completing it, hiding its popups and waiting leaves the screen free for the
        // next language's duel.
        StepFor(4.5);
        ASSERT_TRUE(Match());
        gameplay->CompleteGame(-1);
        ui->PopupManager().HideAll();
        StepFor(4);
    }
}

// At phone size (540 x 960, half the reference size) every text on the game screen stands at least
// 12 px high and every progress dot 8 px, in English and in Russian; the rival never wears the
// player's own avatar.
TEST_F(MatchWorld, TheGameScreenIsReadableAtPhoneSizeInBothLanguages) {
    // Turns reference units into window pixels: 540 / 1080 = 0.5. At a world scale of 1 a font
    // size of 24 gives exactly the 12 px asked for, and a dot 16 units high gives 8 px.
    const float toScreen = static_cast<float>(WIDTH) / 1080;
    // Measures how long one local unit of height becomes in the world, which takes in the scale of
    // every ancestor. Only the vertical difference is used, so it holds for nodes that are not
    // rotated.
    auto worldScale = [](const engine::Node& node) {
        const engine::Vec2 a = node.LocalToWorld({0, 0}), b = node.LocalToWorld({0, 1});
        return std::abs(b.y - a.y);
    };
    for (std::size_t column : {1u, 2u}) {
        locale.Use(column);
        FillContent(3, {}, true);
        StartPlaying();
        TapArea(1);
        StepFor(1.6);
        auto* screen = Screen(Match());
        ASSERT_TRUE(screen);
        float smallest = 1e9f;
        std::string which;
        for (auto* text : screen->GetNode().GetComponentsInChildren<engine::Text>()) {
            // Hidden and empty texts are left out because the player doesn't see them; a tiny one
            // among them must not decide the minimum.
            if (!text->GetNode().ActiveInHierarchy() || text->GetText().empty()) continue;
            const float px = text->FontSize() * worldScale(text->GetNode()) * toScreen;
            // The node's name and words are kept with the minimum so that a failure tells which
            // text is too small.
            if (px < smallest) smallest = px, which = text->GetNode().Name() + " \"" + text->GetText() + "\"";
        }
        EXPECT_GE(smallest, 12.0f) << which << " (language column " << column << ")";
        float smallestDot = 1e9f;
        for (auto* dot : screen->GetNode().GetComponentsInChildren<UIDifferenceStatus>()) {
            if (!dot->GetNode().ActiveInHierarchy()) continue;
            smallestDot =
                std::min(smallestDot, dot->GetNode().Size().y * worldScale(dot->GetNode()) * toScreen);
        }
        EXPECT_GE(smallestDot, 8.0f);
        EXPECT_NE(Match()->Users.at(1).UserData.IconID(), Match()->User().UserData.IconID());
        Screenshot(column == 1 ? "game_screen_phone_en" : "game_screen_phone_ru");
        SolveCurrentPicture();
        StepFor(1.4);
        Screenshot(column == 1 ? "picture_done_phone_en" : "picture_done_phone_ru");
        EXPECT_FALSE(Screen(Match())->Layout().completePictureAnimation->IsLifted())
            << "no tutorial: in place";
        gameplay->CompleteGame(-1);
        ui->PopupManager().HideAll();
        StepFor(4);
    }
    // The rival's draw leaves the player's icon out and reaches every other one.
    std::set<std::string> drawn;
    // Draws among icons 1 to 4 with 3 excluded. If the three others are equally likely, the chance
    // that 200 draws miss one of them is about 3 × (2/3)^200, which is practically nil, so the
    // exact set can be compared.
    for (int i = 0; i < 200; ++i) drawn.insert(GameplayManager::RivalIcon(4, "icon_element_3"));
    EXPECT_EQ(drawn, (std::set<std::string>{"icon_element_1", "icon_element_2", "icon_element_4"}));
}

// A tutorial step that opens while a picture completes dims the screen: the check mark is drawn
// above that dimming until it has faded (outside a tutorial it stays in place).
TEST_F(MatchWorld, ThePictureDoneCheckMarkStandsAboveTheTutorialsDimming) {
    // The active tutorial is what lifts the check mark: the phone-size test solves a picture
    // without one and finds it not lifted.
    tutorial.active = true;
    StartPlaying();
    UIPictureAnimation* done = Screen(Match())->Layout().completePictureAnimation;
    SolveCurrentPicture();
    StepFor(1.2);
    ASSERT_TRUE(done->IsShown());
    EXPECT_TRUE(done->IsLifted());
    // Now 3.7 s after the picture was solved, against 1.2 s for the checks above, so the animation
    // has had time to fade and hand the mark back to its place.
    StepFor(2.5);
    EXPECT_FALSE(done->IsLifted()) << "back in place once it has faded";
}

// Requests dropped for lack of network never answer: the interface and the hint button come back.
TEST_F(MatchWorld, UnansweredPenaltyPaymentAndHintPurchaseReleaseTheInterface) {
    ServerManager server(rt.Routines());  // never initialised: every request is dropped
    // The entry point holds a plain pointer to this local server, so it has to be cleared before
    // the server goes out of scope at the end of the test.
    entry.server = &server;
    StartPlaying();
    gameplay->OpenHint();
    EXPECT_TRUE(gameplay->IsProcessingHint());
    gameplay->OpenHint();  // a second request while one waits does nothing
    StepFor(GameplayManager::ANSWER_TIMEOUT + 0.5);
    EXPECT_FALSE(gameplay->IsProcessingHint());
    // A hint that was never answered must not be counted as used, or the match would report a hint
    // the player didn't get.
    EXPECT_EQ(Match()->User().HintsUsed, 0);

    // With no warnings left a single overflow of four misses goes straight to the penalty popup,
    // without the two locks before it.
    Match()->MissclickWarningsLeft = 0;
    for (int i = 0; i < 4; ++i) Miss();
    Step();
    auto* penalty = OpenPopup<UIPenaltyPopup>();
    ASSERT_TRUE(penalty);
    TapNode(penalty->ConfirmButton()->GetNode());
    EXPECT_TRUE(ui->IsLocked());
    EXPECT_TRUE(penalty->IsPaying());
    // Confirming locked the whole interface while the payment waits. Only the popup's own timeout
    // can release it here, as no answer will come.
    StepFor(UIPenaltyPopup::PAYMENT_TIMEOUT + 0.5);
    EXPECT_FALSE(ui->IsLocked());
    EXPECT_EQ(OpenPopup<UIPenaltyPopup>(), penalty) << "the popup stays for another try";
    EXPECT_FALSE(Match()->GameCompleted);
    entry.server = nullptr;
    Match()->CompleteGame();
}

TEST_F(MatchWorld, WithoutTheCoinsNoHintIsAskedFor) {
    // A bought hint costs 40 coins in this world, so 10 are too few. The processing flag is read
    // right after the call, so the refusal has to come at once and not from a later answer.
    content.Profile->Coins = 10;
    StartPlaying();
    gameplay->OpenHint();
    EXPECT_FALSE(gameplay->IsProcessingHint());
}

TEST_F(MatchWorld, TheBackKeyAsksToQuitAndConfirmingLosesTheMatch) {
    StartPlaying();
    input->InjectKeyDown(engine::Key::Back);
    input->InjectKeyUp(engine::Key::Back);
    StepFor(0.5);
    auto* question = OpenPopup<UIInformPopup>();
    ASSERT_TRUE(question);
    // The question alone changes nothing: the match goes on behind it until the player confirms,
    // and only then is it lost.
    EXPECT_FALSE(Match()->GameCompleted);
    question->OnConfirm();
    StepFor(0.5);
    EXPECT_TRUE(Match()->GameCompleted);
    EXPECT_EQ(sound.Count("lose_jingle_window"), 1);
}

TEST_F(MatchWorld, ABotTakingTheLastDifferenceWinsAtOnce) {
    // A single picture of five differences makes its last difference the last of the match, so the
    // bot's find of it ends everything.
    FillContent(2, {PictureWith(5)});
    content.Profile->WinstreakCount = 12;  // the bot may take the last difference without stalling
    StartPlaying();
    auto* bot = dynamic_cast<FakeUser*>(Match()->Users.at(1).Session.get());
    ASSERT_TRUE(bot);
    TapArea(1);
    // The bot is asked for each type in turn because the picture's mix of types isn't fixed here,
    // and the limit of 50 rounds keeps a stalled bot from hanging the test. Completion is checked
    // only between rounds, so up to two more calls can follow the winning find, and TryFind has to
    // tolerate them.
    for (int i = 0; i < 50 && !Match()->GameCompleted; ++i)
        for (auto type : {DifferenceType::EASY, DifferenceType::MEDIUM, DifferenceType::HARD})
            bot->TryFind(type);
    Step();
    EXPECT_TRUE(Match()->GameCompleted);
    EXPECT_FALSE(bot->IsActive);
    EXPECT_EQ(sound.Count("lose_jingle_window"), 1);
}

TEST(PictureLayoutTest, RefusesDamagedLayoutsWithTheReason) {
    // Parses the sound layout afresh on every call, so that the damage done in one case can't leak
    // into the next.
    auto base = [] {
        return nlohmann::json::parse(R"({"format": "dovetide-picture-layout", "version": 1, "id": "p",
            "width": 100, "height": 70, "image": "p_base", "differences": [
            {"id": 1, "difference_type": 0, "rect": {"x": 10, "y": 10, "w": 20, "h": 20},
             "polygon": [[10, 10], [30, 10], [30, 30]]},
            {"id": 2, "difference_type": 2, "rect": {"x": 50, "y": 10, "w": 20, "h": 20},
             "polygon": [[50, 10], [70, 10], [70, 30]]}]})");
    };
    std::string error;
    auto good = PictureLayout::Parse(base(), &error);
    ASSERT_TRUE(good) << error;
    // The list counts from 0, so at(1) is the difference with id 2, whose type 2 reads as HARD.
    EXPECT_EQ(good->differences.at(1).type, DifferenceType::HARD);
    // Layout coordinates run from the top left corner downwards, local ones from the centre
    // upwards. In the 100 x 70 picture x is 10 - 50 = -40 and y is 35 - 10 = 25.
    EXPECT_EQ(good->ToLocal(10, 10), (engine::Vec2{-40, 25}));

    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> damage;
        const char* reason;
    };
    // Each case breaks one thing in an otherwise good layout, so the reason given can only come
    // from that damage. The gap case turns the ids 1, 2 into 1, 3, though two differences must be
    // numbered 1..2.
    const Case cases[] = {
        {"format", [](auto& j) { j["format"] = "other"; }, "not a picture layout"},
        {"version", [](auto& j) { j["version"] = 2; }, "version"},
        {"size", [](auto& j) { j["width"] = 0; }, "size"},
        {"gap", [](auto& j) { j["differences"][1]["id"] = 3; }, "run 1..2"},
        {"type", [](auto& j) { j["differences"][0]["difference_type"] = 5; }, "unknown type"},
        {"polygon", [](auto& j) { j["differences"][0]["polygon"] = nlohmann::json::array(); }, "tap area"},
        {"rect", [](auto& j) { j["differences"][0]["rect"]["w"] = -1; }, "rectangle"},
    };
    for (const Case& c : cases) {
        auto doc = base();
        c.damage(doc);
        // Cleared so that a message left by the previous case can't pass for this one's.
        error.clear();
        EXPECT_FALSE(PictureLayout::Parse(doc, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

// The renderer's fast paths (scaled copies cut to the frame, opaque sprites of sheets drawn without
// blending) leave the game screen mid-match as it was, but where a cut edge samples.
TEST_F(MatchWorld, GameScreenLooksTheSameWithAndWithoutTheRenderersFastPaths) {
    auto* sdl = dynamic_cast<engine::SdlRenderer*>(renderer.get());
    ASSERT_NE(sdl, nullptr);
    gameplay->StartMatch();
    StepFor(4);
    ASSERT_TRUE(Match());
    TapArea(1, true);
    StepFor(0.5);
    // Both frames are drawn from the same scene state, with no step between them, so nothing has
    // moved and the drawing paths alone can make them differ. The first must be read back before
    // the second is drawn over it.
    scene->RenderFrame(*renderer);
    const auto fast = renderer->ReadPixels();
    sdl->SetFastPaths(false);
    scene->RenderFrame(*renderer);
    const auto reference = renderer->ReadPixels();
    ASSERT_TRUE(fast && reference);
    const test::PixelDiff diff = test::ComparePixels(*fast, *reference);
    // The limits are 2 % of the pixels for any difference and 0.2 % for a large one. In a 540 x
    // 960 window, 518400 pixels, that is fewer than 10368 and fewer than 1036.
    EXPECT_LT(diff.differing, fast->width * fast->height / 50) << "pixels that differ";
    EXPECT_LT(diff.far, fast->width * fast->height / 500) << "pixels that differ a lot";
}

}  // namespace
}  // namespace match_play
