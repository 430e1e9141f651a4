// The request queue, the transport's failure classes and the server manager's edges, against the
// scripted test server (faults the real server does not make).

#include <cmath>
#include <map>

#include "protocol/AnalyticAdFinishEvent.h"
#include "protocol/AnalyticFoundDifferenceEvent.h"
#include "tests/server/CommsFixture.h"

namespace comms {
namespace {

const test::ScriptedAnswer kOk{.body = R"({"status":0})"};

class RequestQueue : public CommsFixture {
  protected:
    void SetUp() override {
        InitAgainst(scripted.Url());
        // Fire times of the traces, by path, in manual Unix seconds and frames.
        trace =
            std::make_unique<engine::ScopedLogListener>([this](engine::LogChannel, std::string_view message) {
                const std::string text(message);
                for (const char* prefix : {"Post fire /", "Get fire /"}) {
                    if (text.rfind(prefix, 0) != 0) continue;
                    const auto start = std::string(prefix).size() - 1;
                    const auto end = text.find(' ', start);
                    fired.push_back({text.substr(start, end == std::string::npos ? end : end - start),
                                     rt.Frame().unixTime, rt.Frame().frame});
                }
            });
    }
    // The manual Unix clock on a whole second, so the hold time is exact.
    void AlignUnix() { rt.ManualTime()->SetUnix(std::floor(rt.GetClock().UnixNow()) + 1); }

    struct Fired {
        std::string path;
        double unix;
        std::uint64_t frame;
    };
    std::vector<Fired> FiredOf(const std::string& path) {
        std::vector<Fired> out;
        for (const auto& f : fired)
            if (f.path == path) out.push_back(f);
        return out;
    }

    test::ScriptedServer scripted;
    std::vector<Fired> fired;
    std::unique_ptr<engine::ScopedLogListener> trace;
};

TEST_F(RequestQueue, OperationsOfOneFrameFireInOrderEachOnALaterFrame) {
    for (const char* path : {"/api/start_match/", "/api/reset_lose_timer/", "/api/take_reward/"})
        scripted.Script(path, kOk);
    int done = 0;
    server.StartMatch(false, [&] { ++done; });
    server.ResetLoseTimer([&] { ++done; });
    server.TakeReward(3, [&] { ++done; });
    ASSERT_TRUE(RunUntil([&] { return done == 3; }));
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0].path, "/api/start_match/");
    EXPECT_EQ(fired[1].path, "/api/reset_lose_timer/");
    EXPECT_EQ(fired[2].path, "/api/take_reward/");
    EXPECT_LT(fired[0].frame, fired[1].frame);
    EXPECT_LT(fired[1].frame, fired[2].frame);
    const auto requests = scripted.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].body, R"({"reward_id":3})");
}

TEST_F(RequestQueue, ASlowAnswerHoldsTheQueueForThreeWholeUnixSeconds) {
    scripted.Script("/api/start_match/", {.body = R"({"status":0})", .delaySeconds = 1.0});
    scripted.Script("/api/reset_lose_timer/", {.body = R"({"status":0})", .delaySeconds = 1.5});
    scripted.Script("/api/take_reward/", kOk);
    AlignUnix();
    int started = 0, reset = 0, taken = 0;
    server.StartMatch(false, [&] { ++started; });
    server.ResetLoseTimer([&] { ++reset; });
    server.TakeReward(1, [&] { ++taken; });
    ASSERT_TRUE(RunUntil([&] { return FiredOf("/api/reset_lose_timer/").size() == 1; }, 5, 0.1));
    const double firstFired = FiredOf("/api/start_match/").at(0).unix;
    const double secondFired = FiredOf("/api/reset_lose_timer/").at(0).unix;
    // Fired at T (a whole second): the next one goes once the whole seconds reach T + 3.
    EXPECT_GE(secondFired, std::floor(firstFired) + 3);
    EXPECT_LT(secondFired, std::floor(firstFired) + 3 + 0.15);
    EXPECT_EQ(started, 0);
    // The first answer arrives late: its caller hears of it, but the second still holds the queue.
    ASSERT_TRUE(RunUntil([&] { return started == 1; }, 5, 0.001));
    EXPECT_TRUE(server.queueResolver->isSendingNow);
    EXPECT_TRUE(FiredOf("/api/take_reward/").empty());
    // The second one's end releases it.
    ASSERT_TRUE(RunUntil([&] { return taken == 1; }, 5, 0.001));
    EXPECT_EQ(reset, 1);
}

