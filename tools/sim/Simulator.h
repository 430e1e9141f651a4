#pragma once
// The balancing simulator: whole matches of the real match rules (GameData, GameUser, FakeUser)
// against a simulated local player, on a hand-stepped clock that jumps from one due wait or timer
// to the next, so a match of several minutes costs microseconds.
//
// What the simulated match does as the game does: the bot thinks, adapts and stalls exactly as in
// a match; scores, time bonuses, misclick warnings and the round limit follow the match state; the
// local player's picture is noticed as solved at its round routine's next half-second check; after
// a picture the player waits out the picture-complete animation (its timer held) and the slide to
// the next; the match is decided when the check mark of the last picture has grown (1.2 s), as the
// game screen does, and the medals are those reported then (without the last picture's bonus, which
// is still being converted).
//
// The player model: seconds per find drawn from a log-normal law with the given mean and
// coefficient of variation (times a factor per difficulty), misclicks between finds at the given
// mean rate (an overflow costs the 5 s lock, or with no warnings left the penalty, paid), and a
// share of finds made with a hint (then at most HINT_SECONDS).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/Content.h"
#include "data/LevelData.h"

namespace gameserver {
class ContentCatalog;
}

namespace sim {

struct PlayerModel {
    double pace = 3.5;                       // mean seconds per find
    double spread = 0.5;                     // coefficient of variation of the seconds per find
    double missRate = 0.3;                   // mean misclicks per find
    double hintRate = 0.0;                   // share of finds made with a hint
    double difficultyFactor[3] = {1, 1, 1};  // easy, medium, hard
};

struct PictureResult {
    int difficulty = 0;
    double playerSeconds = -1;  // time spent on the picture; -1 when not finished
    double botSeconds = -1;
    bool botFirst = false;  // the bot finished it before the player
};

struct MatchResult {
    int level = 0;
    int winner = -1;  // 0 the player, 1 the bot, -1 undecided within the time limit
    double seconds = 0;
    int playerMedals = 0;
    int botMedals = 0;
    bool rare = false;
    bool stalled = false;        // the bot reached the round's last difference without leave to win
    bool stallDecided = false;   // ... and the player won
    bool wonAfterStall = false;  // ... after the stall had ended
    int penalties = 0;
    int hints = 0;
    // The player's medals are more than the game server accepts for the level (set by the caller
    // that knows the server's bound).
    bool medalsOverBound = false;
    std::vector<PictureResult> pictures;
};

struct MatchSettings {
    bool leagues = true;
    bool canWinUser = false;  // the bot may take the last difference at once (a win streak over 9)
    double rareChance = 0.1;
    double maxSeconds = 3600;  // a match still undecided then is counted as undecided
};

// The content folder's catalogue and balance as the client's model, and its levels.
class SimContent {
  public:
    // Reads DIR/server/content.json (and main_config.json). False with `error` set on failure.
    bool Load(const std::filesystem::path& contentDir, std::string& error);
    const Content& Model() const { return _content; }
    Content& Model() { return _content; }
    // Level `id` as the server deals it to a player: its rounds of content pictures with Orders set.
    std::shared_ptr<LevelData> Level(int id) const;
    // The most medals the game server accepts for one match of level `id` (a rare one when
    // `special`, as the match start told it).
    int MedalBound(int id, bool special) const;

    SimContent();
    ~SimContent();

  private:
    Content _content;
    std::unique_ptr<gameserver::ContentCatalog> _catalog;
};

class Simulator {
  public:
    // Plays on `content` (its profile's league switch follows each match's settings).
    Simulator(Content& content, std::uint32_t seed);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    MatchResult Play(const LevelData& level, const PlayerModel& player, const MatchSettings& settings);

  private:
    struct World;
    Content& _content;
    std::mt19937 _random;
    std::unique_ptr<World> _world;
};

}  // namespace sim
