// What a match tells the server about its pictures and its end: the coins really spent on hints
// and fines, and each picture reported once. The server client is real but its queue is never
// run, so the test reads the requests as they would be sent and answers them by hand.

#include <algorithm>

#include "MatchWorld.h"
#include "engine/device/DeviceInfo.h"
#include "match/UIPenaltyPopup.h"
#include "protocol/CompleteMatchRequest.h"
#include "protocol/FinishPictureRequest.h"
#include "protocol/OpenHintRequest.h"
#include "protocol/PayMissPenaltyRequest.h"
#include "protocol/VoidResponse.h"
#include "server/ProcessQueueDataPost.h"
#include "server/QueueResolver.h"
#include "server/ServerManager.h"
#include "ui/SimpleButton.h"

namespace match_play {
namespace {

class ReportWorld : public MatchWorld {
  protected:
    ReportWorld() {
        entry.device = &device;
        server.queueResolver = std::make_unique<QueueResolver>();  // never run: requests wait here
        server.SetMatchEffects(GameData::ServerEffects());
        entry.server = &server;
    }
    ~ReportWorld() override {
        entry.server = nullptr;
        entry.device = nullptr;
    }

    template <class Req>
    std::vector<ProcessQueueDataPost<Req, VoidResponse>*> Queued() {
        std::vector<ProcessQueueDataPost<Req, VoidResponse>*> out;
        for (const auto& q : server.queueResolver->mainQueue)
            if (auto* post = dynamic_cast<ProcessQueueDataPost<Req, VoidResponse>*>(q.get()))
                out.push_back(post);
        return out;
    }
    std::vector<FinishPictureRequest> Pictures() {
        std::vector<FinishPictureRequest> out;
        for (auto* p : Queued<FinishPictureRequest>()) out.push_back(p->request);
        return out;
    }
    // Answers every waiting request of this kind with success, once.
    template <class Req>
    void Accept() {
        for (auto* p : Queued<Req>()) {
            if (!p->callback) continue;
            auto callback = std::move(p->callback);
            p->callback = nullptr;
            callback(VoidResponse{});
        }
    }
    // A level of one round of three five-difference pictures.
    void ThreePictures(int levelId = 3) {
        const std::string a = PictureWith(5), b = PictureWith(5, a);
        std::string c;
        for (int i = 1; i <= 99 && c.empty(); ++i) {
            char id[32];
            std::snprintf(id, sizeof id, "picture_%03d", i);
            if (!fs::exists(BUNDLES / id)) break;
            if (id != a && id != b) c = id;
        }
        ASSERT_FALSE(c.empty());
        FillContent(levelId, {a, b, c}, true);
    }
    void OverflowMisclicks() {
        for (int i = 0; i < GameData::MISSCLICKS_PER_WARNING; ++i) Miss();
        Step();
    }

    engine::DeviceInfo device{engine::DeviceFacts{}};
    ServerManager server{rt.Routines()};
};

TEST_F(ReportWorld, TheTutorialsFreeHintCostsNothingInThePictureAndTheMatchReports) {
    tutorial.active = true;
    tutorial.stage = TutorialStageType::FirstMatch_2;
    StartPlaying();
    gameplay->OpenHint();
    ASSERT_EQ(Match()->User().HintsUsed, 1);
    Accept<OpenHintRequest>();
    tutorial.active = false;
    tutorial.stage = TutorialStageType::None;
    // A bought hint on the same picture costs its price.
    gameplay->OpenHint();
    Accept<OpenHintRequest>();
    ASSERT_EQ(Match()->User().HintsUsed, 2);
    SolveCurrentPicture();
    StepFor(0.5);
    auto pictures = Pictures();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].hints, 2);
    EXPECT_EQ(pictures[0].spent_coins_hints, 40) << "one free and one bought hint";

    gameplay->CompleteGame(-1);
    Step();
    auto completions = Queued<CompleteMatchRequest>();
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0]->request.total_hints, 2);
    EXPECT_EQ(completions[0]->request.total_spent_coins_hints, 40);
}

TEST_F(ReportWorld, EveryPictureOfAThreePictureRoundIsReportedOnceWhereverTheMatchEnds) {
    struct Case {
        int solvedBeforeTheEnd;  // pictures the player finished before the match ended
    };
    for (const Case& c : {Case{0}, Case{1}, Case{2}, Case{3}}) {
        ThreePictures();
        StartPlaying();
        for (int i = 0; i < c.solvedBeforeTheEnd && !Match()->GameCompleted; ++i) {
            SolveCurrentPicture();
            StepFor(3);
        }
        StepFor(2);
        if (!Match()->GameCompleted) gameplay->CompleteGame(-1);
        Step();
        std::vector<std::string> ids;
        for (const auto& p : Pictures()) ids.push_back(p.picture_id.value_or(""));
        std::vector<std::string> expected;
        for (const PictureData& p : *Match()->CurrentRound->Pictures) expected.push_back(p.ResourceID);
        auto sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected) << c.solvedBeforeTheEnd << " solved: each picture once";
        server.queueResolver->mainQueue.clear();
        // The next case's match replaces this one.
        ui->PopupManager().HideAll();
        StepFor(4);
    }
}

TEST_F(ReportWorld, APaidPenaltyIsCountedAndTheNextOverflowAsksAgain) {
    FillContent(3, {}, true);
    StartPlaying();
    Match()->MissclickWarningsLeft = 0;
    OverflowMisclicks();
    auto* penalty = OpenPopup<UIPenaltyPopup>();
    ASSERT_TRUE(penalty);
    StepFor(0.5);
    TapNode(penalty->ConfirmButton()->GetNode());
    ASSERT_EQ(Queued<PayMissPenaltyRequest>().size(), 1u);
    Accept<PayMissPenaltyRequest>();
    StepFor(1);
    EXPECT_FALSE(OpenPopup<UIPenaltyPopup>()) << "paid: the popup closes and the match goes on";
    EXPECT_FALSE(ui->IsLocked());
    EXPECT_FALSE(Match()->GameCompleted);
    EXPECT_EQ(Match()->TotalPenaltyUses, 1);
    EXPECT_EQ(Match()->User().SpendCoinsFines, 20);

    // The warnings stay used up: the next overflow brings the popup back; paid again.
    OverflowMisclicks();
    penalty = OpenPopup<UIPenaltyPopup>();
    ASSERT_TRUE(penalty);
    StepFor(0.5);
    TapNode(penalty->ConfirmButton()->GetNode());
    Accept<PayMissPenaltyRequest>();
    StepFor(1);
    EXPECT_EQ(Match()->TotalPenaltyUses, 2);
    SolveCurrentPicture();
    StepFor(0.5);
    auto pictures = Pictures();
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(pictures[0].spent_coins_fines, 40);
    gameplay->CompleteGame(-1);
    Step();
    auto completions = Queued<CompleteMatchRequest>();
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0]->request.total_spent_coins_fines, 40);
}

}  // namespace
}  // namespace match_play
