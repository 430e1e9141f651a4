// Rewarded videos on the desktop's stand-in, against the local game server: a video watched to
// the end pays through the server, one closed early pays nothing, five a day, none while offline;
// the offer and the popup that lead to a video.

#include <fstream>

#include "ProfileWorld.h"
#include "core/IQuestManager.h"
#include "engine/scene/Text.h"
#include "profile/UIAdsPopup.h"
#include "ui/AdsOffer.h"
#include "ui/SimpleButton.h"
#include "ui/UIFloatingTooltip.h"

namespace {

using namespace profile_test;

// The daily quests as the advertising reaches them (the client registers its quest manager in the
// entry; nothing else connects the two).
struct RecordingQuests : IQuestManager {
    // Goals in the order they were raised, repeats kept, so a test can compare the whole sequence
    // and not only its totals.
    std::vector<std::pair<QuestGoalType, int>> raised;
    void Init() override {}
    bool IsInited() const override { return true; }
    void IncrementGoal(QuestGoalType type, int progress) override { raised.emplace_back(type, progress); }
};

// ProfileWorld is built first and destroyed last, so the advertising is already wired when the
// quests are plugged in. The destructor unplugs them before the member dies, and so before the
// base tears the advertising down.
class AdsTest : public ProfileWorld {
  protected:
    AdsTest() { entry.questManager = &quests; }
    ~AdsTest() override { entry.questManager = nullptr; }
    RecordingQuests quests;
    void InitAds() {
        ads->Init();
        RunFor(LocalRewardedVideo::LOAD_SECONDS + 0.1);
        ASSERT_TRUE(ads->IsReady());
    }
    // One whole cycle: show, outlast the video, close it, wait for the server's answer, load the
    // next. It needs InitAds first and leaves a video ready, so it can be called in a loop.
    void Watch() {
        ads->ShowRewardedVideo(AdsRewardType::COINS);
        ASSERT_TRUE(video->IsShowing());
        // ProfileWorld makes the videos 8 s long; the extra 0.1 s carries the clock past the end.
        RunFor(8.1);
        ASSERT_NE(video->CloseButton(), nullptr);
        Tap(*video->CloseButton());
        Settle();
        RunFor(LocalRewardedVideo::LOAD_SECONDS + 0.1);
    }
    // Reads the event file afresh at each call, so events written since the last one are included.
    std::string Analytics() {
        std::ifstream file(events.File());
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
};

// A reward number with no placement, such as 7, gives an empty string.
TEST(VideoPlacement, ByRewardType) {
    EXPECT_EQ(AdsManager::GetVideoRewardPlacement(1), "additionalcurrencyvideo");
    EXPECT_EQ(AdsManager::GetVideoRewardPlacement(2), "energyvideo");
    EXPECT_EQ(AdsManager::GetVideoRewardPlacement(7), "");
}

TEST_F(AdsTest, AVideoWatchedToTheEndPaysThroughTheServer) {
    SignIn();
    InitAds();
    ads->Init();  // a second Init changes nothing
    const int coins = content.Profile->Coins;
    const int left = content.Profile->RewardedAdsCount;
    ASSERT_EQ(left, 5);
    ads->ShowRewardedVideo(AdsRewardType::COINS);
    ASSERT_TRUE(video->IsShowing());
    EXPECT_EQ(video->Placement(), "additionalcurrencyvideo");
    EXPECT_TRUE(ui->IsLocked()) << "nothing under the video can be pressed";
    // At 3.2 s of 8 there are 4.8 s left, and the countdown shows 5: it rounds up.
    RunFor(3.2);
    EXPECT_FALSE(video->CloseButton()->ActiveSelf()) << "no close button before the end";
    EXPECT_EQ(video->Overlay()->Find("Countdown/Value")->GetComponent<engine::Text>()->GetText(), "5");
    Shoot("rewarded_video");
    // 3.2 + 4.9 = 8.1 s, just past the end: the close button appears and the interface unlocks
    // before the video is closed.
    RunFor(4.9);
    EXPECT_TRUE(video->CloseButton()->ActiveSelf());
    EXPECT_FALSE(ui->IsLocked());
    Shoot("rewarded_video_end");
    Tap(*video->CloseButton());
    EXPECT_FALSE(video->IsShowing());
    // The coins come with the server's answer and not with the tap, so the profile is read only
    // after this.
    Settle();
    EXPECT_EQ(content.Profile->Coins, coins + 25);
    EXPECT_EQ(content.Profile->RewardedAdsCount, left - 1);
    const std::vector<std::pair<QuestGoalType, int>> raised = {{QuestGoalType::WatchVideoAds, 1},
                                                               {QuestGoalType::CollectCoins, 3}};
    EXPECT_EQ(quests.raised, raised) << "the video and its coins count for the daily quests";
    EXPECT_NE(Analytics().find("\"rewarded_video_started\""), std::string::npos);
    EXPECT_NE(Analytics().find("additionalcurrencyvideo"), std::string::npos);
    EXPECT_EQ(LogCount("Post fire /api/send_event/"), 1u) << "ad_finish";
}

TEST_F(AdsTest, AVideoClosedEarlyPaysNothing) {
    SignIn();
    InitAds();
    const int coins = content.Profile->Coins;
    ads->ShowRewardedVideo(AdsRewardType::COINS);
    RunFor(2);
    // Back is pressed 2 s into the 8 s video, long before the close button would appear.
    input->InjectKeyDown(engine::Key::Back);
    input->InjectKeyUp(engine::Key::Back);
    RunFor(0.1);
    EXPECT_FALSE(video->IsShowing());
    EXPECT_FALSE(ui->IsLocked());
    // Gives a reward request, had one been sent, time to be answered; without the wait the
    // unchanged coins would prove nothing.
    Settle();
    EXPECT_EQ(content.Profile->Coins, coins);
    EXPECT_EQ(content.Profile->RewardedAdsCount, 5);
    EXPECT_TRUE(quests.raised.empty());
}

TEST_F(AdsTest, FiveVideosADayThenTheOfferHides) {
    SignIn();
    InitAds();
    engine::Node& node = scene->Root().CreateChild("Offer");
    auto& offer = node.AddComponent<AdsOffer>();
    offer.Setup(nullptr, nullptr, nullptr, true);
    EXPECT_TRUE(node.ActiveSelf());
    const int coins = content.Profile->Coins;
    // Watch asserts that each video shows, so the sixth one plays too. The limit holds at the
    // server: five rewards of 25 coins are paid, and the count stops at 0.
    for (int i = 0; i < 6; ++i) Watch();
    EXPECT_EQ(content.Profile->Coins, coins + 5 * 25) << "the sixth is refused by the server";
    EXPECT_EQ(content.Profile->RewardedAdsCount, 0);
    // The offer was set up while videos were left; Refresh looks at the count again, hides the
    // node and returns false.
    EXPECT_FALSE(offer.Refresh());
    EXPECT_FALSE(node.ActiveSelf());
}

TEST_F(AdsTest, OfflineNoVideoIsReady) {
    SignIn();
    InitAds();
    // InitAds has just found a video ready, so only the lost connection can turn IsReady false.
    device.SetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(ads->IsReady());
    ads->ShowRewardedVideo(AdsRewardType::COINS);
    EXPECT_FALSE(video->IsShowing());
    // The message is recorded by its key, before translation, so the check doesn't depend on the
    // language.
    EXPECT_EQ(messages, std::vector<std::string>{"ads_is_not_ready"});
}

TEST_F(AdsTest, ThePopupsConfirmStartsAVideoItsCancelDoesNot) {
    SignIn();
    InitAds();
    auto* popup = dynamic_cast<UIAdsPopup*>(ui->PopupManager().ShowPopup(UIpopupType::ADS));
    ASSERT_NE(popup, nullptr);
    Tap(popup->CancelButton()->GetNode());
    EXPECT_FALSE(video->IsShowing());
    // The popup is asked for again after the cancel, and the new pointer replaces the old one.
    popup = dynamic_cast<UIAdsPopup*>(ui->PopupManager().ShowPopup(UIpopupType::ADS));
    Tap(popup->ConfirmButton()->GetNode());
    EXPECT_TRUE(video->IsShowing());
    EXPECT_FALSE(ui->PopupManager().IsOpen(popup));
}

}  // namespace