// A 503 drops the requests waiting in the queue, but the match's reports: those are kept, and one
// answered 503 is sent again.
TEST_F(RequestQueue, A503DropsTheQueuedRequestsButTheMatchsReports) {
    scripted.Script("/api/take_reward/", {.status = 503, .body = R"({"status":1})"});
    scripted.Script("/api/reset_lose_timer/", kOk);
    scripted.ScriptSequence("/api/start_match/", {{.status = 503, .body = R"({"status":1})"}, kOk});
    int calls = 0, started = 0;
    server.TakeReward(1, [&] { ++calls; });
    server.ResetLoseTimer([&] { ++calls; });
    server.StartMatch(false, [&] { ++started; });
    ASSERT_TRUE(RunUntil([&] { return started == 1; }));
    RunFor(4);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(scripted.RequestCount("/api/take_reward/"), 1u);
    EXPECT_EQ(scripted.RequestCount("/api/reset_lose_timer/"), 0u);
    EXPECT_EQ(scripted.RequestCount("/api/start_match/"), 2u);
    EXPECT_FALSE(LogHas("Encounted HTTP error"));
    scripted.Script("/api/take_reward/", kOk);
    server.TakeReward(2, [&] { ++calls; });
    ASSERT_TRUE(RunUntil([&] { return calls == 1; }));
    EXPECT_EQ(scripted.RequestCount("/api/take_reward/"), 2u);
}

// The match's finds are the server's record of it: a 503 keeps them with the match's reports
// while it drops the rest of the queue.
TEST_F(RequestQueue, A503KeepsTheMatchsFindsWaitingBehindItsStart) {
    const std::string events(ServerEndpoints::SEND_EVENT.Path);
    scripted.ScriptSequence("/api/start_match/", {{.status = 503, .body = R"({"status":1})"}, kOk});
    scripted.Script("/api/take_reward/", kOk);
    scripted.Script(events, kOk);
    int started = 0, taken = 0;
    server.StartMatch(false, [&] { ++started; });
    auto find = std::make_shared<AnalyticFoundDifferenceEvent>();
    find->match_id = ServerManager::CurrentMatchId();
    find->picture_id = "pic_1";
    find->difference_id = 1;
    server.SendEvent(AnalyticEventType::found_difference, find, {});
    server.SendEvent(AnalyticEventType::ad_finish, std::make_shared<AnalyticAdFinishEvent>(), {});
    server.TakeReward(1, [&] { ++taken; });
    ASSERT_TRUE(RunUntil([&] { return started == 1; }));
    RunFor(4);
    EXPECT_EQ(scripted.RequestCount(events), 1u) << "the find went out, the other event was dropped";
    EXPECT_EQ(scripted.RequestCount("/api/take_reward/"), 0u);
    EXPECT_EQ(taken, 0);
    ASSERT_FALSE(scripted.Requests().empty());
    EXPECT_NE(scripted.Requests().back().body.find("\"difference_id\":1"), std::string::npos);
}

TEST_F(RequestQueue, AFailingGetIsRepeatedAfterAGrowingPauseAndReleasesItsSlot) {
    std::vector<double> attempts;
    std::mutex attemptsMutex;
    int served = 0;
    scripted.Handle("/api/content/", [&](const test::RecordedRequest&) {
        std::lock_guard lock(attemptsMutex);
        attempts.push_back(rt.ManualTime()->Unix());
        return ++served <= 4 ? test::ScriptedAnswer{.status = 500, .body = "oops"} : kOk;
    });
    scripted.Script("/api/reset_lose_timer/", kOk);
    bool contentDone = false, resetDone = false;
    server.GetContent([&] { contentDone = true; });
    server.ResetLoseTimer([&] { resetDone = true; });
    ASSERT_TRUE(RunUntil([&] { return contentDone; }, 20, 0.02));
    EXPECT_TRUE(resetDone) << "the failing GET released the queue after the hold time";
    std::lock_guard lock(attemptsMutex);
    ASSERT_EQ(attempts.size(), 5u);
    const double expected[] = {0.5, 1, 2, 4};
    // Each gap is the pause plus the exchange's own time on the stepped clock; that time follows the
    // machine's load, so the upper bound only says the pause did not already take the next step's.
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(attempts[i + 1] - attempts[i], expected[i] - 0.02) << "pause " << i;
        EXPECT_LT(attempts[i + 1] - attempts[i], expected[i] * 1.5 + 0.2) << "pause " << i;
    }
    EXPECT_EQ(LogCount("Encounted HTTP error: "), 4u);
    EXPECT_TRUE(LogHas("Response = oops"));
}

