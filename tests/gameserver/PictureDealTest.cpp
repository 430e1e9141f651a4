// Each level's pictures are dealt to the player by the server: every picture of the content before
// any again, harder ones as levels rise, each player's history its own, kept in the player's state
// (so on both stores and across a restart), and a content folder that grows served without a
// restart (its damaged list refused, the served one kept).

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "ServerFixture.h"
#include "ServerProcess.h"
#include "gameserver/ContentCatalog.h"
#include "gameserver/Rules.h"

namespace gameserver::test {
namespace {

constexpr double kNow = 1'767'225'600.0 + 3600;  // 2026-01-01 01:00 UTC

// The fixture's content folder with its list holding `count` picture entries (no drawn pictures:
// nothing here opens a bundle), pic_0001 … in id order, each with `differences` differences and,
// when `graded`, a grade from 1 to 100 spread over the ids in an order unlike theirs.
// Pictures from index `batchFrom` on come in batch 1 (pictures made ahead and added later).
void WritePictures(const std::filesystem::path& dir, int count, int differences = 1, bool graded = true,
                   int batchFrom = -1) {
    WriteContent(dir);
    const auto path = dir / "server" / "content.json";
    json content = json::parse(std::ifstream(path));
    json pictures = json::array();
    for (int i = 0; i < count; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "pic_%04d", i + 1);
        json picture = {{"id", id}, {"difficulty", i % 3}, {"differences", json::array()}};
        for (int d = 0; d < differences; ++d) picture["differences"].push_back((i + d) % 3);
        if (graded) picture["grade"] = 1 + (i * 37 % count) * 99 / std::max(1, count - 1);
        if (batchFrom >= 0) picture["batch"] = i >= batchFrom ? 1 : 0;
        pictures.push_back(picture);
    }
    content["pictures"] = pictures;
    std::ofstream(path) << content.dump();
}

double MeanGrade(const ContentCatalog& catalog, const std::vector<std::string>& pictures) {
    double sum = 0;
    for (const auto& id : pictures) sum += catalog.Picture(id)->grade;
    return sum / static_cast<double>(std::max<std::size_t>(1, pictures.size()));
}

// The first picture played a second time, as the index in `played` of that second play (the size
// when none was).
std::size_t FirstRepeat(const std::vector<std::string>& played) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < played.size(); ++i)
        if (!seen.insert(played[i]).second) return i;
    return played.size();
}

// The rules alone, on a content folder of their own.
class PictureDeal : public ::testing::Test {
  protected:
    void Load(int count, bool graded = true, int batchFrom = -1) {
        WritePictures(dir.Path(), count, 2, graded, batchFrom);
        std::string error;
        ASSERT_TRUE(catalog.Load(dir.Path(), error)) << error;
        if (!rules) rules = std::make_unique<Rules>(catalog, RulesSettings{}, 5);
    }
    PlayerState NewPlayer(int id) { return rules->NewPlayer(id, now); }

    // Plays the match of the player's current level as an honest client: the pictures its profile
    // shows, every difference found (a win) or none (a loss). Answers the pictures played.
    std::vector<std::string> Play(PlayerState& s, bool win) {
        rules->Tick(s, now);
        const auto shown = rules->Levels(s).at(s.level).rounds->at(0);
        const std::string match = MatchId(++matches);
        EXPECT_EQ(rules->StartMatch(s, match, false, now).status, kOk);
        EXPECT_EQ(s.match.pictures, shown) << "the match plays what the profile showed";
        for (const auto& id : shown) {
            if (!win) break;
            std::vector<std::int32_t> found;
            for (std::size_t d = 0; d < catalog.Picture(id)->differences.size(); ++d) {
                now += 1;
                EXPECT_EQ(rules->Find(s, match, id, static_cast<int>(d), now).status, kOk) << id;
                found.push_back(static_cast<std::int32_t>(d + 1));
            }
            EXPECT_EQ(rules->FinishPicture(s, match, id, 0, found, 0, 0, now).status, kOk) << id;
        }
        const MatchRow row{match, s.id, s.match.level, false, -1};
        EXPECT_EQ(rules->CompleteMatch(s, row, 0, win, win ? 1 : 0, 0, now).status, kOk);
        now += 120;  // past the wait a loss sets
        return shown;
    }

    ::test::TempDir dir{"dovetide-deal"};
    ContentCatalog catalog;
    std::unique_ptr<Rules> rules;
    double now = kNow;
    int matches = 0;
};

