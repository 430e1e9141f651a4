// Sign-in with the identity service (our stand-in for the cloud authentication service and the
// social network), the social login, and the analytics stand-ins.

#include <fstream>
#include <sstream>

#include "platform/AuthManager.h"
#include "platform/CloudAnalytics.h"
#include "platform/CredentialStore.h"
#include "platform/FacebookManager.h"
#include "tests/server/CommsFixture.h"

namespace comms {
namespace {

// Tests sign in through separate AuthManager objects over one data folder. A new object therefore
// acts like a restart of the same device: what survives is what was written to disk.
class Authentication : public CommsFixture {
  protected:
    // A sign-in of a fresh run: the credentials are read from the data folder.
    AuthSettings Settings(const std::string& base) {
        // Each call makes a new store, so no credential is carried over in memory from an earlier
        // sign-in.
        return AuthSettings{
            std::make_shared<CredentialStore>(folder / "identity_credential"), [base] { return base; }, {}};
    }
    // The name depends on the service's address as well as the base path, which gives each service
    // a file of its own.
    std::filesystem::path CredentialFile(const std::string& base) {
        return CredentialStore::FileFor(folder / "identity_credential", base);
    }
    // Wires a social network with `account` logged in (empty: nobody).
    void UseSocial(const std::string& account, const std::string& base) {
        // Assigning destroys the network of an earlier call, so Entry's plain pointer is renewed
        // right after it.
        fb = std::make_unique<FacebookManager>(FacebookSettings{account, [base] { return base; }, &events});
        entry.fbManager = fb.get();
    }
    // Runs Auth to its token callback; returns the tokens it was called with.
    std::vector<std::string> AuthOnce(AuthManager& auth, double realLimit = 10) {
        std::vector<std::string> tokens;
        auth.Auth([&](const std::string& token) { tokens.push_back(token); });
        // The limit is in real time, because the answer comes from a server over a real
        // connection.
        EXPECT_TRUE(RunUntil([&] { return !tokens.empty(); }, realLimit));
        // Runs on for half a second after the first token, so that a second callback would be
        // collected too and the callers' check for exactly one token has meaning.
        RunFor(0.5);
        return tokens;
    }
    void ExpectNotLogged(const std::string& secret) {
        // An empty text is found in every line, so an empty secret would make the search below
        // fail for the wrong reason; it is rejected here first.
        ASSERT_FALSE(secret.empty());
        for (const auto& line : Log()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    // A file that is absent gives an empty string, which callers use to tell whether a credential
    // was saved.
    std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::unique_ptr<FacebookManager> fb;
};

TEST_F(Authentication, WithoutSocialLoginSignsInAnonymouslyAndCallsBackOnce) {
    const std::string base = StartGameServer();
    UseSocial("", base);
    AuthManager auth(Settings(base));
    auth.Init();
    const auto tokens = AuthOnce(auth);
    ASSERT_EQ(tokens.size(), 1u);
    ASSERT_TRUE(auth.user);
    EXPECT_TRUE(auth.user->IsAnonymous);
    // A cancelled social login writes this line, so its absence shows that with no account the
    // login was not even attempted.
    EXPECT_TRUE(LogHas("User cancelled login") == false);
    EXPECT_TRUE(LogHas("FirebaseManager.AuthAnon.TokenAsync is complete = True"));
    ExpectNotLogged(tokens[0]);
    // Also proves that the sign-in saved a credential, since an empty file would fail the check
    // for a non-empty secret.
    ExpectNotLogged(ReadFile(CredentialFile(base)));
}

TEST_F(Authentication, ASocialLoginSignsInWithItsAccountAndKeepsThePlayer) {
    const std::string base = StartGameServer();
    // First as an anonymous player, then the same device logs in to the social network: the
    // account is linked to that player, and a second device with the account finds it.
    UseSocial("", base);
    std::string anonymousUser;
    {
        // The inner scope ends the first AuthManager, leaving its credential file as the link to
        // the next sign-in.
        AuthManager auth(Settings(base));
        AuthOnce(auth);
        anonymousUser = auth.user->UserId;
    }
    UseSocial("alice", base);
    AuthManager auth(Settings(base));
    const auto tokens = AuthOnce(auth);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_FALSE(auth.user->IsAnonymous);
    // The anonymous player keeps its id when the account is linked, and with it whatever is stored
    // under that id.
    EXPECT_EQ(auth.user->UserId, anonymousUser);
    EXPECT_TRUE(LogHas("granted permission: email"));
    ExpectNotLogged(fb->AccessToken);
    ExpectNotLogged(tokens[0]);

    // Without the file the device has nothing of its own to present, so the id found below can
    // come from the social account alone.
    std::filesystem::remove(CredentialFile(base));
    AuthManager otherDevice(Settings(base));
    AuthOnce(otherDevice);
    EXPECT_EQ(otherDevice.user->UserId, anonymousUser);
}

TEST_F(Authentication, AFailedCredentialSignInFallsBackToTheAnonymousOne) {
    test::ScriptedServer scripted;
    scripted.Script("/identity/social/login", {.body = R"({"status":0,"access_token":"SOCIAL.TOKEN"})"});
    // The social login succeeds and hands out a token, but exchanging that token is refused. This
    // is the step whose failure must lead to the anonymous sign-in.
    scripted.Script("/identity/social", {.status = 401, .body = R"({"status":401})"});
    scripted.Script("/identity/anonymous",
                    {.body = R"({"status":0,"user_id":"u1","id_token":"ID.1","credential":"C1"})"});
    UseSocial("bob", scripted.Url());
    AuthManager auth(Settings(scripted.Url()));
    const auto tokens = AuthOnce(auth);
    // Comparing the whole list proves that the refused attempt did not call back with a token of
    // its own.
    EXPECT_EQ(tokens, std::vector<std::string>{"ID.1"});
    EXPECT_TRUE(auth.user->IsAnonymous);
    EXPECT_TRUE(LogHas("SignInWithCredentialAsync encountered an error: HTTP 401"));
    ExpectNotLogged("SOCIAL.TOKEN");
    ExpectNotLogged("C1");
}

TEST_F(Authentication, AuthFacebookAloneKeepsTheTokenWithoutATokenCallback) {
    test::ScriptedServer scripted;
    scripted.Script("/identity/social/login", {.body = R"({"status":0,"access_token":"SOCIAL.TOKEN"})"});
    scripted.Script("/identity/social", {.body = R"({"status":0,"user_id":"u9","id_token":"ID.9"})"});
    UseSocial("carol", scripted.Url());
    AuthManager auth(Settings(scripted.Url()));
    std::vector<bool> results;
    // This entry point reports success as a bool; the token is left in the AuthManager for the
    // caller to read.
    auth.AuthFacebook([&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
    // Leaves time for a repeated result or a stray anonymous request, either of which would break
    // the checks below.
    RunFor(0.5);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(auth.token, "ID.9");
    EXPECT_TRUE(auth.facebook_is_auth);
    EXPECT_EQ(scripted.RequestCount("/identity/anonymous"), 0u);
}

TEST_F(Authentication, NoSocialAccountReportsALoginNotMade) {
    UseSocial("", "http://127.0.0.1:1");
    // The optional separates a callback that never ran from one that answered false.
    std::optional<std::pair<bool, std::string>> answer;
    fb->Login([&](bool loggedIn, const std::string& token) { answer = {loggedIn, token}; });
    // Checked without running the loop, so with no account Login has to answer before it returns.
    // The address is never needed for that.
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->first);
    EXPECT_TRUE(answer->second.empty());
    EXPECT_TRUE(LogHas("User cancelled login FB.IsLoggedIn=False"));

    std::vector<bool> results;
    AuthManager auth(Settings("http://127.0.0.1:1"));
    auth.AuthFacebook([&](bool ok) { results.push_back(ok); });
    RunFor(0.5);
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(Authentication, AFailedAnonymousSignInIsTriedAgainAfterAGrowingPause) {
    test::ScriptedServer scripted;
    std::vector<double> attempts;
    // The handler can run on the server's thread while the test reads the list, so both sides take
    // this lock.
    std::mutex attemptsMutex;
    int served = 0;
    scripted.Handle("/identity/anonymous", [&](const test::RecordedRequest&) {
        std::lock_guard lock(attemptsMutex);
        // Times are read from the game clock, the one the retry pauses are measured on.
        attempts.push_back(rt.ManualTime()->Unix());
        // Requests one to three fail and the fourth succeeds, which gives three pauses to measure.
        return ++served <= 3
                   ? test::ScriptedAnswer{.status = 500, .body = "{}"}
                   : test::ScriptedAnswer{.body = R"({"status":0,"user_id":"u1","id_token":"ID.1"})"};
    });
    UseSocial("", scripted.Url());
    AuthManager auth(Settings(scripted.Url()));
    // The pauses add up to 1 + 2 + 4 = 7 seconds before the exchanges themselves, so the limit is
    // raised above the default of 10.
    const auto tokens = AuthOnce(auth, 20);
    EXPECT_EQ(tokens, std::vector<std::string>{"ID.1"});
    std::lock_guard lock(attemptsMutex);
    ASSERT_EQ(attempts.size(), 4u);
    // Each attempt waits at least its pause on the game clock; the pauses double. (The gap between
    // attempts also holds the exchange itself, whose real time varies with the machine's load, so
    // the pause is read from the log rather than bounded from above.)
    const double expected[] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        // The allowance of 0.02 s covers frame steps and rounding, so a pause of 2 s passes from
        // 1.98 s upwards.
        EXPECT_GE(attempts[i + 1] - attempts[i], expected[i] - 0.02) << "pause " << i;
        EXPECT_EQ(LogCount("trying again in " + std::to_string(static_cast<int>(expected[i] * 1000)) + " ms"),
                  1u)
            << "pause " << i;
    }
    EXPECT_EQ(LogCount("SignInAnonymouslyAsync encountered an error: HTTP 500"), 3u);
    EXPECT_EQ(LogCount("Anonymous sign-in failed"), 3u);
    // Doubling from one second would reach hundreds of seconds by the tenth retry; the pause stops
    // growing at 30.
    EXPECT_DOUBLE_EQ(AuthManager::RetryPause(10), 30.0);
}

TEST_F(Authentication, EachServiceKeepsItsOwnCredentialAndOneItRefusesIsSetAside) {
    const std::string first = StartGameServer();
    // A second identity service with players of its own, sharing the data folder.
    gameserver::test::WriteContent(folder / "content2");
    gameserver::GameServerOptions options;
    options.database = folder / "state2.db";
    options.contentDir = folder / "content2";
    options.rateLimitPerSecond = 0;
    gameserver::GameServer other(options);
    std::string error;
    ASSERT_TRUE(other.Start(&error)) << error;
    const std::string second = other.BaseUrl();
    UseSocial("", first);
    // Signs in with a new AuthManager each time, so the player's id can survive between calls only
    // through the files on disk. Returns an empty string when no user came out of it.
    auto signIn = [&](const std::string& base) {
        AuthManager auth(Settings(base));
        EXPECT_EQ(AuthOnce(auth, 15).size(), 1u) << base;
        return auth.user ? auth.user->UserId : std::string();
    };
    const std::string player = signIn(first);
    const std::string elsewhere = signIn(second);
    EXPECT_NE(elsewhere, player);
    // Returning to the first service after using the second shows that the second sign-in left the
    // first one's file alone.
    EXPECT_EQ(signIn(first), player) << "the other service's sign-in lost this one's player";
    EXPECT_EQ(signIn(second), elsewhere);

    // A credential its own service no longer knows is renamed aside, and a new player made.
    std::ofstream(CredentialFile(first)) << "forgotten-by-the-server";
    const std::string fresh = signIn(first);
    EXPECT_NE(fresh, player);
    // The suffix is added to the file's own name without a separator, so the rejected credential
    // lies beside the current one. It keeps its old content and can still be recovered.
    auto aside = CredentialFile(first);
    aside += ".rejected-1";
    EXPECT_EQ(ReadFile(aside), "forgotten-by-the-server");
    // Signing in again finds the fresh player, so the new credential has taken the place of the
    // refused one.
    EXPECT_EQ(signIn(first), fresh);
    EXPECT_EQ(signIn(second), elsewhere);
}

TEST_F(Authentication, TheCredentialOfAnEarlierVersionIsTakenByTheServiceThatKnowsIt) {
    const std::string base = StartGameServer();
    UseSocial("", base);
    std::string player;
    {
        AuthManager auth(Settings(base));
        AuthOnce(auth);
        player = auth.user->UserId;
    }
    // An earlier version kept one credential in the base file.
    std::filesystem::rename(CredentialFile(base), folder / "identity_credential");
    // The service's own file is now gone and the old base file is all that is left, so keeping the
    // same player means the old file was read.
    AuthManager auth(Settings(base));
    AuthOnce(auth);
    EXPECT_EQ(auth.user->UserId, player);
    // The sign-in also writes the credential to the service's own file, so later runs no longer
    // depend on the old one.
    EXPECT_FALSE(ReadFile(CredentialFile(base)).empty());
}

TEST_F(Authentication, AFolderInTheCredentialsPlaceHoldsNoCredentialAndRefusesTheSave) {
    CredentialStore store(folder / "identity_credential");
    const std::string service = "http://127.0.0.1:9";
    // A folder under the file's name can be neither read nor written as a file, which forces both
    // failures on any platform.
    std::filesystem::create_directories(store.FileFor(service));
    std::filesystem::create_directories(folder / "identity_credential");  // and in the earlier one's
    EXPECT_EQ(store.Read(service), "");
    // A failed save is reported but the credential is not lost: the store holds it in memory,
    // answers Read with it and marks it as unsaved.
    EXPECT_FALSE(store.Save(service, "C1"));
    EXPECT_TRUE(store.HasUnsaved());
    EXPECT_EQ(store.Read(service), "C1") << "kept in memory";
    // Removing the empty folder frees the name, so the retry can write the credential still held
    // in memory.
    std::filesystem::remove(store.FileFor(service));
    EXPECT_TRUE(store.RetrySave());
    // A new store has nothing in memory, so this reads what really reached the disk.
    EXPECT_EQ(CredentialStore(folder / "identity_credential").Read(service), "C1");
}

// The stand-ins of the outside services record their events, one JSON line each.
TEST_F(Authentication, AnalyticsStandInsRecordTheirEvents) {
    UseSocial("", "http://127.0.0.1:1");
    fb->SendEvent("finishLoadingResources");  // before initialisation: dropped
    std::vector<bool> inits;
    fb->InitFB([&](bool ok) { inits.push_back(ok); });
    fb->InitFB({});  // every return from the background reports an activation
    fb->SendEvent("finishLoadingResources");
    CloudAnalytics cloud(&events);
    cloud.LogEvent("rewarded_video_started", {{"placement", "shop"}});
    AttributionService later(&events);
    later.SendEvent("af_tutorial_completion");  // before its initialisation: dropped
    later.Init({"key", "com.dovetide.test"});
    later.SendEvent("af_tutorial_completion");
    EXPECT_TRUE(later.IsConversionDataReceived());
    EXPECT_EQ(inits, std::vector<bool>{true});

    std::ifstream in(events.File());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Eight calls could leave a record, and the two made before initialisation are dropped, which
    // leaves six.
    ASSERT_EQ(lines.size(), 6u);
    // Records are compared in call order, by a fragment of each line, so other fields may be added
    // without breaking the test.
    const std::pair<const char*, const char*> expected[] = {
        {R"("event":"fb_mobile_activate_app","params":{},"service":"social")", "activation"},
        {R"("event":"fb_mobile_activate_app","params":{},"service":"social")", "activation again"},
        {R"("event":"finishLoadingResources","params":{},"service":"social")", "app event"},
        {R"("event":"rewarded_video_started","params":{"placement":"shop"},"service":"cloud_analytics")",
         "cloud"},
        {R"("event":"init","params":{"app_id":"com.dovetide.test"},"service":"attribution")", "attribution"},
        {R"("event":"af_tutorial_completion","params":{},"service":"attribution")", "rich event"},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find(expected[i].first), std::string::npos)
            << expected[i].second << ": " << lines[i];
        // The test never steps the clock, so all the records carry the same time.
        EXPECT_NE(lines[i].find(R"("unix_time":1767225600.0)"), std::string::npos) << lines[i];
    }
    // Searches for the bare letters, so a record with a field name containing "key" would fail
    // this as well.
    EXPECT_EQ(ReadFile(events.File()).find("key"), std::string::npos) << "the developer key is not recorded";
}

}  // namespace
}  // namespace comms