TEST_F(RequestQueue, ARefusedConnectionIsRepeatedAtMostEveryEightSeconds) {
    std::string deadUrl;
    {
        test::ScriptedServer gone;
        deadUrl = gone.Url();
    }
    InitAgainst(deadUrl);
    server.GetProfile({});
    RunFor(40, 0.05);
    // 0.5 + 1 + 2 + 4 + 8 + 8 + 8 + 8 covers 39.5 s: at most 9 attempts, not thousands.
    const auto failures = LogCount("Encounted Network error: ");
    EXPECT_GE(failures, 7u);
    EXPECT_LE(failures, 9u);
}

TEST_F(RequestQueue, APostAnsweredWithAServerErrorNeverCallsBack) {
    // A POST that is not one of the match's reports (those are sent again).
    scripted.Script("/api/take_reward/", {.status = 500, .body = R"({"status":0})"});
    scripted.Script("/api/reset_lose_timer/", kOk);
    int taken = 0, reset = 0;
    server.TakeReward(1, [&] { ++taken; });
    server.ResetLoseTimer([&] { ++reset; });
    ASSERT_TRUE(RunUntil([&] { return reset == 1; }));
    RunFor(3);
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(scripted.RequestCount("/api/take_reward/"), 1u);
    EXPECT_TRUE(LogHas("Encounted HTTP error: "));
}

TEST_F(RequestQueue, BrokenAnswersAreLoggedAndDropped) {
    scripted.Script("/api/start_match/", {.body = "not json"});
    scripted.Script("/api/reset_lose_timer/", {.body = "null"});
    scripted.Script("/api/content/", {.body = R"({"status":"zero"})"});
    scripted.Script("/api/take_reward/", {.body = "\xff\xfe"});
    int calls = 0;
    server.StartMatch(false, [&] { ++calls; });
    server.ResetLoseTimer([&] { ++calls; });
    server.GetContent([&] { ++calls; });
    server.TakeReward(1, [&] { ++calls; });
    ASSERT_TRUE(RunUntil(
        [&] { return LogHas("Json parsing error. path=/api/content/, message=field 'status'"); }, 20, 0.1));
    ASSERT_TRUE(RunUntil([&] { return LogHas("unreadable answer"); }, 20, 0.1));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(LogHas("Json parsing error /api/start_match/ : not json"));
    EXPECT_EQ(LogCount("/api/reset_lose_timer/ :"), 0u) << "a JSON null answer is dropped silently";
}

// A parsed answer with a non-zero status applies nothing; each callback kind does what it says.
TEST_F(RequestQueue, ANonZeroStatusFollowsEachCallbackKind) {
    const test::ScriptedAnswer refused{.body = R"({"status":3,"profile":{"resources":{"coins":999}}})"};
    for (const char* path : {"/api/start_match/", "/api/open_hint/", "/api/pay_miss_penalty/",
                             "/api/take_reward/", "/api/send_event/", "/api/version/"})
        scripted.Script(path, refused);
    int hintEffects = 0;
    server.SetMatchEffects({[&](GameData&) { ++hintEffects; }, [&](GameData&, int) { ++hintEffects; }});
    std::map<std::string, int> calls;
    std::map<std::string, bool> flags;
    server.StartMatch(false, [&] { ++calls["always"]; });
    server.OpenHint([&](bool ok) { flags["OpenHint"] = ok; });
    server.PayMissPenalty([&](bool ok) { flags["PayMissPenalty"] = ok; });
    server.TakeReward(1, [&] { ++calls["success"]; });
    server.SendEvent(AnalyticEventType::found_difference, std::make_shared<AnalyticFoundDifferenceEvent>(),
                     [&] { ++calls["event"]; });
    server.GetClientVersionAndCountryCode(
        [&](const std::string&, const std::string&) { ++calls["version"]; });
    ASSERT_TRUE(
        RunUntil([&] { return calls["version"] == 0 && scripted.RequestCount("/api/version/") == 1; }, 30));
    RunFor(1);
    EXPECT_EQ(calls["always"], 1);
    EXPECT_EQ(calls["event"], 1);
    EXPECT_EQ(calls["success"], 0);
    EXPECT_EQ(calls["version"], 0);
    EXPECT_EQ(flags, (std::map<std::string, bool>{{"OpenHint", false}, {"PayMissPenalty", false}}));
    EXPECT_EQ(hintEffects, 0);
    EXPECT_EQ(content.Profile->Coins, 0);
}

