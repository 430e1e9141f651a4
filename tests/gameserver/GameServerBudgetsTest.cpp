// The budgets that keep one identity or player from filling the database or the log: sign-ins per
// identity (and the bearer tokens a player keeps), e-mails per player a day and in all, and one log
// line a minute per address for refusals over a rate.

#include <mutex>

#include "ServerFixture.h"
#include "engine/log/PlatformLog.h"

namespace gameserver::test {
namespace {

class Budgets : public ServerTest {
  protected:
    void SetUp() override {
        ServerTest::SetUp();
        // Rate limits on, far above what these tests send (0 would switch the sign-in budget off).
        options.rateLimitPerSecond = 1000;
        options.rateLimitBurst = 3000;
    }
    // Signs the identity of `idToken` in again: the new bearer token, or the reply refused.
    Reply SignInAgain(const std::string& idToken, Client& client) { return Connect(client, idToken); }
    std::string AnonymousIdToken() {
        Client client = NewClient();
        return client.Post("/identity/anonymous", json::object()).body["id_token"].get<std::string>();
    }
};

TEST_P(Budgets, AnIdentitySignsInAHandfulOfTimesAMinute) {
    options.signInsPerMinute = 3;
    Start();
    const std::string idToken = AnonymousIdToken();
    Client client = NewClient();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SignInAgain(idToken, client).Status(), 0) << i;
    const auto refused = SignInAgain(idToken, client);
    EXPECT_EQ(refused.http, 429);
    // Another identity has a budget of its own.
    Client other = NewClient();
    EXPECT_EQ(SignInAgain(AnonymousIdToken(), other).Status(), 0);
    clock.Advance(21);  // a sign-in comes back every 20 s
    EXPECT_EQ(SignInAgain(idToken, client).Status(), 0);
    EXPECT_EQ(SignInAgain(idToken, client).http, 429);
}

TEST_P(Budgets, ASignInRevokesThePlayersOldestTokens) {
    options.signInsPerMinute = 0;  // every sign-in let through
    options.tokensPerPlayer = 3;
    Start();
    const std::string idToken = AnonymousIdToken();
    std::vector<Client> devices;
    for (int i = 0; i < 5; ++i) {
        devices.push_back(NewClient());
        ASSERT_EQ(SignInAgain(idToken, devices.back()).Status(), 0);
        clock.Advance(1);  // tokens told apart by their expiry
    }
    for (int i = 0; i < 5; ++i) {
        const auto reply = devices[static_cast<std::size_t>(i)].Get("/api/profile/");
        EXPECT_EQ(reply.http, i < 2 ? 401 : 200) << "token " << i;
    }
    // Sign-ins within one second (tokens of the same expiry): the one just made is always kept.
    for (int i = 0; i < 4; ++i) {
        Client device = NewClient();
        ASSERT_EQ(SignInAgain(idToken, device).Status(), 0);
        EXPECT_EQ(device.Get("/api/profile/").http, 200) << "sign-in " << i << " within the second";
    }
    // Revoked in the store too, not only in the process's memory.
    Restart();
    for (int i = 0; i < 2; ++i) {
        Client again(server->Port());
        again.token = devices[static_cast<std::size_t>(i)].token;
        EXPECT_EQ(again.Get("/api/profile/").http, 401) << "token " << i << " after a restart";
    }
}

TEST_P(Budgets, EmailsAreBoundedADayAndInAll) {
    options.emailsPerDay = 3;
    options.emailBytesPerPlayer = 5 * 1000 + 5 * 7;  // five e-mails of these
    Start();
    Client player = SignIn();
    const json email = {{"subject", "subject"}, {"body", std::string(1000, 'x')}};
    auto send = [&] { return player.Post("/api/send_email/", email).Status(); };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(send(), 0) << i;
    EXPECT_EQ(send(), 5) << "the day's e-mails are used up";
    // A test user's move of the clock is no new day for the budget.
    ASSERT_EQ(player.Post("/api/inc_server_time/", {{"seconds", 86400}}).Status(), 0);
    EXPECT_EQ(send(), 5);
    clock.Advance(86400);
    EXPECT_EQ(send(), 0);
    EXPECT_EQ(send(), 0);
    EXPECT_EQ(send(), 5) << "the player's e-mails take all their room";
    // Another player has a budget of its own.
    Client other = SignIn();
    EXPECT_EQ(other.Post("/api/send_email/", email).Status(), 0);
}

TEST_P(Budgets, RefusalsOverARateAreLoggedOnceAMinutePerAddress) {
    options.rateLimitPerSecond = 1;
    options.rateLimitBurst = 1;
    Start();
    Client player = SignIn();
    std::mutex mutex;
    int lines = 0;
    engine::ScopedLogListener listener([&](engine::LogChannel, std::string_view message) {
        if (message.find("rate limit") != std::string_view::npos) {
            std::lock_guard lock(mutex);
            ++lines;
        }
    });
    int refused = 0;
    for (int i = 0; i < 20; ++i) refused += player.Get("/api/profile/").http == 429;
    EXPECT_GE(refused, 18);
    clock.Advance(30);
    for (int i = 0; i < 5; ++i) player.Get("/api/profile/");
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(lines, 1);
    }
    clock.Advance(31);
    for (int i = 0; i < 5; ++i) player.Get("/api/profile/");
    std::lock_guard lock(mutex);
    EXPECT_EQ(lines, 2);
}

#ifdef DOVETIDE_TEST_POSTGRES
INSTANTIATE_TEST_SUITE_P(Stores, Budgets, ::testing::Values(StoreKind::Postgres), StoreName);
#else
INSTANTIATE_TEST_SUITE_P(Stores, Budgets, ::testing::Values(StoreKind::Sqlite), StoreName);
#endif

}  // namespace
}  // namespace gameserver::test