// 2,000 pictures: 200 matches of one player (every fifth lost, so a level is dealt again) repeat no
// picture, and the pictures grow harder with the levels; a second player's deal owes nothing to the
// first's: it starts from the easiest pictures, which the first has had.
TEST_F(PictureDeal, TwoHundredMatchesRepeatNoPictureAndGrowHarderEachPlayerOnItsOwn) {
    Load(2000);
    PlayerState first = NewPlayer(1);
    std::vector<std::vector<std::string>> matchesPlayed;
    std::vector<std::string> played;
    for (int n = 0; n < 200; ++n) {
        matchesPlayed.push_back(Play(first, n % 5 != 4));
        played.insert(played.end(), matchesPlayed.back().begin(), matchesPlayed.back().end());
    }
    ASSERT_EQ(first.level, 161);
    EXPECT_EQ(FirstRepeat(played), played.size()) << "a picture came again among " << played.size();
    std::vector<std::string> early, late;
    for (int n = 0; n < 50; ++n) {
        early.insert(early.end(), matchesPlayed[n].begin(), matchesPlayed[n].end());
        late.insert(late.end(), matchesPlayed[150 + n].begin(), matchesPlayed[150 + n].end());
    }
    EXPECT_GT(MeanGrade(catalog, late), MeanGrade(catalog, early) + 10);

    PlayerState second = NewPlayer(2);
    const std::set<std::string> had(played.begin(), played.end());
    const auto& easiest = catalog.PicturesByGrade();
    const auto levels = rules->Levels(second);
    for (const auto& id : levels.at(1).rounds->at(0)) {
        EXPECT_TRUE(had.count(id)) << id;
        EXPECT_EQ(catalog.Picture(id)->grade, easiest.front()->grade) << id;
    }
}