// The server grants only the hint flagged as the tutorial's free; every other hint is paid for.
TEST_F(RequestQueue, AHintRequestSaysWhetherItIsTheTutorialsFreeHint) {
    scripted.Script("/api/start_match/", kOk);
    scripted.Script("/api/open_hint/", kOk);
    server.StartMatch(false, {});
    const std::string matchId = ServerManager::CurrentMatchId();
    int answered = 0;
    server.OpenHint([&](bool) { ++answered; });
    server.OpenHint([&](bool) { ++answered; }, /*tutorialHint=*/true);
    ASSERT_TRUE(RunUntil([&] { return answered == 2; }));
    const auto requests = scripted.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].body, R"({"match_id":")" + matchId + R"(","tutorial_hint":false})");
    EXPECT_EQ(requests[2].body, R"({"match_id":")" + matchId + R"(","tutorial_hint":true})");
}

TEST_F(RequestQueue, WithoutNetworkOnlyAnalyticsGoOutAndTheMatchIdIsStillKept) {
    scripted.Script("/api/send_event/", kOk);
    scripted.Script("/api/complete_match/", kOk);
    device.SetReachability(engine::NetworkReachability::NotReachable);
    int calls = 0;
    auto count = [&] { ++calls; };
    server.StartMatch(false, count);
    const std::string matchId = ServerManager::CurrentMatchId();
    EXPECT_EQ(matchId.size(), 36u);
    server.OpenHint([&](bool) { ++calls; });
    server.GetContent(count);
    server.GetProfile(count);
    server.GetClientVersionAndCountryCode([&](const std::string&, const std::string&) { ++calls; });
    server.UpgradeVanity(VanityType::House, count);
    server.ChangeProfileData("icon_element_1", "Nick", count);
    server.SendEvent(AnalyticEventType::found_difference, std::make_shared<AnalyticFoundDifferenceEvent>(),
                     count);
    ASSERT_TRUE(RunUntil([&] { return calls == 1; }));
    RunFor(4);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(scripted.Requests().size(), 1u);
    EXPECT_EQ(scripted.Requests()[0].path, "/api/send_event/");

    // The network comes back: the completion sends the id kept from the start and removes it.
    device.SetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    server.CompleteMatch(true, 0, 1, 0, 0, 0, 0, 0, false, count);
    ASSERT_TRUE(RunUntil([&] { return calls == 2; }));
    EXPECT_NE(scripted.Requests().back().body.find("\"match_id\":\"" + matchId + "\""), std::string::npos);
    EXPECT_TRUE(ServerManager::CurrentMatchId().empty());
    EXPECT_FALSE(prefs->HasKey("CurrentMatchId"));
}

TEST_F(RequestQueue, TheSyncReadsEveryTenSecondsWhileReadsAreRefused) {
    scripted.Script("/api/profile/", {.body = R"({"status":1})"});
    server.StartServerSync();
    // Each read is answered before the clock moves on, however long the exchange takes here.
    for (int i = 0; i < 60; ++i) {
        rt.Step(1);
        RunFor(0.05, 0.01);
        ASSERT_TRUE(RunUntil([&] { return http.InFlight() == 0; }, 30, 0.001));
    }
    // The count starts at 0: reads at 30, 40, 50 and 60 s... plus none before 30 s.
    const auto reads = scripted.RequestCount("/api/profile/");
    EXPECT_GE(reads, 3u);
    EXPECT_LE(reads, 4u);
}

TEST_F(RequestQueue, AProfileReadTheServerHoldsTimesOutAndTheSyncGoesOn) {
    // The server takes every profile read and never answers it.
    scripted.Script("/api/profile/", {.body = R"({"status":0})", .delaySeconds = 3600});
    server.StartServerSync();
    std::vector<double> readAt;
    auto countReads = [&] {
        while (readAt.size() < scripted.RequestCount("/api/profile/")) readAt.push_back(rt.Frame().time);
    };
    while (rt.Frame().time < 140) {
        RunFor(0.5, 0.25);
        countReads();
    }
    // The first read goes out at 30 s; each one held is given up GET_TIMEOUT seconds later and
    // sent again (at about 60.5, 91.5 and 123.5 s), so reads keep going out instead of one held
    // for ever. (A read is seen when it reaches the server, which can lag behind the hand-stepped
    // clock on a busy machine: the bounds below allow for that.)
    ASSERT_GE(readAt.size(), 4u);
    EXPECT_GE(readAt[0], 30 - 1e-6);
    EXPECT_GE(readAt[1] - readAt[0], ServerManager::GET_TIMEOUT - 3);
    EXPECT_TRUE(LogHas("no answer to /api/profile/ within 30 s"));
}

