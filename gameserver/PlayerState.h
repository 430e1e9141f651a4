#pragma once
// Everything the server keeps about one player, stored as JSON text in the players table (see
// SaveFrequentPart for the two parts).
// States compare equal when they would be stored alike, so an unchanged state need not be written.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

namespace gameserver {

struct RewardPosition {
    int type = 0;  // RewardPositionType: 1 coins, 2 vanity item
    int value = 0;
    std::string parameters;
    bool operator==(const RewardPosition&) const = default;
};

struct Reward {
    int id = 0;
    int type = 0;   // RewardType: 1 daily, 2 quest, 3 league
    int quest = 0;  // the calendar day of a quest reward
    std::vector<RewardPosition> positions;
    bool operator==(const Reward&) const = default;
};

struct Rival {
    std::string nickname;
    std::string icon;
    int finalScore = 0;  // score at the end of the period
    double delay = 0;    // fraction of the period before the rival starts scoring
    bool operator==(const Rival&) const = default;
};

struct LeaguePeriod {
    int leagueId = 0;
    double start = 0;  // player clock, Unix seconds
    double end = 0;
    std::vector<Rival> rivals;
    bool operator==(const LeaguePeriod&) const = default;
};

struct RivalScore {
    std::string nickname;
    std::string icon;
    int score = 0;
    bool operator==(const RivalScore&) const = default;
};

struct PreviousPeriod {
    int score = 0;
    int place = 0;
    std::vector<RivalScore> rivals;
    bool changed = false;
    bool seen = false;
    bool operator==(const PreviousPeriod&) const = default;
};

// One difference the player found, as the server accepted it: its picture, its id (0-based) and
// the server's real clock when it was accepted.
struct MatchFind {
    std::string picture;
    int difference = 0;
    double at = 0;
    bool operator==(const MatchFind&) const = default;
};

// The server's own record of the running match: what it started with and every find, hint and
// penalty it accepted. Medals and wins are judged from this record, never from the client's word.
struct ActiveMatch {
    std::string id;
    int level = 0;
    bool special = false;
    std::map<std::string, int> finishedPictures;  // picture id -> medals accepted for it
    double startedAt = 0;                         // real clock of the accepted start
    // Real clock at which the picture being played began: the start, then the last find of each
    // picture whose report completed it (the client's picture timer starts there).
    double pictureStartedAt = 0;
    std::vector<MatchFind> finds;  // in the order accepted
    int hints = 0;
    int penalties = 0;
    // The level's pictures in play order, as they were dealt to the player. Empty in a record
    // written before pictures were dealt per player: the level's pictures are then the
    // catalogue's fixed ones (ContentCatalog::LevelRounds).
    std::vector<std::string> pictures;
    bool operator==(const ActiveMatch&) const = default;
};

// The pictures of one level as they were dealt to the player, in play order.
struct DealtLevel {
    int level = 0;
    std::vector<std::string> pictures;
    bool operator==(const DealtLevel&) const = default;
};

// Which pictures the player has had: the levels its profile shows (the one it plays and the next
// two) are dealt ahead, so the client fetches what it will play, and every picture dealt since the
// current pass over the content began is kept, so none is dealt again before the others.
struct PictureDeal {
    int pass = 0;                    // passes over the whole content finished
    std::vector<std::string> dealt;  // dealt in this pass, sorted
    std::vector<DealtLevel> levels;  // by level, ascending
    std::int64_t changes = 0;        // counts every change, so an unchanged deal compares cheaply
    // The newest batch of pictures the player's client was given the content of (its last content
    // answer): pictures of later batches, which a client that read the list before they came does
    // not know, are not dealt to it. -1: not told yet (a state from before), any batch is dealt.
    int knownBatch = -1;
    bool operator==(const PictureDeal&) const = default;
};

struct QuestGoalProgress {
    int id = 0;
    double progress = 0;
    bool operator==(const QuestGoalProgress&) const = default;
};

struct VanityState {
    int current = 0;  // grade shown
    int maxOpen = 0;  // highest owned grade
    bool operator==(const VanityState&) const = default;
};

struct PlayerState {
    int id = 0;
    std::string nickname;
    std::string icon;
    int coins = 0;
    int stars = 0;
    int medals = 0;
    bool testUser = false;
    std::int64_t timeModifier = 0;
    int level = 1;
    int winCount = 0;
    int winstreak = 0;
    std::int64_t lastMatchTime = 0;
    int gamesToUnlockLeagues = 0;
    bool allowRateUs = true;
    int gamesToShowRateUs = 0;
    std::string activePromo;
    std::vector<int> tutorSteps;

