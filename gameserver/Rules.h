#pragma once
// The rules of the game as the server keeps them: a player's state is brought up to date with the
// player's clock (days, quests, daily bonus, league periods) and changed by one operation per
// endpoint. Operations never touch the database: they change the state they are given and say
// what the request adds to the side tables; the caller commits both together. A refused operation
// leaves the state as it was given (the caller changes the state it keeps in place), but for what
// its Outcome marks `keepChanges`.
//
// The server referees every match from its own record (ActiveMatch): the start on its clock, each
// find it accepted, the pictures' reports it accepted. A refusal says the match and the reason.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>

#include "gameserver/ContentCatalog.h"
#include "gameserver/PlayerState.h"
#include "gameserver/Store.h"
#include "protocol/ServerProfile.h"

namespace gameserver {

struct RulesSettings {
    int gamesToUnlockLeagues = 3;         // matches before leagues open
    int leaguePeriodSeconds = 3 * 86400;  // length of a league period
    int rivalsPerLeague = 9;              // simulated rivals on a leaderboard
    int promotedPlaces = 3;               // top places moving up at the end of a period
    int rewardedVideosPerDay = 5;
    int gamesToShowRateUs = 5;            // level at which the rate-us prompt is first offered
    bool newPlayersAreTestUsers = false;  // test users may move their clock
    // The referee's floor: the k-th find of a match cannot have been made sooner than k floors
    // after the match's start (judged on the server's real clock, cumulatively, so finds that
    // arrive bunched are not refused).
    double findFloorSeconds = 0.3;
    // The start itself may wait in the client's queue while the match already runs (a request
    // holds the queue up to 2 s): the floors of the finds are counted from this much before its
    // arrival (not those of a report that carries finds the record lacks).
    double startSlackSeconds = 2.0;
    // A match against the bot open this long (real seconds) is lost when the player is next seen:
    // the client's timers pause while the network is gone, so this allows hours.
    double abandonSeconds = 6 * 3600;
};

// Non-zero statuses of refused operations.
enum Status : int {
    kOk = 0,
    kBadRequest = 1,        // a value out of range or of the wrong shape
    kUnknownReference = 2,  // a match, picture, goal, reward or item that does not exist here
    kNotEnough = 3,         // not enough coins or stars
    kWaitRunning = 4,       // the wait between matches is not over
    kNotAllowed = 5,        // the operation is not open to this player
};

// How far a test user's clock may be moved in all: the profile carries the shift as a 32-bit number.
inline constexpr std::int64_t kMaxTimeModifier = 2147483647;

struct Outcome {
    int status = kOk;
    std::string error;
    PlayerWrite write;
    // The operation changed nothing a profile shows (only the running match), so a profile's text
    // made before it still holds.
    bool profileKept = false;
    // A refused operation whose changes to the state are still to be kept (a start refused for
    // the wait after the open match it found was counted as lost).
    bool keepChanges = false;
    // A refusal already logged for this match.
    bool quiet = false;
    static Outcome Refused(int status, std::string error) {
        return Outcome{status, std::move(error), {}, false};
    }
};

class Rules {
  public:
    Rules(const ContentCatalog& content, RulesSettings settings, std::uint64_t seed);

    const RulesSettings& Settings() const { return _settings; }
    const ContentCatalog& Content() const { return _content; }

    // The player's clock: the real clock plus the player's time modifier.
    static double PlayerNow(const PlayerState& state, double realNow) {
        return realNow + static_cast<double>(state.timeModifier);
    }

    // What a profile shows of the clock `now` besides the time itself: the rivals' scores with
    // the player's place, and the seconds left of the league period and of the day.
    // A rival of the period (its index in the period's list) and its score at some time.
    struct RivalStanding {
        std::size_t index = 0;
        int score = 0;
        bool operator==(const RivalStanding&) const = default;
    };
    struct ProfileClock {
        std::vector<RivalStanding> rivals;  // highest score first, as RivalScores orders them
        int place = 0;
        std::int32_t leagueSeconds = 0;
        std::int32_t questSeconds = 0;
        bool operator==(const ProfileClock&) const = default;
    };

    PlayerState NewPlayer(int id, double realNow);
    // Brings the state up to date with the player's clock `now`; false when that changed nothing.
    bool Tick(PlayerState& state, double now);
    ServerProfile Profile(const PlayerState& state, double now) const;
    ProfileClock ClockOf(const PlayerState& state, double now) const;
    // The profile at `now`, whose clock is `clock` (ClockOf the same state and time); without
    // `withLeague` its league is left empty (for LeagueProfile to fill), without `withLevels` its
    // levels (for Levels).
    ServerProfile Profile(const PlayerState& state, double now, const ProfileClock& clock,
                          bool withLeague = true, bool withLevels = true) const;
    // The levels a profile lists: the player's current level and the next two, with the pictures
    // dealt to the player for each (the catalogue's fixed ones for a level not dealt).
    std::map<int, ServerProfileLevel> Levels(const PlayerState& s) const;
    // The pictures of the running match in play order.
    std::vector<std::string> MatchPictures(const PlayerState& s) const;
    // Deals pictures to the levels the profile shows that have none (and again to a level waiting
    // to be played whose pictures the catalogue no longer holds); drops the levels passed. Each
    // picture comes from those not dealt to the player in this pass over the content, the one
    // nearest in grade to what the level asks (harder as levels rise) among the few nearest,
    // drawn; when every picture has been dealt, a new pass begins. True when the deal changed.
    bool DealLevels(PlayerState& s);
    // The player's client was given the served content: from now on pictures of every batch it
    // holds may be dealt to it. True when that changed the state.
    bool ContentGiven(PlayerState& s) const;
    // The league of a state that has one, as its profile shows it with `clock`.
    ServerProfileLeague LeagueProfile(const PlayerState& state, const ProfileClock& clock) const;