TEST_F(RequestQueue, ARefusedContentOrProfileReadStopsTheLoading) {
    scripted.Script("/identity/anonymous", {.body = R"({"status":0,"user_id":"u1","id_token":"ID.TOKEN"})"});
    scripted.Script("/api/auth/firebase/", {.body = R"({"status":0,"access_token":"ACCESS","user_id":7})"});
    struct Case {
        const char* content;
        const char* profile;
        const char* logged;
    };
    const Case cases[] = {
        {R"({"status":2})", R"({"status":0})", "The server refused the content"},
        {R"({"status":0})", R"({"status":5})", "The server refused the profile"},
    };
    for (const Case& c : cases) {
        scripted.Script("/api/content/", {.body = c.content});
        scripted.Script("/api/profile/", {.body = c.profile});
        scripted.ClearRequests();
        int completed = 0;
        auto subscription = server.OnCompleteLoadingProfile.Subscribe([&] { ++completed; });
        server.Clear();
        server.StartConnect({});
        ASSERT_TRUE(RunUntil([&] { return LogHas(c.logged); })) << c.logged;
        RunFor(2);
        EXPECT_EQ(completed, 0) << c.logged;
        EXPECT_NE(server.Status, ServerManagerStatus::DataLoaded) << c.logged;
    }
}

// The sign-in against a scripted identity service and game server: what the sign-in request
// carries, the 4-second wait when no conversion data arrives, and the bearer token afterwards.
TEST_F(RequestQueue, TheSignInWaitsForConversionDataAtMostFourSeconds) {
    server.SetAttribution(nullptr);
    const double startUnix = rt.GetClock().UnixNow();
    scripted.Script("/identity/anonymous",
                    {.body = R"({"status":0,"user_id":"u1","id_token":"ID.TOKEN","credential":"c1"})"});
    scripted.Script(
        "/api/auth/firebase/",
        {.body =
             R"({"status":0,"access_token":"ACCESS","user_id":7,"content_version":3,"is_new_user":true})"});
    scripted.Script("/api/content/", {.body = R"({"status":0})"});
    scripted.Script("/api/profile/", {.body = R"({"status":0})"});
    server.StartConnect({});
    // Small steps: the clock moves on while the identity exchange is answered in real time, and the
    // sign-in's time below should count the wait, not how busy the machine is.
    ASSERT_TRUE(RunUntil([&] { return server.Status == ServerManagerStatus::DataLoaded; }, 30, 0.01));
    const auto signIn = FiredOf("/api/auth/firebase/");
    ASSERT_EQ(signIn.size(), 1u);
    EXPECT_GE(signIn[0].unix - startUnix, 4.0);
    EXPECT_LT(signIn[0].unix - startUnix, 6.0);
    EXPECT_EQ(server.serverData.Id, 7);
    EXPECT_EQ(server.serverData.ContentVersion, 3);
    for (const auto& request : scripted.Requests()) {
        if (request.path == "/api/auth/firebase/") {
            EXPECT_EQ(
                request.body,
                R"({"adv_id":"","client_version":"0.1.0","device":"test-model","nickname":null,"platform":"TestOS 1.0","ref_link":"","token":"ID.TOKEN"})");
            EXPECT_EQ(request.Header("Authorization"), "");
        }
        if (request.path == "/api/profile/") {
            EXPECT_EQ(request.Header("Authorization"), "Bearer ACCESS");
        }
        EXPECT_EQ(request.Header("Content-Type"), "application/json");
    }
}

