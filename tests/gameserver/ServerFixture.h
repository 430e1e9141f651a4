/*
 * Gives a test freshly written content, a server it starts itself and clients that turn answers
 * into replies easy to check. SetUp only fills `options`, so a test can still change them before
 * it calls Start. Signing in takes two requests: an anonymous identity is made, then its id_token
 * is exchanged for the bearer token that the client sends from there on. Time is a manual clock,
 * which moves only when a test or the picture-playing helper advances it. The server is given that
 * clock and paths in the temporary folder, so it has to be destroyed before them.
 */
#pragma once
// A tiny content folder, a server on an ephemeral loopback port and a small HTTP client for the
// game server's tests.

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "PostgresCluster.h"
#include "engine/loop/TimeSource.h"
#include "gameserver/GameServer.h"
#include "tests/support/TempDir.h"

namespace gameserver::test {

using nlohmann::json;

// Writes DIR/server/content.json, DIR/server/main_config.json and two bundles.
inline void WriteContent(const std::filesystem::path& dir) {
    // The folders come first: an ofstream creates its file but not the directories above it.
    std::filesystem::create_directories(dir / "server");
    std::filesystem::create_directories(dir / "bundles" / "android-0.1.0");
    json pictures = json::array();
    // `i % 3` gives pic_1 to pic_4 the difficulties 1, 2, 0 and 1, so each of the three has a
    // picture and difficulty 1 has two.
    for (int i = 1; i <= 4; ++i) {
        pictures.push_back(
            {{"id", "pic_" + std::to_string(i)}, {"difficulty", i % 3}, {"differences", {0, 1, 2}}});
    }
    // Shares difficulty 0 with pic_3 but has nothing to find. The empty list is spelled
    // json::array() because a bare {} would become null.
    pictures.push_back({{"id", "pic_broken"}, {"difficulty", 0}, {"differences", json::array()}});
    auto stars = [](int n) {
        return json{{"upgrade_cost_type", 1}, {"upgrade_cost_value", n}, {"parameters", ""}};
    };
    auto grade = [](int index, json costs) {
        return json{{"title", "g"},
                    {"grade_index", index},
                    {"res_id", "r"},
                    {"icon_res_id", "i"},
                    {"upgrade_costs", costs}};
    };
    // Braces decide the JSON type: a list made up wholly of string-keyed pairs becomes an object,
    // any other an array. So `{{"coins", 20}}` is an object, and the extra pair of braces around
    // the single shop pack makes an array of one object. Ids are repeated between sections
    // (shop_pack 1, league_to_open_id 1 and 2), so change them together.
    const json content = {
        {"balance",
         {{"time_between_matches", 60},
          {"coins_for_video_ads_rewards", 25},
          {"initial_resources", {{"coins", 100}, {"stars", 5}, {"medals", 0}}},
          {"miss_penalty", {{"coins", 20}}},
          {"reset_next_match_timer_cost", {{"coins", 30}}},
          {"open_hint_cost", {{"coins", 10}}},
          {"daily_bonus", {{"1", {{"coins", 10}}}, {"2", {{"coins", 20}}}, {"3", {{"coins", 30}}}}},
          {"icons_max_count", 5},
          {"rare_match_multiplier", 2},
          {"times_by_difficulty", {10, 20, 30}},
          {"scores_by_difficulty", {10, 20, 30}}}},
        {"vanity_items",
         {{{"title", "house"},
           {"id", 1},
           {"league_to_open_id", 1},
           {"grades",
            {grade(0, json::array()), grade(1, {stars(3)}),
             grade(2,
                   {stars(1), {{"upgrade_cost_type", 3}, {"upgrade_cost_value", 2}, {"parameters", "2"}}})}}},
          {{"title", "transport"},
           {"id", 2},
           {"league_to_open_id", 1},
           {"grades", {grade(0, json::array()), grade(1, {stars(1)})}}},
          {{"title", "pool"}, {"id", 10}, {"league_to_open_id", 2}, {"grades", {grade(0, json::array())}}}}},
        {"quests",
         {{{"day", 1}, {"reward", 50}}, {{"day", 2}, {"reward", 60}}, {{"day", 3}, {"reward", 70}}}},
        {"quest_goals",
         {{{"id", 11},
           {"description", "find"},
           {"difficulty", 0},
           {"type", 1},
           {"group", 0},
           {"max_count", 3},
           {"parameters", ""}},
          {{"id", 12},
           {"description", "pics"},
           {"difficulty", 1},
           {"type", 2},
           {"group", 0},
           {"max_count", 2},
           {"parameters", ""}},
          {{"id", 13},
           {"description", "win"},
           {"difficulty", 2},
           {"type", 5},
           {"group", 0},
           {"max_count", 1},
           {"parameters", ""}}}},
        {"pictures", pictures},
        {"shop_packs",
         {{{"id", 1},
           {"profit", 1.5},
           {"shop_items", {{{"type", 1}, {"count", 200}, {"parameters", ""}}}},
           {"discount_percent", 0},
           {"popular", false}}}},
        {"promo",
         {{{"id", "promo_1"},
           {"type", 0},
           {"duration", 0},
           {"title", "t"},
           {"description", "d"},
           {"promo_positions", {{{"shop_pack", 1}, {"shop_pack_to_hide", 0}}}}}}},
        {"league",
         {{{"id", 1}, {"title", "bronze"}, {"stars_bonus", {2, 5, 3}}, {"order", 1}},
          {{"id", 2}, {"title", "silver"}, {"stars_bonus", {4}}, {"order", 2}}}}};
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before a server can read it.
    std::ofstream(dir / "server" / "content.json") << content.dump(1);
    const json config = {{"ServerType", 0},
                         {"AndroidProductionServerURL", "http://example.invalid"},
                         {"BundlesDownloadingOrder",
                          {{"BundlesForDownloadMain",
                            {{{"GroupName", "main"}, {"EnabledInBuild", true}, {"Bundles", {"ui"}}}}},
                           {"BundlesForDownloadBackground", json::array()},
                           {"DungeonEvents", json::array()}}},
                         {"isServerWorksInProgress", false},
                         {"LoggingType", 1}};
    std::ofstream(dir / "server" / "main_config.json") << config.dump(1);
    std::ofstream(dir / "bundles" / "android-0.1.0" / "android") << "manifest-bundle";
    std::ofstream(dir / "bundles" / "android-0.1.0" / "pic_1") << "picture-bundle";
    // Lies in the content folder but outside bundles/, at ../../secret.txt as seen from
    // android-0.1.0. Its text differs from both bundles', so an answer that holds it is easy to
    // tell.
    std::ofstream(dir / "secret.txt") << "not a bundle";
}

struct Reply {
    int http = 0;  // 0 when the connection failed
    json body;
    // -1 stands for a failed connection, a body that is not JSON and an object without "status",
    // so a check for 0 cannot pass by accident on any of them. The key is tested first because a
    // const json must not be indexed with a missing key.
    int Status() const {
        return body.is_object() && body.contains("status") ? body["status"].get<int>() : -1;
    }
    // Only for an answer known to hold "profile". The reference points into this Reply, so keep
    // the Reply alive while using it.
    const json& Profile() const { return body["profile"]; }
};

// One player's connection; requests carry the bearer token once it is set.
class Client {
  public:
    // Keep-alive lets successive requests share a connection, and TCP_NODELAY sends small ones
    // without delay. A server silent for 10 s ends the request as a failed one, with `http` 0.
    explicit Client(int port) : _http("127.0.0.1", port) {
        _http.set_keep_alive(true);
        _http.set_tcp_nodelay(true);
        _http.set_read_timeout(10, 0);
    }
    // Read anew for each request that uses Headers(), so assigning it changes who the next request
    // speaks for; empty sends no Authorization header.
    std::string token;