// A small content that grows while the player plays: every picture, the new ones included, is
// played before any is played again; pictures without a grade are dealt too; a reset of progress
// keeps what the player has had.
TEST_F(PictureDeal, EveryPictureComesBeforeAnyAgainAlsoAfterTheContentGrows) {
    Load(23, false);
    PlayerState s = NewPlayer(1);
    std::vector<std::string> played;
    auto playUntil = [&](std::size_t count) {
        for (int n = 0; played.size() < count; ++n) {
            const auto pictures = Play(s, n % 3 != 2);
            played.insert(played.end(), pictures.begin(), pictures.end());
        }
    };
    playUntil(10);
    Load(35);  // twelve more, graded this time
    rules->Tick(s, now);
    playUntil(30);
    ASSERT_EQ(rules->ResetProgress(s, now).status, kOk);
    EXPECT_EQ(s.level, 1);
    playUntil(120);
    // No picture comes again before the 35 are all dealt: only those already shown for the levels
    // ahead when the pass ended (8 at most) may still be waiting for their first play.
    EXPECT_GE(FirstRepeat(played), 35u - 8u);
    std::map<std::string, int> plays;
    for (const auto& id : played) ++plays[id];
    EXPECT_EQ(plays.size(), 35u) << "every picture of the grown content was played";
    const auto [fewest, most] = std::minmax_element(
        plays.begin(), plays.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_LE(most->second - fewest->second, 2) << most->first << " and " << fewest->first;
}

// The pictures of the levels a player's profile shows stay what they are until they are played, and
// a level lost is dealt pictures it did not have; a start while a tutorial match is open plays the
// pictures the profile showed (the client fetched them) even though the open one counts as lost.
// A client keeps the list it read at its start: pictures added to the server's list after that are
// dealt to the player only once its client has been given the content again (it could not play
// them), and then they are.
TEST_F(PictureDeal, PicturesAddedAfterTheClientReadTheListWaitUntilItReadsItAgain) {
    Load(12, true, 12);
    PlayerState s = NewPlayer(1);
    EXPECT_TRUE(rules->ContentGiven(s));
    EXPECT_FALSE(rules->ContentGiven(s)) << "the same list given again changes nothing";
    Load(40, true, 12);  // 28 pictures of a new batch
    ASSERT_EQ(catalog.LatestBatch(), 1);
    const auto newBatch = [&](const std::string& id) { return catalog.Picture(id)->batch == 1; };
    for (int n = 0; n < 12; ++n) {
        for (const auto& id : Play(s, true)) EXPECT_FALSE(newBatch(id)) << "match " << n << ": " << id;
        rules->Tick(s, now);
        for (const auto& [level, shown] : rules->Levels(s))
            for (const auto& id : shown.rounds->at(0)) EXPECT_FALSE(newBatch(id)) << "shown: " << id;
    }
    EXPECT_TRUE(rules->ContentGiven(s));
    std::size_t fromNewBatch = 0;
    for (int n = 0; n < 12; ++n)
        for (const auto& id : Play(s, true)) fromNewBatch += newBatch(id) ? 1 : 0;
    EXPECT_GE(fromNewBatch, 10u) << "the new batch is dealt once the client has it";
}

TEST_F(PictureDeal, ShownLevelsKeepTheirPicturesUntilPlayedAndALossDealsAgain) {
    Load(40);
    PlayerState s = NewPlayer(1);
    const auto shown = [&](int level) { return rules->Levels(s).at(level).rounds->at(0); };
    const std::vector<std::vector<std::string>> before = {shown(1), shown(2), shown(3)};
    rules->Tick(s, now + 10);
    EXPECT_EQ((std::vector<std::vector<std::string>>{shown(1), shown(2), shown(3)}), before)
        << "a request deals nothing new";
    const auto level1 = before[0];
    ASSERT_EQ(rules->StartMatch(s, MatchId(1), false, now).status, kOk);
    // The first match's tutorial is played again from its start: the open match is lost, the new
    // one plays what the profile shows.
    ASSERT_EQ(rules->StartMatch(s, MatchId(2), false, now + 5).status, kOk);
    EXPECT_EQ(s.match.pictures, level1);
    EXPECT_EQ(shown(1), level1);
    const MatchRow row{MatchId(2), s.id, 1, false, -1};
    ASSERT_EQ(rules->CompleteMatch(s, row, 0, false, 0, 0, now + 10).status, kOk);
    rules->Tick(s, now + 10);
    for (const auto& id : shown(1))
        EXPECT_EQ(std::count(level1.begin(), level1.end(), id), 0)
            << id << " was dealt to the lost level before";
    EXPECT_EQ(shown(2), before[1]);
    EXPECT_EQ(shown(3), before[2]);
}

// Through the server, on each store: 200 matches of one player over HTTP with a restart halfway
// repeat no picture and grow harder; the finds of each match are accepted for the pictures the
// profile showed (the referee's record holds them); a start sent again gets the same pictures.
class PictureDealServer : public ServerTest {};

TEST_P(PictureDealServer, TwoHundredMatchesAcrossARestartRepeatNoPicture) {
    WritePictures(dir / "content", 2000);
    Start();
    std::string credential;
    std::optional<Client> player;
    player.emplace(SignIn(&credential));
    ContentCatalog catalog;
    std::string error;
    ASSERT_TRUE(catalog.Load(dir / "content", error)) << error;
    std::vector<std::string> played, early, late;
    for (int n = 0; n < 200; ++n) {
        if (n == 100) {
            Restart();
            player.reset();
            player.emplace(SignIn(&credential));
        }
        Client& client = *player;
        auto profile = client.Get("/api/profile/").Profile();
        const auto level = std::to_string(profile["current_level"].get<int>());
        const auto pictures = profile["p_levels"][level]["rounds"][0].get<std::vector<std::string>>();
        const std::string match = MatchId(n + 1);
        const json start = {{"match_id", match}, {"is_special", false}};
        ASSERT_EQ(client.Post("/api/start_match/", start).Status(), 0) << n;
        if (n == 0) {
            const auto repeat = client.Post("/api/start_match/", start);
            EXPECT_EQ(repeat.Status(), 1) << "the id was used";
            EXPECT_EQ(repeat.Profile()["p_levels"][level]["rounds"][0], json(pictures));
        }
        const bool win = n % 5 != 4;
        for (const auto& picture : pictures) {
            if (!win) break;
            const auto reply = PlayPicture(client, match, picture, 0, &clock, 1);
            ASSERT_EQ(reply.Status(), 0) << n << " " << picture << " " << reply.body;
        }
        const auto done = client.Post("/api/complete_match/", {{"match_id", match},
                                                               {"medals_count", 0},
                                                               {"is_win", win},
                                                               {"result", win ? 1 : 0},
                                                               {"total_differences", 0},
                                                               {"total_wrong_clicks", 0},
                                                               {"total_hints", 0},
                                                               {"total_spent_coins_hints", 0},
                                                               {"total_spent_coins_fines", 0},
                                                               {"is_special", false}});
        ASSERT_EQ(done.Status(), 0) << n << " " << done.body;
        clock.Advance(120);
        played.insert(played.end(), pictures.begin(), pictures.end());
        if (n < 50) early.insert(early.end(), pictures.begin(), pictures.end());
        if (n >= 150) late.insert(late.end(), pictures.begin(), pictures.end());
    }
    player.reset();
    EXPECT_EQ(FirstRepeat(played), played.size()) << "a picture came again among " << played.size();
    EXPECT_GT(MeanGrade(catalog, late), MeanGrade(catalog, early) + 10);
    // Another player starts from the easiest pictures, which the first one has had.
    const std::set<std::string> had(played.begin(), played.end());
    Client other = SignIn();
    const json otherProfile = other.Get("/api/profile/").Profile();
    for (const auto& id : otherProfile["p_levels"]["1"]["rounds"][0])
        EXPECT_TRUE(had.count(id.get<std::string>())) << id;
}

#ifdef DOVETIDE_TEST_POSTGRES
INSTANTIATE_TEST_SUITE_P(Stores, PictureDealServer, ::testing::Values(StoreKind::Postgres), StoreName);
#else
INSTANTIATE_TEST_SUITE_P(Stores, PictureDealServer, ::testing::Values(StoreKind::Sqlite), StoreName);
#endif

// The content read again: a grown list is served at once (the content answer and the deals), a
// damaged one or one with a grade out of range is refused and the served one kept.
TEST_F(SqliteServerTest, AGrownContentIsServedAndADamagedOneRefused) {
    WritePictures(dir / "content", 4);
    Start();
    Client client = SignIn();
    auto pictures = [&] { return client.Get("/api/content/").body["content"]["pictures"].size(); };
    ASSERT_EQ(pictures(), 4u);
    WritePictures(dir / "content", 30);
    ASSERT_TRUE(server->ReloadContent());
    EXPECT_EQ(pictures(), 30u);
    EXPECT_EQ(server->PictureCount(), 30u);

    const auto list = dir / "content" / "server" / "content.json";
    std::stringstream grown;
    grown << std::ifstream(list).rdbuf();
    json badGrade = json::parse(grown.str());
    badGrade["pictures"][3]["grade"] = 0;
    for (const std::string& damaged : {grown.str().substr(0, grown.str().size() / 2), badGrade.dump()}) {
        std::ofstream(list) << damaged;
        std::string error;
        EXPECT_FALSE(server->ReloadContent(&error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(pictures(), 30u) << "the served list is kept";
    }
    // Pictures added after the player's levels were dealt reach the player's next deals.
    WritePictures(dir / "content", 60);
    ASSERT_TRUE(server->ReloadContent());
    std::set<std::string> dealt;
    for (int n = 1; n <= 40; ++n) {
        const auto profile = client.Get("/api/profile/").Profile();
        const auto level = std::to_string(profile["current_level"].get<int>());
        const auto shown = profile["p_levels"][level]["rounds"][0].get<std::vector<std::string>>();
        dealt.insert(shown.begin(), shown.end());
        const std::string match = MatchId(n);
        ASSERT_EQ(client.Post("/api/start_match/", {{"match_id", match}, {"is_special", false}}).Status(), 0);
        for (const auto& picture : shown)
            ASSERT_EQ(PlayPicture(client, match, picture, 0, &clock, 1).Status(), 0);
        ASSERT_EQ(client
                      .Post("/api/complete_match/", {{"match_id", match},
                                                     {"medals_count", 0},
                                                     {"is_win", true},
                                                     {"result", 1},
                                                     {"total_differences", 0},
                                                     {"total_wrong_clicks", 0},
                                                     {"total_hints", 0},
                                                     {"total_spent_coins_hints", 0},
                                                     {"total_spent_coins_fines", 0},
                                                     {"is_special", false}})
                      .Status(),
                  0);
        if (dealt.size() == 60) break;
    }
    EXPECT_EQ(dealt.size(), 60u);
}

// The program reads its content folder again on SIGHUP and on its interval.
TEST_F(SqliteServerTest, TheProgramReadsItsContentAgainOnAHangUpAndOnItsInterval) {
    options.secretFile = SecretFile();
    const std::filesystem::path adminToken = options.database.string() + ".admin-token";
    struct Run {
        const char* what;
        std::vector<std::string> flags;
        bool hangUp;
    };
    for (const Run& run :
         {Run{"SIGHUP", {}, true}, Run{"interval", {"--content-reload-seconds", "0.2"}, false}}) {
        SCOPED_TRACE(run.what);
        WritePictures(dir / "content", 4);
        Child child = Spawn(options, adminToken, run.flags);
        ASSERT_GT(child.port, 0);
        Client client(child.port);
        const std::string idToken = client.Post("/identity/anonymous", json::object()).body["id_token"];
        ASSERT_EQ(Connect(client, idToken).Status(), 0);
        auto pictures = [&] { return client.Get("/api/content/").body["content"]["pictures"].size(); };
        EXPECT_EQ(pictures(), 4u);
        WritePictures(dir / "content", 12);
        if (run.hangUp) kill(child.pid, SIGHUP);
        // The program reads the list on its own thread: wait for it (a generous bound, for a
        // machine under load; the test is about whether it happens, not how soon).
        for (int i = 0; i < 400 && pictures() != 12u; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        EXPECT_EQ(pictures(), 12u);
        Stop(child);
    }
}

}  // namespace
}  // namespace gameserver::test