// A profile read and an operation issued while the sign-in is answered slowly go out after it,
// with its token; the sign-in is fired past the operation waiting in the queue.
TEST_F(RequestQueue, RequestsIssuedDuringTheSignInWaitForItsToken) {
    scripted.Script("/identity/anonymous", {.body = R"({"status":0,"user_id":"u1","id_token":"ID.TOKEN"})"});
    scripted.Script("/api/auth/firebase/",
                    {.body = R"({"status":0,"access_token":"ACCESS","user_id":7})", .delaySeconds = 1.0});
    for (const char* path : {"/api/content/", "/api/profile/", "/api/reset_lose_timer/"})
        scripted.Script(path, kOk);
    server.StartConnect({});
    ASSERT_TRUE(RunUntil([&] { return server.IsSigningIn(); }));
    int reset = 0, read = 0;
    server.ResetLoseTimer([&] { ++reset; });
    server.GetProfile([&] { ++read; });
    ASSERT_TRUE(
        RunUntil([&] { return server.Status == ServerManagerStatus::DataLoaded && reset == 1 && read == 1; },
                 20, 0.01));
    const auto requests = scripted.Requests();
    std::size_t signIn = requests.size();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const auto& request = requests[i];
        if (request.path == "/api/auth/firebase/") signIn = i;
        if (request.path.rfind("/identity/", 0) == 0 || request.path == "/api/auth/firebase/") continue;
        EXPECT_GT(i, signIn) << request.path << " went out before the sign-in";
        EXPECT_EQ(request.Header("Authorization"), "Bearer ACCESS") << request.path;
    }
    EXPECT_EQ(scripted.RequestCount("/api/auth/firebase/"), 1u);
    EXPECT_FALSE(server.IsSigningIn());
}

// Clear in the middle of the loading: the content answer that still arrives starts no profile read
// (it would go out without a token) and the loading does not complete.
TEST_F(RequestQueue, ClearGivesUpTheLoadingInFlight) {
    scripted.Script("/identity/anonymous", {.body = R"({"status":0,"user_id":"u1","id_token":"ID.TOKEN"})"});
    scripted.Script("/api/auth/firebase/", {.body = R"({"status":0,"access_token":"ACCESS","user_id":7})"});
    // The content read is answered once the test lets it go, after Clear.
    std::atomic<bool> release{false}, answered{false};
    scripted.Handle("/api/content/", [&](const test::RecordedRequest&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        answered = true;
        return test::ScriptedAnswer{.body = R"({"status":0})"};
    });
    scripted.Script("/api/profile/", kOk);
    int completed = 0;
    auto subscription = server.OnCompleteLoadingProfile.Subscribe([&] { ++completed; });
    server.StartConnect({});
    ASSERT_TRUE(RunUntil([&] { return scripted.RequestCount("/api/content/") == 1; }));
    server.Clear();
    release = true;
    ASSERT_TRUE(RunUntil([&] { return answered.load(); }));
    RunFor(3, 0.01);
    EXPECT_EQ(scripted.RequestCount("/api/profile/"), 0u);
    EXPECT_EQ(completed, 0);
    EXPECT_NE(server.Status, ServerManagerStatus::DataLoaded);
}

// A completion is sent again while the server fails or cannot be reached (it counts each match
// once), and one that is not counted in the end is told; refusals are not sent again.
TEST_F(RequestQueue, ACompletionIsSentAgainWhileTheServerFailsAndToldWhenNotCounted) {
    const std::string path(ServerEndpoints::COMPLETE_MATCH.Path);
    struct Case {
        test::ScriptedAnswer answer;
        std::size_t attempts;
        bool told;
    };
    const Case cases[] = {
        {{.status = 500, .body = R"({"status":500})"}, ServerManager::MATCH_REPORT_ATTEMPTS, true},
        {{.drop = true}, ServerManager::MATCH_REPORT_ATTEMPTS, true},
        {{.status = 400, .body = R"({"status":1})"}, 1, true},
        {{.body = R"({"status":3,"error_message":"a win needs every picture"})"}, 1, true},
        {kOk, 1, false},
    };
    RecordingPopups popups;
    entry.popupManager = &popups;
    for (const Case& c : cases) {
        scripted.Script(path, c.answer);
        scripted.ClearRequests();
        popups.shown.clear();
        const auto toldBefore = LogCount("The match's result did not reach the server");
        int counted = 0;
        server.CompleteMatch(true, 0, 1, 0, 0, 0, 0, 0, false, [&] { ++counted; });
        // Pauses of 0.5, 1, 2, 4 and then 8 s between the attempts; then nothing more goes out.
        ASSERT_TRUE(RunUntil(
            [&] {
                return counted > 0 || LogCount("The match's result did not reach the server") > toldBefore;
            },
            30))
            << c.answer.status;
        RunFor(10);
        EXPECT_EQ(scripted.RequestCount(path), c.attempts) << c.answer.status;
        EXPECT_EQ(LogCount("The match's result did not reach the server") - toldBefore, c.told ? 1u : 0u)
            << c.answer.status;
        EXPECT_EQ(counted, c.told ? 0 : 1) << c.answer.status;
        EXPECT_EQ(popups.shown.size(), c.told ? 1u : 0u) << c.answer.status;
        if (c.told && !popups.shown.empty()) {
            EXPECT_EQ(popups.shown[0].messageKey, "match_result_not_saved_description");
        }
    }
    entry.popupManager = nullptr;
}