    Reply Get(const std::string& path) { return Make(_http.Get(path.c_str(), Headers())); }
    Reply Post(const std::string& path, const json& body) { return PostText(path, body.dump()); }
    // Sends the text untouched, so a test can post malformed JSON under a JSON content type.
    Reply PostText(const std::string& path, const std::string& text) {
        return Make(_http.Post(path.c_str(), Headers(), text, "application/json"));
    }
    // A POST with headers of its own and a content type of its choice.
    Reply PostAs(const std::string& path, const std::string& text, const char* contentType,
                 httplib::Headers headers) {
        // Headers is a multimap: the bearer header is added beside the caller's own and replaces
        // none of them.
        for (auto& header : Headers()) headers.insert(header);
        return Make(_http.Post(path.c_str(), headers, text, contentType));
    }
    // Sends the caller's headers alone; unlike PostAs, it does not add the token.
    Reply GetWith(const std::string& path, httplib::Headers headers) {
        return Make(_http.Get(path.c_str(), headers));
    }
    // Sends no token and returns httplib's own result, for answers whose headers matter or whose
    // body is not JSON, such as a bundle.
    httplib::Result Raw(const std::string& path) { return _http.Get(path.c_str()); }

  private:
    httplib::Headers Headers() const {
        if (token.empty()) return {};
        return {{"Authorization", "Bearer " + token}};
    }
    static Reply Make(const httplib::Result& result) {
        Reply reply;
        if (!result) return reply;
        reply.http = result->status;
        // With exceptions off, text that is not JSON parses to a discarded value: `http` keeps the
        // real code while Status() gives -1.
        reply.body = json::parse(result->body, nullptr, false);
        return reply;
    }
    httplib::Client _http;
};

// The stores a server may keep its state in.
enum class StoreKind { Sqlite, Postgres };
// Has the signature GoogleTest expects of a parameter name generator. A further StoreKind needs a
// branch here, or it would share the name "Postgres", and duplicate names are rejected.
inline std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

// A server on a fresh store of its own: a SQLite file in the fixture's folder, or a new database
// of the program's PostgreSQL cluster.
class ServerFixture : public ::testing::Test {
  protected:
    // Called from SetUp, not from a constructor, where a derived class's override would not be in
    // effect yet.
    virtual StoreKind Kind() const { return StoreKind::Sqlite; }
    void SetUp() override {
        WriteContent(dir / "content");
        options.database = dir / "state.db";
        if (Kind() == StoreKind::Postgres) {
            std::string why;
            cluster = PostgresCluster::Get(why);
            // GTEST_SKIP returns from SetUp at once: the options below stay unset and the test
            // body does not run, but TearDown does, with no server.
            if (!cluster) GTEST_SKIP() << why;
            options.database = cluster->NewDatabase();
            options.secretFile = dir / "identity-secret";
            options.adminTokenFile = dir / "admin-token";
        }
        options.contentDir = dir / "content";
        options.time = &clock;
        options.seed = 7;
        options.rules.newPlayersAreTestUsers = true;
        options.rateLimitPerSecond = 0;
    }
    // Stops the server while the members of a derived fixture still exist; does nothing if Start
    // was never called.
    void TearDown() override { server.reset(); }
    std::filesystem::path SecretFile() const {
        // The suffix is joined as text, not with `/`, to name a sibling file: state.db gives
        // state.db.identity-secret.
        return options.secretFile.empty()
                   ? std::filesystem::path(options.database.string() + ".identity-secret")
                   : options.secretFile;
    }
    // ASSERT_TRUE leaves only this function, so after a failed start the calling test goes on
    // unless it checks for the failure.
    void Start() {
        server = std::make_unique<GameServer>(options);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
    }
    void Restart() {
        // The old server must be gone first: Start builds the new one before it assigns it, and
        // two would share one database. The port may change, so take new clients afterwards.
        server.reset();
        Start();
    }
    Client NewClient() { return Client(server->Port()); }

