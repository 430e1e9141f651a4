// The server under hostile or unlucky use: a log that must stay bounded, slow and greedy clients,
// bad bytes, racing requests, cross-origin admin requests, budgets per player and per address,
// long clock moves and many sign-ins.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "RawSocket.h"
#include "ServerFixture.h"
#include "gameserver/Authentication.h"
#include "gameserver/ContentCatalog.h"
#include "gameserver/PlayerTransactions.h"
#include "gameserver/Rules.h"
#include "gameserver/SqliteStore.h"
#include "protocol/ServerEndpoints.h"

namespace gameserver::test {
namespace {

std::uintmax_t FileSize(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

TEST_F(SqliteServerTest, TheLogStaysBoundedUnderLargeEmails) {
    options.emailsPerDay = 1000;  // the e-mail budgets are tested on their own
    options.emailBytesPerPlayer = std::int64_t{1} << 40;
    Start();
    // Several players at once, so commits follow each other without a pause: a checkpoint that
    // only copies what it can never sees the log all copied.
    constexpr int kPlayers = 6;
    constexpr int kEmails = 3000;
    std::vector<Client> clients;
    for (int i = 0; i < kPlayers; ++i) clients.push_back(SignIn());
    const std::string body(16000, 'm');
    const auto log = std::filesystem::path(options.database.string() + "-wal");
    std::atomic<std::uintmax_t> largest{0};
    std::atomic<int> sent{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < kPlayers; ++p) {
        threads.emplace_back([&, p] {
            for (int i = p; i < kEmails; i += kPlayers) {
                const auto reply = clients[p].Post("/api/send_email/",
                                                   {{"subject", "s" + std::to_string(i)}, {"body", body}});
                if (reply.Status() != 0) ++failed;
                if (++sent % 50 == 0) {
                    const auto size = FileSize(log);
                    if (size > largest) largest = size;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failed, 0);
    largest = std::max(largest.load(), FileSize(log));
    std::printf("log of %d e-mails of 16000 bytes: at most %.1f MB\n", kEmails,
                static_cast<double>(largest) / 1e6);
    // 48 MB of e-mails went through it.
    EXPECT_LT(largest, 24u * 1000 * 1000);
}

TEST_P(ServerTest, SlowClientsDoNotStarveTheOthers) {
    Start();
    // 200 connections from one address that send a byte of a request head now and then.
    std::vector<int> drips;
    for (int i = 0; i < 200; ++i) {
        const int sock = Connection(server->Port(), "127.0.0.2");
        ASSERT_GE(sock, 0) << "connection " << i;
        send(sock, "G", 1, MSG_NOSIGNAL);
        drips.push_back(sock);
    }
    std::atomic<bool> stop{false};
    std::thread dripper([&] {
        while (!stop) {
            for (const int sock : drips) send(sock, "E", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            for (int i = 0; i < 10 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    Client normal = NewClient();
    const auto answer = normal.Get("/api/version/");
    EXPECT_EQ(answer.http, 200) << "a player is served while the slow clients hold their connections";
    EXPECT_EQ(answer.Status(), 0);
    stop = true;
    dripper.join();
    for (const int sock : drips) close(sock);
}

TEST_P(ServerTest, RefusesConnectionsOverTheCapOfAnAddress) {
    options.connectionsPerAddress = 3;
    Start();
    std::vector<int> held;
    // Each held connection is answered before the next opens: connections are taken on by pool
    // workers in no fixed order, so otherwise the fourth could be counted before the third.
    for (int i = 0; i < 3; ++i) {
        held.push_back(Connection(server->Port(), "127.0.0.3"));
        ASSERT_TRUE(Served(held.back()));
    }
    const int over = Connection(server->Port(), "127.0.0.3");
    ASSERT_GE(over, 0);
    std::string answer;
    EXPECT_TRUE(ClosedWithin(over, 10, &answer)) << "the fourth connection is closed at once";
    EXPECT_NE(answer.find("503"), std::string::npos) << answer;
    close(over);
    EXPECT_EQ(NewClient().Get("/api/version/").http, 200) << "another address is served";
    for (const int sock : held) close(sock);
}

TEST_P(ServerTest, CutsOffARequestHeadThatTakesTooLong) {
    options.requestSeconds = 1;
    Start();
    const int sock = Connection(server->Port(), "127.0.0.1");
    ASSERT_GE(sock, 0);
    // A byte every 200 ms: each read is quick, the whole head would take far longer than allowed.
    const std::string head =
        "GET /api/version/ HTTP/1.1\r\nHost: x\r\nX-Padding: " + std::string(200, 'p') + "\r\n\r\n";
    std::atomic<bool> closed{false};
    std::thread reader([&] { closed = ClosedWithin(sock, 30); });
    std::size_t sent = 0;
    while (sent < head.size() && !closed) {
        if (send(sock, head.data() + sent, 1, MSG_NOSIGNAL) != 1) break;
        ++sent;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    reader.join();
    EXPECT_TRUE(closed);
    EXPECT_LT(sent, head.size()) << "the server closed the connection before the head was complete";
    close(sock);
}

TEST_P(ServerTest, BadBytesInABodyAreRefusedCleanly) {
    Start();
    Client client = SignIn();
    const std::string bad = "{\"match_id\": \"\xff\xfe\xc3\", \"nickname\": \"\xed\xa0\x80\"}";
    std::vector<std::string> paths = {"/identity/anonymous", "/identity/social/login", "/identity/social"};
    for (const auto& endpoint : ServerEndpoints::ALL)
        if (endpoint.Method == HttpMethod::Post) paths.emplace_back(endpoint.Path);
    for (const auto& path : paths) {
        const auto reply = client.PostText(path, bad);
        EXPECT_EQ(reply.http, 400) << path;
        EXPECT_NE(reply.Status(), 0) << path << ": a JSON answer";
    }
    EXPECT_EQ(client.Get("/api/profile/").Status(), 0);
}

TEST_P(ServerTest, ParallelFirstSignInsMakeOnePlayerWithItsState) {
    options.tokensPerPlayer = 8;  // eight devices at once: none of their tokens is revoked
    Start();
    const std::string idToken = NewClient().Post("/identity/anonymous", json::object()).body["id_token"];
    constexpr int kThreads = 8;
    std::vector<Reply> signIns(kThreads);
    std::vector<Reply> profiles(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            Client client = NewClient();
            signIns[i] = Connect(client, idToken);
            profiles[i] = client.Get("/api/profile/");
        });
    }
    for (auto& thread : threads) thread.join();
    int created = 0;
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(signIns[i].http, 200) << signIns[i].body;
        EXPECT_EQ(profiles[i].http, 200) << profiles[i].body;
        EXPECT_EQ(signIns[i].body["user_id"], signIns[0].body["user_id"]);
        created += signIns[i].body["is_new_user"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(created, 1);
}

TEST_P(ServerTest, RacingStartsOfOneMatchIdGetTheRulesRefusal) {
    Start();
    Client first = SignIn();
    Client second = SignIn();
    for (int round = 0; round < 20; ++round) {
        const json body = {{"match_id", MatchId(1000 + round)}, {"is_special", false}};
        Reply a;
        Reply b;
        std::thread other([&] { b = second.Post("/api/start_match/", body); });
        a = first.Post("/api/start_match/", body);
        other.join();
        ASSERT_EQ(a.http, 200) << a.body;
        ASSERT_EQ(b.http, 200) << b.body;
        EXPECT_EQ(std::min(a.Status(), b.Status()), 0) << "round " << round;
        EXPECT_EQ(std::max(a.Status(), b.Status()), kBadRequest) << "round " << round;
        // Each gives its match up (or its refusal) and waits the time between matches out, so the
        // next round starts anew.
        for (Client* client : {&first, &second}) {
            client->Post(
                "/api/complete_match/",
                {{"match_id", MatchId(1000 + round)}, {"medals_count", 0}, {"is_win", false}, {"result", 0}});
        }
        clock.Advance(61);
    }
}

TEST_P(ServerTest, AdminChangesNeedTheTokenAndNoWebPage) {
    Start();
    Client client = NewClient();
    const std::string change = R"({"isServerWorksInProgress": true})";
    const std::string token = server->AdminToken();
    struct Case {
        const char* what;
        const char* type;
        httplib::Headers headers;
        int http;
    };
    const Case cases[] = {
        {"a foreign origin",
         "application/json",
         {{"X-Admin-Token", token}, {"Origin", "http://evil.example"}},
         403},
        {"a plain-text body", "text/plain", {{"X-Admin-Token", token}}, 415},
        {"no token", "application/json", {}, 401},
        {"a wrong token", "application/json", {{"X-Admin-Token", token + "0"}}, 401},
    };
    for (const auto& c : cases)
        EXPECT_EQ(client.PostAs("/admin/flags", change, c.type, c.headers).http, c.http) << c.what;
    EXPECT_FALSE(server->Flags().technicalWorks) << "no refused request changed the flags";
    EXPECT_EQ(client.GetWith("/admin/flags", {{"Origin", "http://evil.example"}}).http, 403);

    EXPECT_EQ(
        client.PostAs("/admin/flags", change, "application/json; charset=utf-8", {{"X-Admin-Token", token}})
            .http,
        200);
    EXPECT_TRUE(server->Flags().technicalWorks);

    // The admin token is this start's own; it and the identity secret are in files only their
    // owner reads.
    for (const auto& file : {server->AdminTokenFile(), SecretFile()}) {
        struct stat info {};
        ASSERT_EQ(stat(file.c_str(), &info), 0) << file;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }
    std::string stored;
    std::ifstream(server->AdminTokenFile()) >> stored;
    EXPECT_EQ(stored, token);
    Restart();
    EXPECT_NE(server->AdminToken(), token);
}

TEST_P(ServerTest, LimitsTheRatePerPlayerAndPerAddress) {
    options.rateLimitPerSecond = 1;
    options.rateLimitBurst = 3;
    options.identityRateLimitPerSecond = 0.5;
    options.identityRateLimitBurst = 4;
    Start();
    std::string credential;
    Client first = SignIn(&credential);
    Client second = SignIn(&credential);  // the same player, another token
    EXPECT_EQ(first.Get("/api/profile/").http, 200);
    EXPECT_EQ(second.Get("/api/profile/").http, 200);
    EXPECT_EQ(first.Get("/api/profile/").http, 200);
    EXPECT_EQ(second.Get("/api/profile/").http, 429) << "the tokens of one player share its budget";
    clock.Advance(1.0);
    EXPECT_EQ(second.Get("/api/profile/").http, 200) << "a second refills one request";
    EXPECT_EQ(first.Get("/api/profile/").http, 429);

    // New identities of one address: the first sign-in made one, three more fit the burst.
    Client anonymous = NewClient();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(anonymous.Post("/identity/anonymous", json::object()).http, 200) << i;
    EXPECT_EQ(anonymous.Post("/identity/anonymous", json::object()).http, 429);
    EXPECT_EQ(anonymous.Post("/identity/anonymous", {{"credential", credential}}).http, 200)
        << "signing in as a known user makes none";
    clock.Advance(2.0);
    EXPECT_EQ(anonymous.Post("/identity/anonymous", json::object()).http, 200);
}

TEST_P(ServerTest, TheClockMovesAreBounded) {
    Start();
    Client client = SignIn();
    int refused = 0;
    std::int64_t last = 0;
    for (int i = 0; i < 70; ++i) {
        const auto reply = client.Post("/api/inc_server_time/", {{"seconds", 366 * 86400}});
        ASSERT_EQ(reply.http, 200);
        const std::int64_t modifier = reply.Profile()["time_modifier"].get<std::int64_t>();
        EXPECT_GE(modifier, last) << "move " << i;
        last = modifier;
        if (reply.Status() == kBadRequest) ++refused;
    }
    EXPECT_EQ(refused, 70 - 67) << "67 moves of 366 days fit in the bound, no more";
    EXPECT_LE(last, kMaxTimeModifier);
}

TEST(RulesClock, ALongMovePassesOverTheEmptyPeriodsAtOnce) {
    const ::test::TempDir dir("dovetide-gs-rules");
    WriteContent(dir);
    ContentCatalog content;
    std::string error;
    ASSERT_TRUE(content.Load(dir, error)) << error;
    RulesSettings settings;
    settings.gamesToUnlockLeagues = 0;
    settings.leaguePeriodSeconds = 60;
    Rules rules(content, settings, 7);
    const double start = 1'767'225'600.0;
    PlayerState s = rules.NewPlayer(1, start);
    ASSERT_TRUE(s.hasLeague);
    s.medals = 5;
    // 2e9 seconds at a minute a period: over 33 million periods, ended one by one they take hours.
    const double later = start + 2e9;
    rules.Tick(s, later);
    EXPECT_LE(s.league.start, later);
    EXPECT_GT(s.league.end, later);
    EXPECT_DOUBLE_EQ(s.league.end - s.league.start, 60.0);
    EXPECT_EQ(std::fmod(s.league.start - start, 60.0), 0.0) << "periods follow each other without a gap";
    EXPECT_TRUE(s.hasPrevious);
    EXPECT_EQ(s.previous.score, 0) << "the last period ended was one the player sat out";
    const int leagueRewards = static_cast<int>(
        std::count_if(s.rewards.begin(), s.rewards.end(), [](const Reward& r) { return r.type == 3; }));
    EXPECT_EQ(leagueRewards, 1) << "only the period with medals rewards";
    std::filesystem::remove_all(dir);
}

TEST(Sessions, ManySignInsKeepOnlyTheSessionsInUseInMemory) {
    ::test::TempDir dir("dovetide_gs_sessions");
    SqliteStore store;
    std::string error;
    ASSERT_TRUE(store.Open((dir.Path() / "state.db").string(), error)) << error;
    engine::ManualTimeSource time;
    GameServerOptions options;
    options.tokensPerPlayer = 0;  // one player signs in thousands of times: every token kept
    Authentication auth(store, time, options);
    const int player = store.CreatePlayer(
        "uid", time.Unix(), [](int) { return std::make_pair(std::string("{}"), std::string("{}")); });
    ASSERT_GT(player, 0);
    auto authorize = [&](const std::string& token) {
        httplib::Request req;
        req.path = "/api/profile/";
        req.remote_addr = "127.0.0.1";
        req.headers.emplace("Authorization", "Bearer " + token);
        httplib::Response res;
        const int id = auth.Authorize(req, res);
        return std::make_pair(id, res.status);
    };

    // A first wave of sign-ins, then one kept in use while the others go idle.
    std::vector<std::string> first;
    for (int i = 0; i < 3000; ++i) first.push_back(auth.IssueToken(player));
    const std::string inUse = first.back();
    time.Advance(Authentication::kSessionIdleSeconds / 2);
    EXPECT_EQ(authorize(inUse).first, player);
    time.Advance(Authentication::kSessionIdleSeconds / 2 + 1);
    for (int i = 0; i < 3000; ++i) ASSERT_FALSE(auth.IssueToken(player).empty());
    EXPECT_EQ(auth.SessionCount(), 3001u) << "the second wave and the session in use; the idle ones dropped";

    // A dropped session is still valid: it is read from the store again, and kept again.
    const std::size_t before = auth.SessionCount();
    EXPECT_EQ(authorize(first.front()).first, player);
    EXPECT_EQ(auth.SessionCount(), before + 1);
    EXPECT_EQ(authorize(inUse).first, player);

    // Past the bearer lifetime a session is refused, from memory or from the store, and not kept.
    time.Advance(options.bearerLifetimeSeconds);
    EXPECT_EQ(authorize(inUse), std::make_pair(0, 401));
    EXPECT_EQ(authorize(first[1]), std::make_pair(0, 401));
    EXPECT_EQ(auth.SessionCount(), before + 1);
}

TEST(PlayerSlots, ManyPlayersKeepOnlyThoseInPlayInMemory) {
    ::test::TempDir dir("dovetide_gs_slots");
    WriteContent(dir.Path() / "content");
    ContentCatalog content;
    std::string error;
    ASSERT_TRUE(content.Load(dir.Path() / "content", error)) << error;
    SqliteStore store;
    ASSERT_TRUE(store.Open((dir.Path() / "state.db").string(), error)) << error;
    Rules rules(content, RulesSettings{}, 7);
    engine::ManualTimeSource time;
    PlayerTransactions players(store, rules, time, 8);
    auto run = [&](int id, const PlayerTransactions::Operation& op) {
        BaseResponse response;
        std::string profile;
        EXPECT_TRUE(players.Run(id, op, response, profile));
        EXPECT_EQ(response.status, kOk) << response.error_message;
        return json::parse(profile);
    };
    auto newPlayer = [&](const std::string& uid) {
        const auto player = players.PlayerOf(uid);
        EXPECT_TRUE(player);
        return player ? player->id : 0;
    };

    // A first wave of players (the second of them changing its state), then one kept in play
    // while the others go idle.
    std::vector<int> first;
    for (int i = 0; i < 8; ++i) first.push_back(newPlayer("first " + std::to_string(i)));
    for (const int id : first) run(id, nullptr);
    run(first[1], [&](PlayerState& s, double) { return rules.CompleteTutorial(s, 100); });
    time.Advance(PlayerTransactions::kSlotIdleSeconds / 2);
    run(first[0], nullptr);
    time.Advance(PlayerTransactions::kSlotIdleSeconds / 2 + 1);
    for (int i = 0; i < 9; ++i) run(newPlayer("second " + std::to_string(i)), nullptr);
    EXPECT_EQ(players.SlotCount(), 10u) << "the second wave and the player in play; the idle ones dropped";

    // A dropped player comes back with its state as stored, and is kept again.
    const std::size_t before = players.SlotCount();
    const json profile = run(first[1], nullptr);
    EXPECT_EQ(profile["tutor_steps"], json::array({100}));
    EXPECT_EQ(players.SlotCount(), before + 1);
}

TEST_P(ServerTest, EveryEndpointOfTheProtocolIsServedAndNothingElse) {
    Start();
    auto key = [](const EndpointInfo& e) {
        return std::make_pair(static_cast<int>(e.Method), std::string(e.Path));
    };
    std::vector<std::pair<int, std::string>> served;
    for (const auto& e : server->ServedEndpoints()) served.push_back(key(e));
    std::vector<std::pair<int, std::string>> protocol;
    for (const auto& e : ServerEndpoints::ALL) protocol.push_back(key(e));
    std::sort(served.begin(), served.end());
    std::sort(protocol.begin(), protocol.end());
    EXPECT_EQ(served, protocol);

    Client client = SignIn();
    for (const auto& e : ServerEndpoints::ALL) {
        const std::string path(e.Path);
        const bool get = e.Method == HttpMethod::Get;
        const auto answer = get ? client.Get(path) : client.PostText(path, "{}");
        EXPECT_NE(answer.http, 404) << path;
        const auto other = get ? client.PostText(path, "{}") : client.Get(path);
        EXPECT_EQ(other.http, 404) << path << " with the other method";
    }
    EXPECT_EQ(client.Get("/api/no_such_endpoint/").http, 404);
}

TEST_P(ServerTest, ADatabaseOfANewerServerIsRefused) {
    Start();
    server.reset();
    if (cluster) {
        const std::string database =
            options.database.string().substr(options.database.string().rfind('/') + 1);
        ASSERT_TRUE(cluster->Execute(database, "UPDATE schema_version SET version = 2"));
    } else {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(options.database.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version=2", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    GameServer newer(options);
    std::string error;
    EXPECT_FALSE(newer.Start(&error));
    EXPECT_NE(error.find("newer server"), std::string::npos) << error;
    EXPECT_NE(error.find("schema version 2"), std::string::npos) << error;
}

}  // namespace
}  // namespace gameserver::test