    // A start while another match of the player is open counts that one as lost first (the wait
    // between matches then applies to this start).
    Outcome StartMatch(PlayerState& s, const std::string& matchId, bool special, double now);
    // One find of the running match (a `found_difference` event): refused for a difference that
    // does not exist, one already found, a picture that is not the match's current one, or when
    // it comes sooner than its floor after the start.
    Outcome Find(PlayerState& s, const std::string& matchId, const std::string& pictureId, int difference,
                 double now);
    // A hint costs its price, except the one the client asks for as the first match's tutorial
    // hint (`tutorialHint`): that one is free while the first-match tutorial is not complete.
    Outcome OpenHint(PlayerState& s, const std::string& matchId, bool tutorialHint);
    Outcome PayMissPenalty(PlayerState& s, const std::string& matchId);
    // A picture's report: its found list (one entry per difference, 0 = not found) must hold the
    // finds recorded for it; finds the record lacks are judged by the floors at the report's own
    // arrival. Its medals are at most the scores of the picture's recorded finds plus, for a
    // picture the player finished, its timer's seconds of time bonus; times the rare multiplier.
    Outcome FinishPicture(PlayerState& s, const std::string& matchId, const std::string& pictureId,
                          int medals, const std::vector<std::int32_t>& found, int hints, int wrongClicks,
                          double now);
    // `row` is the stored match of that id; completing a match twice changes nothing the second time.
    // A win needs every difference of every picture in the record; it credits the medals accepted
    // for the pictures (`medals` is only checked against the level's bound).
    Outcome CompleteMatch(PlayerState& s, const MatchRow& row, int medals, bool isWin, int result,
                          int totalDifferences, double now);
    Outcome ResetLoseTimer(PlayerState& s, double now);
    Outcome UpgradeVanity(PlayerState& s, int id);
    Outcome SelectVanity(PlayerState& s, int id, int grade);
    Outcome TakeVideoReward(PlayerState& s, int rewardType);
    Outcome TakeReward(PlayerState& s, int rewardId);
    Outcome TakeQuestReward(PlayerState& s, int questDay);
    Outcome UpdateQuestGoal(PlayerState& s, int goalId, double increment);
    Outcome CompleteTutorial(PlayerState& s, int step);
    Outcome ShowChangeLeaguePopup(PlayerState& s);
    Outcome ChangeShowRateUs(PlayerState& s, bool disabled);
    Outcome UpdateProfile(PlayerState& s, const std::string& icon, const std::string& nickname);
    Outcome IncrementServerTime(PlayerState& s, std::int64_t seconds);
    Outcome ResetProgress(PlayerState& s, double realNow);
    // The desktop's test store: adds the coins of shop pack `packId` (each coin item's count), once
    // per call. Test users only (status 5 for anybody else); an unknown pack is status 2, and a
    // balance the grant would carry past what a coin count holds is status 1.
    Outcome GrantShopPack(PlayerState& s, int packId);

    // Scores of the rivals at `now`, and the player's place among them (ties rank the player last).
    std::vector<RivalScore> RivalScores(const LeaguePeriod& period, double now) const;
    std::vector<RivalStanding> Standings(const LeaguePeriod& period, double now) const;
    static int Place(const std::vector<RivalScore>& rivals, int playerScore);
    int LeagueModifier(int leagueId) const;

    // Real clock of a player clock `now`.
    static double RealNow(const PlayerState& s, double now) {
        return now - static_cast<double>(s.timeModifier);
    }

  private:
    static std::int64_t Day(double now);
    // Counts the running match as lost (streak reset, the wait between matches from `now`).
    void AbandonMatch(PlayerState& s, double now);
    void CountCompletion(PlayerState& s, double now);
    // The picture a find may be of: the first of the level, in play order, not reported yet.
    std::string CurrentPicture(const PlayerState& s) const;
    std::string DealPicture(PlayerState& s, int level, const std::vector<std::string>& taken);
    // Forgets the pictures dealt to `level`: it is dealt anew (after a loss the level is played
    // again with pictures the player has not had).
    static void ForgetLevel(PlayerState& s, int level);
    // True the first time it is asked for `matchId` (refusals of finds are logged once a match).
    bool FirstRefusal(const std::string& matchId);
    void OpenLeagues(PlayerState& s, double now);
    void StartPeriod(PlayerState& s, int leagueId, double start);
    void EndPeriod(PlayerState& s, bool grantEmpty);
    void SkipEmptyPeriods(PlayerState& s, double now);
    void UnlockVanity(PlayerState& s) const;
    void AddReward(PlayerState& s, int type, int coins, int quest);
    bool TutorialFirstMatch(const PlayerState& s) const;
    std::uint64_t Draw();
    double DrawUnit();

    const ContentCatalog& _content;
    RulesSettings _settings;
    std::mutex _randomMutex;
    std::mt19937_64 _random;
    std::mutex _refusalMutex;
    std::set<std::string> _refusalsLogged;
};

bool IsMatchId(const std::string& text);
// Nickname rule: 1 to 12 characters of valid UTF-8, no control characters.
bool IsValidNickname(const std::string& text);

}  // namespace gameserver
