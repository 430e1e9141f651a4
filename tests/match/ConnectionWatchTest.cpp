// The local player's connection watch: a lost network pauses every participant once and shows the
// no-connection notice until the network is back; then everyone continues.

#include <gtest/gtest.h>

#include "engine/device/DeviceInfo.h"
#include "match/GameData.h"
#include "match/RealUser.h"
#include "tests/match/MatchFixture.h"
#include "tests/ui/UITestFixture.h"
#include "ui/UIInformPopup.h"

using namespace match_test;

namespace {

// Counts each Pause and Continue call before passing it to the base class, so a repeated call
// shows in the counts even when IsPaused stays the same. Start ends at once, so this participant
// finds nothing by itself.
struct CountingUser : AbstractGameUser {
    CountingUser(engine::Scheduler& s, const Content& c) : AbstractGameUser(s, c) {}
    int pauses = 0, continues = 0;
    int ID() const override { return 1; }
    engine::Routine Start(std::shared_ptr<RoundData>) override { co_return; }
    void Pause() override {
        ++pauses;
        AbstractGameUser::Pause();
    }
    void Continue() override {
        ++continues;
        AbstractGameUser::Continue();
    }
};

class ConnectionWatchTest : public ui_test::UIFixture {
  protected:
    ConnectionWatchTest() {
        entry.device = &device;
        FillBalance(content);
        round = Round({Picture(1, 0, {0, 1})});
        data.CurrentLevel = Level({round});
        data.CurrentRound = round;
        data.UIGameScreen = &screen;
        data.Users.emplace_back(UserData("me", ""));
        data.Users[0].Session = local = std::make_shared<RealUser>(data, rt.Routines());
        data.Users.emplace_back(UserData("bot", ""));
        data.Users[1].Session = bot = std::make_shared<CountingUser>(rt.Routines(), content);
        for (auto& user : data.Users) user.SetRoundData(*round);
        // Started last: the routine creates the picture holders through data.UIGameScreen, and the
        // tests use screen.holders[0] right after construction.
        host.Start(local->Start(round));
    }
    // Searches the open popups anew on each call and gives null when none is an inform popup. The
    // tests call it again after each step, since the popup found before may have been closed by
    // then.
    UIInformPopup* Notice() {
        for (auto* popup : Popups().CurrentPopups()) {
            if (auto* inform = dynamic_cast<UIInformPopup*>(popup)) return inform;
        }
        return nullptr;
    }
    void SetNetwork(bool up) {
        device.SetReachability(up ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                  : engine::NetworkReachability::NotReachable);
    }

    engine::DeviceInfo device{engine::DeviceFacts{}};
    Content content;
    GameData data{content};
    FakeScreen screen;
    std::shared_ptr<RoundData> round;
    std::shared_ptr<RealUser> local;
    std::shared_ptr<CountingUser> bot;
    // Declared last and so destroyed first, while the round, the users and the screen that its
    // routine works with still exist.
    engine::RoutineHost host{rt.Routines()};
};

TEST_F(ConnectionWatchTest, ALostNetworkPausesEveryoneOnceAndTheNoticeReturnsUntilItIsBack) {
    SetNetwork(false);
    StepFor(0.5, 0.05);
    ASSERT_NE(Notice(), nullptr);
    EXPECT_TRUE(local->IsPaused());
    EXPECT_EQ(bot->pauses, 1);

    Notice()->OnConfirm();  // still down: the notice comes back at the next poll
    StepFor(0.35, 0.05);
    ASSERT_NE(Notice(), nullptr);
    // Cancel must act like confirm here: neither button ends the pause while the network is down.
    Notice()->OnCancel();
    StepFor(0.35, 0.05);
    ASSERT_NE(Notice(), nullptr);
    // The notice has been shown three times by now, yet the bot was paused once: showing it again
    // must not pause again.
    EXPECT_EQ(bot->pauses, 1);
    EXPECT_EQ(bot->continues, 0);

    SetNetwork(true);
    Notice()->OnConfirm();
    StepFor(0.35, 0.05);
    EXPECT_EQ(Notice(), nullptr);
    EXPECT_FALSE(local->IsPaused());
    EXPECT_FALSE(bot->IsPaused());
    EXPECT_EQ(bot->continues, 1);

    // The round goes on.
    screen.holders[0]->SolveAll();
    StepFor(1, 0.05);
    // The round has a single picture, so its holder stays the current one after it is solved.
    EXPECT_EQ(data.UICurrentPicture, screen.holders[0].get());
    EXPECT_EQ(bot->pauses, 1);
}

TEST_F(ConnectionWatchTest, FindsMissesAndFinishedPicturesPlayTheirSounds) {
    screen.holders[0]->onMiss();
    EXPECT_EQ(sound.Count("miss"), 1);
    screen.holders[0]->Find(1);
    EXPECT_EQ(sound.Count("hit"), 1);
    EXPECT_EQ(sound.Count("green_frame"), 1);
    // The second of two differences, so the picture is now solved. The routine looks for that at
    // intervals, so next_pic needs some frames, while the miss and hit sounds play within the call
    // itself.
    screen.holders[0]->Find(0);
    StepFor(0.5, 0.05);
    EXPECT_EQ(sound.Count("next_pic"), 1);
}

}  // namespace