    // Anonymous identity, then the game server's sign-in; returns the connected client.
    Client SignIn(std::string* credential = nullptr) {
        Client client = NewClient();
        // No pointer: a new identity whose credential is dropped. Pointer to an empty string: a
        // new identity whose credential is stored there. Otherwise the identity of that credential
        // signs in again.
        json body = {{"credential", credential && !credential->empty() ? json(*credential) : json(nullptr)}};
        const auto identity = client.Post("/identity/anonymous", body);
        EXPECT_EQ(identity.Status(), 0) << identity.body;
        if (credential && credential->empty()) *credential = identity.body["credential"].get<std::string>();
        Connect(client, identity.body["id_token"].get<std::string>());
        return client;
    }
    Reply Connect(Client& client, const std::string& idToken) {
        const auto reply = client.Post("/api/auth/firebase/", {{"token", idToken},
                                                               {"adv_id", ""},
                                                               {"device", "test"},
                                                               {"nickname", nullptr},
                                                               {"platform", "linux"},
                                                               {"ref_link", ""},
                                                               {"client_version", "0.1.0"}});
        // A refused sign-in leaves the client's earlier token in place. SignIn does not check this
        // reply, so there a refusal shows as an empty token.
        if (reply.Status() == 0) client.token = reply.body["access_token"].get<std::string>();
        return reply;
    }

