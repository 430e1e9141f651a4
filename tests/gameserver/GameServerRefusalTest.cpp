// Requests the server refuses, each with a JSON answer, and the served configuration and bundles.

#include <sys/stat.h>

#include "ServerFixture.h"

namespace gameserver::test {
namespace {

TEST_P(ServerTest, RefusesRequestsWithoutAValidToken) {
    Start();
    Client anonymous = NewClient();
    const auto none = anonymous.Get("/api/profile/");
    EXPECT_EQ(none.http, 401);
    EXPECT_EQ(none.Status(), 401);
    EXPECT_FALSE(none.body["error_message"].get<std::string>().empty());
    anonymous.token = "0123456789abcdef";
    EXPECT_EQ(anonymous.Post("/api/start_match/", {{"match_id", MatchId(1)}}).http, 401);
    EXPECT_EQ(anonymous.Get("/api/version/").Status(), 0) << "the version needs no token";

    const std::string idToken = NewClient().Post("/identity/anonymous", json::object()).body["id_token"];
    const auto dot = idToken.find('.');
    std::string forgedPayload = idToken;
    forgedPayload[dot / 2] = forgedPayload[dot / 2] == 'A' ? 'B' : 'A';
    std::string forgedSignature = idToken;
    const std::size_t middle = dot + (idToken.size() - dot) / 2;
    forgedSignature[middle] = forgedSignature[middle] == 'A' ? 'B' : 'A';
    // The signature's last character carries bits beyond its last byte: set one of them, so the
    // text differs while a lenient decoder would read the same bytes.
    std::string paddedSignature = idToken;
    static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    paddedSignature.back() = kAlphabet[kAlphabet.find(paddedSignature.back()) | 1];
    for (const auto& token :
         {forgedPayload, forgedSignature, paddedSignature, std::string("no-dot"), std::string()}) {
        Client client = NewClient();
        EXPECT_EQ(Connect(client, token).http, 401) << token;
    }
    clock.Advance(3601);
    Client late = NewClient();
    EXPECT_EQ(Connect(late, idToken).http, 401) << "expired identity token";

    // A bearer token lasts its lifetime and not a second more.
    Client player = SignIn();
    clock.Advance(options.bearerLifetimeSeconds - 1);
    EXPECT_EQ(player.Get("/api/profile/").http, 200);
    clock.Advance(1);
    EXPECT_EQ(player.Get("/api/profile/").http, 401) << "expired bearer token";
}

TEST_P(ServerTest, RefusesMalformedBodies) {
    Start();
    Client client = SignIn();
    struct Case {
        const char* path;
        std::string body;
        int http;
    };
    const Case cases[] = {
        {"/api/start_match/", "not json", 400},
        {"/api/start_match/", "[1, 2]", 400},
        {"/api/start_match/", R"({"match_id": 5})", 400},
        {"/api/start_match/", R"({"is_special": false})", 400},
        {"/api/finish_picture/", R"({"match_id": "x", "g_medals": 1.5})", 400},
        {"/api/update_quest_goal/", R"({"goal_id": "11"})", 400},
        {"/api/reset_lose_timer/", "", 400},
        {"/api/take_reward/", R"({"reward_id": -3000000000})", 400},
        {"/api/take_reward/", R"({"reward_id": 3000000000})", 400},
        {"/api/send_event/", std::string(R"({"type": "x", "ep": ")") + std::string(70 * 1024, 'a') + "\"}",
         413},
    };
    for (const auto& c : cases) {
        const auto reply = client.PostText(c.path, c.body);
        EXPECT_EQ(reply.http, c.http) << c.path << " " << c.body.substr(0, 40);
        EXPECT_NE(reply.Status(), 0) << "a JSON answer with a failure status";
    }
    EXPECT_EQ(client.Get("/api/profile/").Status(), 0) << "the server goes on";
}

TEST_P(ServerTest, RefusesValuesOutOfRange) {
    options.rules.newPlayersAreTestUsers = false;
    Start();
    Client owner = SignIn();
    Client other = SignIn();
    ASSERT_EQ(owner.Post("/api/start_match/", {{"match_id", MatchId(1)}, {"is_special", false}}).Status(), 0);
    const json complete = {{"match_id", MatchId(1)}, {"medals_count", 0}, {"is_win", false}, {"result", 0}};
    struct Case {
        const char* path;
        json body;
        int status;
    };
    const Case cases[] = {
        {"/api/finish_picture/", {{"match_id", MatchId(1)}, {"picture_id", "pic_1"}}, kUnknownReference},
        {"/api/complete_match/", complete, kUnknownReference},
        {"/api/open_hint/", {{"match_id", MatchId(1)}}, kUnknownReference},
        {"/api/start_match/", {{"match_id", "not-a-guid"}}, kBadRequest},
        {"/api/inc_server_time/", {{"seconds", 3600}}, kNotAllowed},
        {"/api/grant_shop_pack/", {{"pack_id", 1}}, kNotAllowed},
        {"/api/profile_update/", {{"icon", "icon_element_1"}, {"nickname", "ThirteenChars"}}, kBadRequest},
        {"/api/profile_update/", {{"icon", "icon_element_1"}, {"nickname", ""}}, kBadRequest},
        {"/api/profile_update/", {{"icon", "icon_element_1"}, {"nickname", "tab\there"}}, kBadRequest},
        {"/api/profile_update/", {{"icon", "icon_element_6"}, {"nickname", "Ok"}}, kBadRequest},
        {"/api/profile_update/", {{"icon", "icon_element_0"}, {"nickname", "Ok"}}, kBadRequest},
        {"/api/profile_update/", {{"icon", "avatar"}, {"nickname", "Ok"}}, kBadRequest},
        {"/api/complete_tutorial/", {{"tutorial_step_id", 7}}, kUnknownReference},
        {"/api/take_video_reward/", {{"reward_type", 0}}, kBadRequest},
        {"/api/send_event/", {{"type", "no_such_event"}, {"ep", json::object()}}, kBadRequest},
        {"/api/update_quest_goal/", {{"goal_id", 11}, {"goal_progress", -1.0}}, kBadRequest},
    };
    for (const auto& c : cases) {
        const auto reply = other.Post(c.path, c.body);
        EXPECT_EQ(reply.http, 200) << c.path << " " << c.body;
        EXPECT_EQ(reply.Status(), c.status) << c.path << " " << c.body;
        EXPECT_TRUE(reply.Profile().is_object()) << "a refusal still carries the profile";
    }
    // The refusals changed nothing: the owner's match goes on, the other's nickname is as it was.
    EXPECT_EQ(owner.Post("/api/complete_match/", complete).Status(), 0);
    EXPECT_NE(other.Get("/api/profile/").Profile()["nickname"], "Ok");
    EXPECT_EQ(owner.Post("/api/profile_update/", {{"icon", "icon_element_5"}, {"nickname", "Zoë"}}).Status(),
              0)
        << "twelve characters are counted, not bytes";
}

TEST_P(ServerTest, LimitsTheRatePerToken) {
    options.rateLimitPerSecond = 0.001;
    options.rateLimitBurst = 3;
    Start();
    Client client = SignIn();  // the sign-in answer is not counted
    for (int i = 0; i < 3; ++i) EXPECT_EQ(client.Get("/api/profile/").http, 200);
    const auto limited = client.Get("/api/profile/");
    EXPECT_EQ(limited.http, 429);
    EXPECT_EQ(limited.Status(), 429);
    EXPECT_EQ(SignIn().Get("/api/profile/").http, 200) << "another player has its own budget";
    // The budget refills on the server's clock: 1000 s give one request back at 0.001 a second.
    clock.Advance(999);
    EXPECT_EQ(client.Get("/api/profile/").http, 429);
    clock.Advance(1);
    EXPECT_EQ(client.Get("/api/profile/").http, 200);
    EXPECT_EQ(client.Get("/api/profile/").http, 429);
}

TEST_P(ServerTest, RefusesWhatThePlayerCannotPay) {
    // A player with 5 coins and no stars: every price is out of reach.
    const auto catalogue = dir / "content" / "server" / "content.json";
    json content = json::parse(std::ifstream(catalogue));
    content["balance"]["initial_resources"] = {{"coins", 5}, {"stars", 0}, {"medals", 0}};
    std::ofstream(catalogue) << content.dump();
    options.rules.newPlayersAreTestUsers = false;
    Start();
    Client client = SignIn();
    // Hints are free in the tutorial's first match only.
    ASSERT_EQ(client.Post("/api/complete_tutorial/", {{"tutorial_step_id", 100}}).Status(), 0);
    ASSERT_EQ(client.Post("/api/start_match/", {{"match_id", MatchId(1)}, {"is_special", false}}).Status(),
              0);
    const json match = {{"match_id", MatchId(1)}};
    struct Case {
        const char* path;
        json body;
    };
    const Case inMatch[] = {{"/api/open_hint/", match}, {"/api/pay_miss_penalty/", match}};
    const Case afterLoss[] = {{"/api/reset_lose_timer/", json::object()},
                              {"/api/upgrade_vanity_item/", {{"id", 1}}}};
    auto expectRefused = [&](const Case& c) {
        const auto reply = client.Post(c.path, c.body);
        EXPECT_EQ(reply.http, 200) << c.path;
        EXPECT_EQ(reply.Status(), kNotEnough) << c.path;
        EXPECT_EQ(reply.Profile()["resources"]["coins"], 5) << c.path << ": nothing was charged";
    };
    for (const auto& c : inMatch) expectRefused(c);
    ASSERT_EQ(client
                  .Post("/api/complete_match/",
                        {{"match_id", MatchId(1)}, {"medals_count", 0}, {"is_win", false}, {"result", 0}})
                  .Status(),
              0);
    for (const auto& c : afterLoss) expectRefused(c);
    EXPECT_EQ(client.Get("/api/profile/").Profile()["p_vanity_items"][0]["max_open_grade"], 0);
}

TEST_P(ServerTest, GrantsShopPacksToTestUsersOnce) {
    // A test user whose balance has room for one grant of the 200-coin pack and not for two.
    const auto catalogue = dir / "content" / "server" / "content.json";
    json content = json::parse(std::ifstream(catalogue));
    const int start = std::numeric_limits<std::int32_t>::max() - 300;
    content["balance"]["initial_resources"] = {{"coins", start}, {"stars", 0}, {"medals", 0}};
    std::ofstream(catalogue) << content.dump();
    Start();
    Client tester = SignIn();
    auto coins = [](const Reply& reply) { return reply.Profile()["resources"]["coins"].get<std::int64_t>(); };
    auto reply = tester.Post("/api/grant_shop_pack/", {{"pack_id", 1}});
    EXPECT_EQ(reply.Status(), 0);
    EXPECT_EQ(coins(reply), start + 200) << "one request, one grant";
    struct Case {
        json body;
        int status;
    };
    const Case refused[] = {
        {{{"pack_id", 2}}, kUnknownReference},
        {{{"pack_id", 0}}, kUnknownReference},
        {json::object(), kUnknownReference},
        {{{"pack_id", 1}}, kBadRequest},  // past what a coin count holds
    };
    for (const auto& c : refused) {
        reply = tester.Post("/api/grant_shop_pack/", c.body);
        EXPECT_EQ(reply.http, 200) << c.body;
        EXPECT_EQ(reply.Status(), c.status) << c.body;
        EXPECT_EQ(coins(reply), start + 200) << c.body << ": nothing was granted";
    }
}

TEST_P(ServerTest, ServesTheConfigurationAndTheBundles) {
    options.flags.loggingType = 15;
    Start();
    Client client = NewClient();
    const auto config = client.Get("/Configs/Production/DovetideAndroid/0.1.0/main_config.json");
    ASSERT_EQ(config.http, 200);
    EXPECT_EQ(config.body["AndroidProductionServerURL"], server->BaseUrl());
    EXPECT_EQ(config.body["AndroidTestServerURL"], server->BaseUrl());
    EXPECT_EQ(config.body["AndroidProductionBundleURL"], server->BaseUrl() + "/bundles/");
    EXPECT_EQ(config.body["LoggingType"], 15);
    EXPECT_FALSE(config.body["isServerWorksInProgress"].get<bool>());
    EXPECT_EQ(config.body["BundlesDownloadingOrder"]["BundlesForDownloadMain"][0]["Bundles"][0], "ui");

    const httplib::Headers admin = {{"X-Admin-Token", server->AdminToken()}};
    EXPECT_EQ(client
                  .PostAs("/admin/flags", R"({"isServerWorksInProgress": true, "ServerType": 1})",
                          "application/json", admin)
                  .http,
              200);
    EXPECT_EQ(client.PostAs("/admin/flags", R"({"ServerType": 7})", "application/json", admin).http, 400);
    const auto changed = client.Get("/Configs/Production/DovetideAndroid/0.1.0/main_config.json");
    EXPECT_TRUE(changed.body["isServerWorksInProgress"].get<bool>());
    EXPECT_EQ(changed.body["ServerType"], 1);
    EXPECT_EQ(server->Flags().serverType, 1);

    const auto bundle = client.Raw("/bundles/android-0.1.0/pic_1");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->status, 200);
    EXPECT_EQ(bundle->body, "picture-bundle");
    for (const char* path : {"/bundles/android-0.1.0/..%2F..%2Fsecret.txt", "/bundles/android-0.1.0/..",
                             "/bundles/android-..%2F/secret.txt", "/bundles/android-0.1.0/missing",
                             "/bundles/android-0.1.0/.hidden"}) {
        const auto refused = client.Raw(path);
        ASSERT_TRUE(refused) << path;
        EXPECT_NE(refused->status, 200) << path;
        EXPECT_EQ(refused->body.find("not a bundle"), std::string::npos) << path;
    }
}

TEST(Identity, NicknamesCountCharacters) {
    struct Case {
        const char* nickname;
        bool valid;
    };
    const Case cases[] = {{"A", true},   {"TwelveLetter", true}, {"ThirteenChars", false}, {"", false},
                          {"Ζωή", true}, {"\xff\xfe", false},    {"line\nbreak", false},   {"\xc3", false}};
    for (const auto& c : cases) EXPECT_EQ(IsValidNickname(c.nickname), c.valid) << c.nickname;
}

}  // namespace
}  // namespace gameserver::test
