// The server client against the local game server, in-process on an ephemeral port.

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <map>

#include "core/IUIPopupManager.h"
#include "core/InformPopupData.h"
#include "platform/AuthManager.h"
#include "platform/CredentialStore.h"
#include "platform/FacebookManager.h"
#include "protocol/AnalyticFoundDifferenceEvent.h"
#include "protocol/ServerEndpoints.h"
#include "tests/server/CommsFixture.h"

namespace comms {
namespace {

class ServerSession : public CommsFixture {
  protected:
    void SetUp() override {
        base = StartGameServer();
        InitAgainst(base);
    }
    std::string base;
};

TEST_F(ServerSession, SignsInThenLoadsContentAndProfile) {
    int loadedEvents = 0;
    auto subscription = server.OnCompleteLoadingProfile.Subscribe([&] { ++loadedEvents; });
    std::optional<double> signInStarted;
    engine::ScopedLogListener signIn([&](engine::LogChannel, std::string_view line) {
        if (line == "FirebaseManager.AuthAnon" && !signInStarted) signInStarted = rt.Frame().time;
    });
    std::optional<ConnectResponse> answer;
    server.StartConnect([&](const ConnectResponse& r) { answer = r; });
    ASSERT_TRUE(RunUntil([&] { return server.Status == ServerManagerStatus::DataLoaded; }));

    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 0);
    EXPECT_TRUE(server.serverData.IsNewUser);
    EXPECT_FALSE(server.serverData.AccessToken.empty());
    EXPECT_NE(server.serverData.Id, 0);
    EXPECT_EQ(loadedEvents, 1);
    // The conversion data was there at once: no 4-second wait before the sign-in.
    ASSERT_TRUE(signInStarted);
    EXPECT_LT(*signInStarted, 0.5);
    // Content and profile reached the model.
    EXPECT_FALSE(content.Pictures->empty());
    ASSERT_TRUE(content.Profile->CurrentLevel());
    EXPECT_EQ(content.Profile->CurrentLevel()->Id, 1);
    EXPECT_EQ(content.Profile->Coins, 100);