    engine::ManualTimeSource clock;
    ::test::TempDir tempDir{"dovetide-gs"};
    // Must be declared after tempDir, which it is initialised from.
    std::filesystem::path dir = tempDir.Path();
    GameServerOptions options;
    // Not owned; stays null in SQLite tests.
    PostgresCluster* cluster = nullptr;
    std::unique_ptr<GameServer> server;
};

// The server's rules hold on every store: these tests run on each.
class ServerTest : public ServerFixture, public ::testing::WithParamInterface<StoreKind> {
  protected:
    StoreKind Kind() const override { return GetParam(); }
};

// What only the SQLite store has (its log file, its older layouts, the file written by hand).
class SqliteServerTest : public ServerFixture {};

// Tests on the PostgreSQL store alone (several processes on one database).
class PostgresServerTest : public ServerFixture {
  protected:
    StoreKind Kind() const override { return StoreKind::Postgres; }
};

// The event an honest client sends for each difference it finds (0-based id).
inline json FindEvent(const std::string& match, const std::string& picture, int difference) {
    return {{"type", "found_difference"},
            {"ep", {{"picture_id", picture}, {"difference_id", difference}, {"match_id", match}}}};
}

// A picture's report: `found` has one entry per difference, 0 = not found, k = found k-th.
inline json PictureReport(const std::string& match, const std::string& picture, int medals,
                          json found = {1, 2, 3}) {
    // For example, `found` = {2, 0, 1} says the third difference was found first, the first one
    // second, and the second not at all.
    return {{"match_id", match},
            {"picture_id", picture},
            {"spent_coins_fines", 0},
            {"wrong_clicks", 0},
            {"spent_coins_hints", 0},
            {"g_medals", medals},
            {"hints", 0},
            {"differences_id", std::move(found)}};
}

// One picture of `differences` played as an honest client plays it: a find every `pace` seconds
// of `clock` (none: a server on the real clock, whose floor the caller set to 0), then the report.
// The report's answer, or the first refused find's.
template <class C>
Reply PlayPicture(C& client, const std::string& match, const std::string& picture, int medals,
                  engine::ManualTimeSource* clock, int differences = 3, double pace = 2.0) {
    json found = json::array();
    for (int d = 0; d < differences; ++d) {
        // Time moves before the find, so the first one waits too: three differences at a pace of 2
        // are found at 2, 4 and 6 s, with the report also at 6 s.
        if (clock) clock->Advance(pace);
        const Reply find = client.Post("/api/send_event/", FindEvent(match, picture, d));
        if (find.Status() != 0) return find;
        // Differences are found in id order, so number d is found (d + 1)-th; three give [1, 2,
        // 3].
        found.push_back(d + 1);
    }
    return client.Post("/api/finish_picture/", PictureReport(match, picture, medals, found));
}

// A fresh match id of the standard form.
inline std::string MatchId(int n) {
    // The text takes 36 characters and a terminator. MatchId(1) is
    // 00000001-0000-4000-8000-000000000008; the same `n` gives the same id, so use a new number
    // for each match.
    char text[40];
    std::snprintf(text, sizeof text, "%08x-0000-4000-8000-%012x", n, n * 7 + 1);
    return text;
}

}  // namespace gameserver::test