    int lastDailyBonus = 0;
    std::int64_t dailyBonusDay = -1;  // server day of the last daily bonus
    int adsLeft = 0;
    std::int64_t adsDay = -1;

    std::int64_t questStartDay = 0;
    std::int64_t questDay = -1;  // server day the goals below belong to
    bool questFinished = false;
    std::vector<QuestGoalProgress> goals;

    std::map<int, VanityState> vanity;
    std::vector<Reward> rewards;
    int nextRewardId = 1;

    bool hasLeague = false;
    LeaguePeriod league;
    bool hasPrevious = false;
    PreviousPeriod previous;
    bool hasMatch = false;
    ActiveMatch match;
    PictureDeal pictures;
    // The last match that was left unfinished and counted as lost: its completion, still on its
    // way from the client, is answered as already counted.
    std::string abandonedMatch;
    bool operator==(const PlayerState&) const = default;
};

// The stored layout of the parts of a state (used by the state's own writer and reader).
void ReadJson(engine::JsonReader& r, RewardPosition& v);
void WriteJson(engine::JsonWriter& w, const RewardPosition& v);
void ReadJson(engine::JsonReader& r, Reward& v);
void WriteJson(engine::JsonWriter& w, const Reward& v);
void ReadJson(engine::JsonReader& r, Rival& v);
void WriteJson(engine::JsonWriter& w, const Rival& v);
void ReadJson(engine::JsonReader& r, LeaguePeriod& v);
void WriteJson(engine::JsonWriter& w, const LeaguePeriod& v);
void ReadJson(engine::JsonReader& r, RivalScore& v);
void WriteJson(engine::JsonWriter& w, const RivalScore& v);
void ReadJson(engine::JsonReader& r, PreviousPeriod& v);
void WriteJson(engine::JsonWriter& w, const PreviousPeriod& v);
void ReadJson(engine::JsonReader& r, MatchFind& v);
void WriteJson(engine::JsonWriter& w, const MatchFind& v);
void ReadJson(engine::JsonReader& r, ActiveMatch& v);
void WriteJson(engine::JsonWriter& w, const ActiveMatch& v);
void ReadJson(engine::JsonReader& r, DealtLevel& v);
void WriteJson(engine::JsonWriter& w, const DealtLevel& v);
void ReadJson(engine::JsonReader& r, PictureDeal& v);
void WriteJson(engine::JsonWriter& w, const PictureDeal& v);
void ReadJson(engine::JsonReader& r, QuestGoalProgress& v);
void WriteJson(engine::JsonWriter& w, const QuestGoalProgress& v);
void ReadJson(engine::JsonReader& r, VanityState& v);
void WriteJson(engine::JsonWriter& w, const VanityState& v);

std::string SaveState(const PlayerState& state);
// False when the text is not a state this server wrote.
bool LoadState(const std::string& text, PlayerState& state);

// The state is stored in two parts: the league, the previous period, the rewards, the tutorial
// steps, the vanity items and the pictures dealt, which change seldom and make most of the text, and the
// rest, which changes with nearly every request. A write leaves the seldom part alone when it did not change.
std::string SaveFrequentPart(const PlayerState& state);
std::string SaveRarePart(const PlayerState& state);

// The seldom part of a state on its own: what a state's seldom part is compared with, without
// keeping a whole copy of the state or writing its text.
struct RarePart {
    bool hasLeague = false;
    LeaguePeriod league;
    bool hasPrevious = false;
    PreviousPeriod previous;
    std::vector<Reward> rewards;
    std::vector<int> tutorSteps;
    std::map<int, VanityState> vanity;
    std::int64_t pictureChanges = 0;  // the deal's change count (its lists are not copied)
};
RarePart RarePartOf(const PlayerState& state);
bool SameRarePart(const PlayerState& state, const RarePart& part);
// `rare` (when given) holds the seldom part; without it `text` holds the whole state (as written
// before the state was stored in two parts).
bool LoadState(const std::string& text, const std::string* rare, PlayerState& state);

}  // namespace gameserver