    // The credential that brings the same player back is readable by the user only.
    struct stat info {};
    ASSERT_EQ(::stat(server.Credentials()->FileFor(base).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
}

// The boot signs in ahead, while the version is checked and the bundles download: the identity
// sign-in, then the sign-in post, whose answer is held: the session is as it was (no access token,
// no status, no loading) until Play's Connect takes the answer, without signing in again. A social
// sign-in pressed before Play sets what was got ahead aside: Play signs in with the social account.
TEST_F(ServerSession, ASignInGotAheadIsHeldUntilPlayTakesItUnlessASocialSignInComesFirst) {
    const std::string posted = "Post fire " + std::string(ServerEndpoints::CONNECT.Path);
    int loadedEvents = 0;
    auto subscription = server.OnCompleteLoadingProfile.Subscribe([&] { ++loadedEvents; });
    std::optional<ConnectResponse> answer;
    auto play = [&] {
        answer.reset();
        server.StartConnect([&](const ConnectResponse& r) { answer = r; });
        const int before = loadedEvents;
        return RunUntil([&] { return answer && loadedEvents > before; });
    };
    auto aheadAnswered = [&](std::size_t posts) {
        return RunUntil([&] { return LogCount(posted) == posts && !server.IsSigningIn(); });
    };

    server.PrepareSignIn();
    ASSERT_TRUE(aheadAnswered(1));
    const std::string token = server.serverData.FirebaseToken;
    EXPECT_FALSE(token.empty());
    RunFor(1);
    EXPECT_TRUE(server.serverData.AccessToken.empty());
    EXPECT_EQ(server.Status, ServerManagerStatus::Inited);
    EXPECT_EQ(loadedEvents, 0);
    EXPECT_FALSE(LogHas("Get fire " + std::string(ServerEndpoints::CONTENT.Path)));
    ASSERT_TRUE(play());
    EXPECT_EQ(LogCount("FirebaseManager.AuthAnon user ="), 1u);
    EXPECT_EQ(server.serverData.FirebaseToken, token);
    EXPECT_EQ(LogCount(posted), 1u);
    EXPECT_EQ(answer->status, 0);
    EXPECT_FALSE(server.serverData.AccessToken.empty());
    EXPECT_EQ(server.Status, ServerManagerStatus::DataLoaded);
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_TRUE(server.authManager->user && server.authManager->user->IsAnonymous);

    // The next start: the anonymous sign-in goes ahead, then the player logs in to the social
    // network from the splash screen before pressing Play.
    server.Clear();
    server.Init();
    server.PrepareSignIn();
    ASSERT_TRUE(aheadAnswered(2));
    FacebookManager social(FacebookSettings{"alice", [this] { return base; }, &events});
    entry.fbManager = &social;
    std::optional<bool> loggedIn;
    server.AuthFB([&](bool ok) { loggedIn = ok; });
    ASSERT_TRUE(RunUntil([&] { return loggedIn.has_value(); }));
    ASSERT_TRUE(*loggedIn);
    ASSERT_TRUE(play());
    entry.fbManager = nullptr;
    EXPECT_EQ(LogCount(posted), 3u);
    EXPECT_EQ(answer->status, 0);
    ASSERT_TRUE(server.authManager->user);
    EXPECT_FALSE(server.authManager->user->IsAnonymous);
    EXPECT_EQ(loadedEvents, 2);

    // A Clear while the post ahead is on its way: Play after it signs in afresh, and the answer
    // of the abandoned post is not taken.
    server.Clear();
    server.Init();
    server.PrepareSignIn();
    ASSERT_TRUE(RunUntil([&] { return LogCount(posted) == 4u; }));
    server.Clear();
    ASSERT_TRUE(play());
    EXPECT_EQ(LogCount(posted), 5u);
    EXPECT_EQ(answer->status, 0);
    EXPECT_EQ(loadedEvents, 3);
}

TEST_F(ServerSession, ACredentialTheDataFolderRefusesIsToldKeptInMemoryAndSavedLater) {
    RecordingPopups popups;
    entry.popupManager = &popups;
    // The data folder cannot be written: where its folder should be stands a file.
    std::ofstream(folder / "blocked") << "";
    server.SetCredentialFile(folder / "blocked" / "identity_credential");
    server.Init();
    ConnectAndLoad();
    const int id = server.serverData.Id;
    EXPECT_TRUE(LogHas("The game cannot save to its data folder"));
    // The warning waits for the end of the loading (which closes every popup), then shows.
    RunFor(1);
    EXPECT_TRUE(popups.shown.empty());
    Entry::SetIsGameLoaded(true);
    RunFor(0.1);
    ASSERT_EQ(popups.shown.size(), 1u);
    EXPECT_EQ(popups.shown[0].messageKey, "data_folder_not_writable");
    EXPECT_GT(popups.orders[0], 10000) << "the popup must show above the loading screen";

    // A re-initialisation signs the same player in (the credential is in memory), without a
    // second popup.
    server.Clear();
    server.Init();
    ConnectAndLoad();
    EXPECT_EQ(server.serverData.Id, id);
    EXPECT_EQ(popups.shown.size(), 1u);

    // Once the folder can be written, the sync writes the credential, and a restart finds the
    // same player.
    std::filesystem::remove(folder / "blocked");
    server.StartServerSync();
    RunFor(11, 0.5);
    EXPECT_TRUE(LogHas("saved in the data folder now"));
    ServerManager restarted(rt.Routines());
    entry.server = &restarted;
    restarted.SetCredentialFile(folder / "blocked" / "identity_credential");
    restarted.SetAttribution(&attribution);
    restarted.SetConfigSource([this] { return std::optional<ServerConfigValues>({0, base, base}); });
    restarted.Init();
    restarted.StartConnect({});
    ASSERT_TRUE(RunUntil([&] { return restarted.Status == ServerManagerStatus::DataLoaded; }));
    EXPECT_EQ(restarted.serverData.Id, id);
    entry.server = &server;
    entry.popupManager = nullptr;
    Entry::SetIsGameLoaded(false);
}

TEST_F(ServerSession, ASecondServerOnTheSameDataFolderLeavesTheFirstOnesPlayer) {
    ConnectAndLoad();
    const int first = server.serverData.Id;
    const auto firstFile = server.Credentials()->FileFor(base);
    gameserver::test::WriteContent(folder / "content2");
    gameserver::GameServerOptions options;
    options.database = folder / "state2.db";
    options.contentDir = folder / "content2";
    options.rateLimitPerSecond = 0;
    gameserver::GameServer other(options);
    std::string error;
    ASSERT_TRUE(other.Start(&error)) << error;
    // Each sign-in as a new start of the client would make it: a new session and a fresh read of
    // the data folder.
    auto signInAgainst = [&](const std::string& address) {
        ServerManager client(rt.Routines());
        entry.server = &client;
        client.SetCredentialFile(folder / "identity_credential");
        client.SetAttribution(&attribution);
        client.SetConfigSource([address] {
            return std::optional<ServerConfigValues>({0, address, address});
        });
        client.Init();
        client.StartConnect({});
        EXPECT_TRUE(RunUntil([&] { return client.Status == ServerManagerStatus::DataLoaded; })) << address;
        entry.server = &server;
        return client.serverData.Id;
    };
    signInAgainst(other.BaseUrl());
    EXPECT_TRUE(std::filesystem::exists(firstFile));
    EXPECT_EQ(signInAgainst(base), first) << "the second server's sign-in lost the first one's player";
}

TEST_F(ServerSession, TheSamePlayerComesBackAfterARestart) {
    ConnectAndLoad();
    const int id = server.serverData.Id;
    const std::string firstToken = server.serverData.FirebaseToken;
    rt.Step(5);  // a later identity token

    ServerManager restarted(rt.Routines());
    entry.server = &restarted;
    restarted.SetCredentialFile(folder / "identity_credential");
    restarted.SetAttribution(&attribution);
    restarted.SetConfigSource([this] { return std::optional<ServerConfigValues>({0, base, base}); });
    restarted.Init();
    restarted.StartConnect({});
    ASSERT_TRUE(RunUntil([&] { return restarted.Status == ServerManagerStatus::DataLoaded; }));
    EXPECT_EQ(restarted.serverData.Id, id);
    EXPECT_FALSE(restarted.serverData.IsNewUser);
    EXPECT_NE(restarted.serverData.FirebaseToken, firstToken);
    entry.server = &server;
}

TEST_F(ServerSession, AwaitedCallsRunTopToBottomInOneRoutine) {
    ConnectAndLoad();
    auto matchOwner = std::make_shared<int>(0);
    auto live = std::make_shared<DynamicData>();
    live->GameData = std::shared_ptr<GameData>(matchOwner, reinterpret_cast<GameData*>(matchOwner.get()));
    entry.SetDynamicData(live);

    std::vector<std::string> steps;
    auto flow = [](ServerManager& server, std::vector<std::string>& steps) -> engine::Routine {
        steps.push_back("start");
        co_await server.StartMatch(false);
        steps.push_back("started");
        const bool hint = co_await server.OpenHint();
        steps.push_back(hint ? "hint" : "no hint");
    };
    engine::RoutineHost host(rt.Routines());
    host.Start(flow(server, steps));
    EXPECT_EQ(steps, (std::vector<std::string>{"start"}));
    ASSERT_TRUE(RunUntil([&] { return steps.size() == 3; }, 20));
    EXPECT_EQ(steps, (std::vector<std::string>{"start", "started", "hint"}));
}

TEST_F(ServerSession, AWholeMatchIsReportedAndEachAnswerAppliedToTheModel) {
    ConnectAndLoad();
    const auto level = content.Profile->CurrentLevel();
    ASSERT_TRUE(level && !level->Rounds->empty());
    const auto& pictures = *level->Rounds->front()->Pictures;
    ASSERT_FALSE(pictures.empty());

    int hintEffects = 0;
    server.SetMatchEffects({[&](GameData&) { ++hintEffects; }, {}});
    auto matchOwner = std::make_shared<int>(0);
    // The match's state is the match's own type; the effect only needs one to be running.
    auto live = std::make_shared<DynamicData>();
    live->GameData = std::shared_ptr<GameData>(matchOwner, reinterpret_cast<GameData*>(matchOwner.get()));
    entry.SetDynamicData(live);

    int started = 0, finished = 0, completed = 0;
    std::optional<bool> hint;
    server.StartMatch(false, [&] { ++started; });
    const std::string matchId = ServerManager::CurrentMatchId();
    EXPECT_EQ(matchId.size(), 36u);
    EXPECT_EQ(matchId[14], '4');
    server.OpenHint([&](bool ok) { hint = ok; });
    // The finds at a player's pace, each as its event, then the picture's report: the server wins
    // the match only on the finds it recorded.
    for (const auto& picture : pictures) {
        std::vector<std::int32_t> found;
        const int differences = picture.Differences ? static_cast<int>(picture.Differences->size()) : 0;
        for (int d = 0; d < differences; ++d) {
            RunFor(0.4);
            auto event = std::make_shared<AnalyticFoundDifferenceEvent>();
            event->match_id = matchId;
            event->picture_id = picture.ResourceID;
            event->difference_id = d;
            server.SendEvent(AnalyticEventType::found_difference, event, {});
            found.push_back(d + 1);
        }
        server.FinishPicture(picture.ResourceID, 10, 1, 0, 0, 2, found, [&] { ++finished; });
    }
    server.CompleteMatch(true, 10 * static_cast<int>(pictures.size()), 1,
                         3 * static_cast<int>(pictures.size()), 1, 0, 0, 2, false, [&] { ++completed; });
    EXPECT_TRUE(ServerManager::CurrentMatchId().empty());

    ASSERT_TRUE(RunUntil([&] { return completed == 1; }, 20));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(hint, std::optional<bool>(true));
    EXPECT_EQ(hintEffects, 1);
    EXPECT_EQ(finished, static_cast<int>(pictures.size()));
    // The completion's profile: a win, the next level, the medals.
    EXPECT_EQ(content.Profile->WinCount, 1);
    EXPECT_EQ(content.Profile->WinstreakCount, 1);
    EXPECT_EQ(content.Profile->Medals, 10 * static_cast<int>(pictures.size()));
    ASSERT_TRUE(content.Profile->CurrentLevel());
    EXPECT_EQ(content.Profile->CurrentLevel()->Id, 2);
}

// Every operation once, with its callback kind: "always" and "on success" callbacks count their
// calls, bool ones record the flag. The server accepts each of these for a new test player.
TEST_F(ServerSession, EveryOperationCallsBackByItsKind) {
    ConnectAndLoad();
    ASSERT_TRUE(content.Profile->Rewards && !content.Profile->Rewards->empty()) << "a daily reward waits";
    const int rewardId = content.Profile->Rewards->front()->Id;

    std::map<std::string, int> calls;
    std::map<std::string, bool> flags;
    auto count = [&](const std::string& name) { return [&calls, name] { ++calls[name]; }; };
    auto flag = [&](const std::string& name) { return [&flags, name](bool ok) { flags[name] = ok; }; };
    std::string version, country;
    server.GetClientVersionAndCountryCode([&](const std::string& v, const std::string& c) {
        version = v;
        country = c;
    });
    server.StartMatch(false, count("StartMatch"));
    server.PayMissPenalty(flag("PayMissPenalty"));
    server.UpgradeVanity(VanityType::Transport, count("UpgradeVanity"));
    server.SelectVanity(VanityType::House, 0, count("SelectVanity"));
    server.TakeVideoReward(AdsRewardType::COINS, count("TakeVideoReward(ad)"));
    server.TakeVideoReward(VideoRewardType::Coins, count("TakeVideoReward(type)"));
    server.TakeReward(rewardId, count("TakeReward"));
    server.UpdateQuestGoal(
        content.Profile->Quest && content.Profile->Quest->Goals && !content.Profile->Quest->Goals->empty()
            ? content.Profile->Quest->Goals->front()->Id
            : 11,
        1, count("UpdateQuestGoal"));
    server.CompleteTutorialStep(100, count("CompleteTutorialStep"));
    server.ChangeShowRateUs(false, count("ChangeShowRateUs"));
    server.ChangeProfileData("icon_element_2", "Tester", count("ChangeProfileData"));
    server.SendEmail("subject", "body", count("SendEmail"));
    server.IncrementServerTime(60, count("IncrementServerTime"));
    auto event = std::make_shared<AnalyticFoundDifferenceEvent>();
    event->picture_id = "pic_1";
    event->difference_id = 1;
    event->match_id = ServerManager::CurrentMatchId();
    server.SendEvent(AnalyticEventType::found_difference, event, count("SendEvent"));
    server.ShowChangeLeaguePopup(count("ShowChangeLeaguePopup"));
    // Refused by the rules (no quest reward waits):
    // an "on success" callback stays silent.
    server.TakeQuestReward(1, count("TakeQuestReward"));
    server.OpenHint(flag("OpenHint"));
    server.ResetLoseTimer(count("ResetLoseTimer"));
    server.ResetProgress(count("ResetProgress"));

    ASSERT_TRUE(RunUntil([&] { return calls["ResetProgress"] == 1; }, 30));
    EXPECT_EQ(version, "0.0.0");
    EXPECT_EQ(country, "ZZ");
    for (const char* name :
         {"StartMatch", "UpgradeVanity", "SelectVanity", "TakeVideoReward(ad)", "TakeVideoReward(type)",
          "TakeReward", "UpdateQuestGoal", "CompleteTutorialStep", "ChangeShowRateUs", "ChangeProfileData",
          "SendEmail", "IncrementServerTime", "SendEvent", "ResetLoseTimer", "ShowChangeLeaguePopup"})
        EXPECT_EQ(calls[name], 1) << name;
    EXPECT_EQ(flags["PayMissPenalty"], true);
    EXPECT_EQ(calls["TakeQuestReward"], 0);
    EXPECT_EQ(flags.count("OpenHint"), 1u);
    // ResetProgress made a new player again; the profile change before it reached the model.
    EXPECT_EQ(content.Profile->Coins, 100);
}

TEST_F(ServerSession, TheSyncReadsTheProfileOnce30SecondsHaveBeenCounted) {
    ConnectAndLoad();
    int changes = 0;
    auto subscription = Entry::DynamicData()->OnDataChanged.Subscribe([&] { ++changes; });
    server.StartServerSync();
    server.StartServerSync();  // a second start does not start a second loop
    // Profile reads at 30 s and 60 s after the load; each answer raises one change event.
    for (int step = 0; step < 13; ++step) {
        rt.Step(5);
        RunFor(0.2, 0.05);
    }
    RunUntil([&] { return changes >= 2; }, 5, 0.01);
    EXPECT_EQ(changes, 2);
    EXPECT_LT(rt.Frame().time, 80.0);
}

TEST_F(ServerSession, TimeIsTheDeviceClockCorrectedByTheDeviation) {
    // The server's clock runs 10 s behind the device's.
    serverClock.offset = -10;
    ConnectAndLoad();
    // One more read with the clock held still while it travels, so the estimate is exact.
    bool read = false;
    server.GetProfile([&] { read = true; });
    ASSERT_TRUE(RunUntil([&] { return read; }, 10, 0.0));
    EXPECT_NEAR(content.Profile->ServerTimeDeviation, 10, 0.01);
    const double device = rt.GetClock().UnixNow();
    EXPECT_NEAR(server.Time().time_since_epoch().count(), device - content.Profile->ServerTimeDeviation,
                1e-6);
    EXPECT_NEAR(server.Time().time_since_epoch().count(), device - 10, 0.01);
}

TEST_F(ServerSession, AReconnectAfterClearWaitsForAFreshIdentityToken) {
    ConnectAndLoad();
    const std::string firstToken = server.serverData.FirebaseToken;
    server.Clear();
    EXPECT_TRUE(server.serverData.AccessToken.empty());
    EXPECT_TRUE(server.serverData.FirebaseToken.empty());
    rt.Step(5);
    server.Init();
    std::optional<ConnectResponse> answer;
    server.StartConnect([&](const ConnectResponse& r) { answer = r; });
    ASSERT_TRUE(RunUntil([&] { return server.Status == ServerManagerStatus::DataLoaded; }));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 0);
    EXPECT_FALSE(server.serverData.FirebaseToken.empty());
    EXPECT_NE(server.serverData.FirebaseToken, firstToken);
}

TEST_F(ServerSession, TheLogOfAWholeSessionHoldsNoToken) {
    ConnectAndLoad();
    server.StartMatch(false, {});
    server.OpenHint({});
    bool done = false;
    server.CompleteMatch(false, 0, 0, 0, 0, 0, 0, 0, false, [&] { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    const std::string identity = server.serverData.FirebaseToken;
    const std::string access = server.serverData.AccessToken;
    ASSERT_FALSE(identity.empty());
    ASSERT_FALSE(access.empty());
    for (const auto& line : Log()) {
        EXPECT_EQ(line.find(identity), std::string::npos) << line;
        EXPECT_EQ(line.find(access), std::string::npos) << line;
    }
    // The sign-in's trace names its path and stops there.
    EXPECT_EQ(LogCount("Post fire /api/auth/firebase/"), 1u);
    EXPECT_TRUE(LogHas("Post fire /api/start_match/ {\"is_special\":false,\"match_id\":\""));
    EXPECT_TRUE(LogHas("Get fire ended /api/content/"));
}

}  // namespace
}  // namespace comms