TEST_F(RequestQueue, InitTakesTheAddressTheConfigurationChooses) {
    struct Case {
        std::optional<ServerConfigValues> config;
        ServerURL type;
        std::string url;
    };
    const Case cases[] = {
        {ServerConfigValues{1, "http://prod", "http://test"}, ServerURL::Test, "http://test"},
        {ServerConfigValues{0, "http://prod", "http://test"}, ServerURL::Production, "http://prod"},
        {ServerConfigValues{7, "http://prod", "http://test"}, ServerURL::Production, "http://preset"},
        {std::nullopt, ServerURL::Production, "http://preset"},
    };
    for (const auto& c : cases) {
        ServerManager manager(rt.Routines());
        manager.URL = "http://preset";
        manager.SetConfigSource([c] { return c.config; });
        manager.Init();
        EXPECT_EQ(manager.ServerType, c.type);
        EXPECT_EQ(manager.URL, c.url);
        EXPECT_EQ(manager.Status, ServerManagerStatus::Inited);
    }
}

// Match ids follow the whole 64-bit seed of the game's generator: seeds that differ only in their
// high half (as two installs' seeds may) draw different ids.
TEST_F(RequestQueue, MatchIdsFollowAllSixtyFourBitsOfTheSeed) {
    device.SetReachability(engine::NetworkReachability::NotReachable);  // the ids only, nothing sent
    std::vector<std::string> ids;
    for (const std::uint64_t seed : {0x100000005ull, 0x200000005ull, 0x100000005ull}) {
        entry.SeedRandom(seed);
        server.StartMatch(false, {});
        ids.push_back(ServerManager::CurrentMatchId());
    }
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ(ids[0], ids[2]);
}

// The finds of a match are the server's record of it: each is sent again while the server fails,
// like the match's reports (another event is not), and the picture's report goes out only once
// its finds have settled.
TEST_F(RequestQueue, AFindIsSentAgainWhileTheServerFailsAndThePicturesReportFollowsIt) {
    const std::string events(ServerEndpoints::SEND_EVENT.Path);
    const std::string report(ServerEndpoints::FINISH_PICTURE.Path);
    scripted.Script(std::string(ServerEndpoints::START_MATCH.Path), kOk);
    scripted.Script(report, kOk);
    scripted.ScriptSequence(events, {{.status = 500, .body = R"({"status":500})"},
                                     {.status = 500, .body = R"({"status":500})"},
                                     kOk,
                                     {.status = 500, .body = R"({"status":500})"}});
    server.StartMatch(false, {});
    auto find = std::make_shared<AnalyticFoundDifferenceEvent>();
    find->match_id = ServerManager::CurrentMatchId();
    find->picture_id = "pic_1";
    find->difference_id = 2;
    server.SendEvent(AnalyticEventType::found_difference, find, {});
    int finished = 0;
    server.FinishPicture("pic_1", 30, 0, 0, 0, 0, {0, 0, 1}, [&] { ++finished; });
    ASSERT_TRUE(RunUntil([&] { return finished == 1; }, 30));
    // Two failures, then the find; the report after it.
    std::vector<std::string> order;
    for (const auto& request : scripted.Requests())
        if (request.path == events || request.path == report) order.push_back(request.path);
    EXPECT_EQ(order, (std::vector<std::string>{events, events, events, report}));
    EXPECT_NE(scripted.Requests()[1].body.find("\"difference_id\":2"), std::string::npos);

    // Any other event is not sent again.
    scripted.ClearRequests();
    server.SendEvent(AnalyticEventType::ad_finish, std::make_shared<AnalyticAdFinishEvent>(), {});
    RunFor(20);
    EXPECT_EQ(scripted.RequestCount(events), 1u);
}

}  // namespace
}  // namespace comms
