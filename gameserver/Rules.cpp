/*
 * Plays one game's rules on a PlayerState passed by reference: finding differences in pictures,
 * leagues against computed rivals, daily rewards, quests and upgrades. An action checks its
 * request against the state and the content catalogue, changes the state in place and answers with
 * an Outcome that carries the refusal or the match rows to write. A match goes through StartMatch,
 * Find, FinishPicture and CompleteMatch, and its medals are paid at the end, on a win. Tick brings
 * a state up to a given time and Profile turns it into the record sent out. The random generator
 * and the refusal log have their own mutexes; a PlayerState is not locked here, so calls on one
 * player must not overlap.
 */
#include "gameserver/Rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <limits>
#include <set>

#include "engine/log/PlatformLog.h"

namespace gameserver {

namespace {

// The list of an optional list field, empty when absent (a reference that outlives loops over it).
template <class T>
const std::vector<T>& ListOf(const std::optional<std::vector<T>>& list) {
    // One empty vector per element type, kept for the whole run; a temporary in its place would
    // leave the caller holding a dangling reference.
    static const std::vector<T> kEmpty;
    return list ? *list : kEmpty;
}
constexpr int kRewardDaily = 1;
constexpr int kRewardQuest = 2;
constexpr int kRewardLeague = 3;
// What a position's value means depends on its type: an amount for coins, an item id for vanity.
constexpr int kPositionCoins = 1;
constexpr int kPositionVanity = 2;
constexpr int kTutorialFirstMatch = 100;
// The steps CompleteTutorial accepts; a step outside this list is refused.
constexpr int kTutorialTypes[] = {100, 110, 119, 120, 130, 180};
constexpr int kCostStars = 1;
constexpr int kCostVanityLevels = 3;

// Coins of the league reward by final place; places past the table get the last entry.
constexpr int kLeagueRewardCoins[] = {300, 200, 150, 100, 50};

// A rival is named by prefix, suffix and a number below 100, as in "Mossker42". That gives 16 * 10
// * 100 = 16000 names of at most 11 characters, within the 12 that IsValidNickname allows. Nothing
// keeps two rivals of a league from drawing the same name.
constexpr const char* kNamePrefixes[] = {"Sun",  "Moss",  "Reed", "Fox", "Iris", "Pike", "Wren", "Opal",
                                         "Dune", "Flint", "Mira", "Ash", "Lumo", "Tarn", "Vela", "Kip"};
constexpr const char* kNameSuffixes[] = {"ny", "ker", "lo", "bell", "wood", "ra", "ton", "el", "ix", "a"};

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

// Accepts the 36-character text form of a UUID, groups of 8-4-4-4-12 hex digits in either case;
// the version digits are not looked at.
bool IsMatchId(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The four hyphen places. Elsewhere the character is cast to unsigned char first, because
        // isxdigit is undefined for negative values.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// Counts UTF-8 characters rather than bytes, so twelve Cyrillic letters (24 bytes) pass. Broken
// sequences, ASCII control characters and the empty text are refused.
bool IsValidNickname(const std::string& text) {
    int characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4
        // is 14, so three. A stray continuation byte gives 0 and refuses the text, which also
        // keeps the loop from standing still.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) >> 6) != 2) return false;
        }
        if (length == 1 && (c < 0x20 || c == 0x7f)) return false;
        i += static_cast<std::size_t>(length);
        ++characters;
    }
    return characters >= 1 && characters <= 12;
}

Rules::Rules(const ContentCatalog& content, RulesSettings settings, std::uint64_t seed)
    : _content(content), _settings(settings), _random(seed) {}

// Locked for each draw, as one generator serves all players. Draws made by calls running at the
// same time may interleave.
std::uint64_t Rules::Draw() {
    std::lock_guard lock(_randomMutex);
    return _random();
}

double Rules::DrawUnit() {
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2 to the power
    // -53. The result is at least 0 and below 1.
    return static_cast<double>(Draw() >> 11) * (1.0 / 9007199254740992.0);
}

// Whole days of 86400 seconds: 172799 is day 1 and 172800 is day 2. The floor makes times before
// zero round down, so -1 is day -1 and not day 0.
std::int64_t Rules::Day(double now) {
    return static_cast<std::int64_t>(std::floor(now / 86400.0));
}

// Builds the starting state, then lets Tick fill in the day's videos, quest goals, first daily
// bonus and dealt levels. questStartDay has to be set before Tick, which counts the quest calendar
// from it.
PlayerState Rules::NewPlayer(int id, double realNow) {
    PlayerState s;
    s.id = id;
    // The remainder keeps at most six digits, so the name fits the 12 characters IsValidNickname
    // allows: id 1234567 becomes Player234567.
    s.nickname = "Player" + std::to_string(id % 1000000);
    s.icon = "icon_element_1";
    const auto& balance = _content.Balance();
    if (balance.initial_resources) {
        s.coins = balance.initial_resources->coins;
        s.stars = balance.initial_resources->stars;
        s.medals = balance.initial_resources->medals;
    }
    s.testUser = _settings.newPlayersAreTestUsers;
    // Negative settings become 0, which means open from the start. CountCompletion opens leagues
    // only on the step from 1 to 0, so a count that begins at 0 has to be handled here, below.
    s.gamesToUnlockLeagues = std::max(0, _settings.gamesToUnlockLeagues);
    s.gamesToShowRateUs = _settings.gamesToShowRateUs;
    s.activePromo = _content.DefaultPromo();
    s.questStartDay = Day(realNow);
    UnlockVanity(s);
    if (s.gamesToUnlockLeagues == 0) OpenLeagues(s, realNow);
    Tick(s, realNow);
    return s;
}

// Queues a coin reward that waits until TakeReward. Ids only count up for a player, so the id of a
// taken reward does not come back. `quest` is the calendar day for quest rewards and 0 for the
// others.
void Rules::AddReward(PlayerState& s, int type, int coins, int quest) {
    Reward reward;
    reward.id = s.nextRewardId++;
    reward.type = type;
    reward.quest = quest;
    reward.positions.push_back(RewardPosition{kPositionCoins, coins, {}});
    s.rewards.push_back(std::move(reward));
}

// Brings the state up to `now` and tells whether anything changed. The order matters: losing an
// old match can open the leagues and drops its level's pictures, so it comes before the periods
// are ended and DealLevels fills the gaps.
bool Rules::Tick(PlayerState& s, double now) {
    const std::int64_t day = Day(now);
    bool changed = false;
    // The day keys only move forward: a clock that steps back (the player served by a server whose
    // clock is behind the last one's) neither pays the day's budgets again nor wipes today's quest.
    const std::int64_t stored = std::max({s.adsDay, s.questDay, s.dailyBonusDay});
    // This only logs. What protects the state is that each budget below asks for a day later than
    // its own stored day.
    if (day < stored) {
        engine::PlatformLog::Warning("gameserver: player " + std::to_string(s.id) + ": day " +
                                     std::to_string(day) + " is before the stored day " +
                                     std::to_string(stored) + ": the day's budgets are left as they are");
    }
    // The match's start was stored from RealNow, so its age has to be measured with RealNow too,
    // not with `now`. A match without a start time is left alone.
    if (s.hasMatch && s.match.startedAt > 0 &&
        RealNow(s, now) - s.match.startedAt > _settings.abandonSeconds) {
        // Left unfinished for hours: lost when the player is next seen. Its row stays open; a
        // completion of it that still arrives is answered as counted.
        changed = true;
        AbandonMatch(s, now);
    }
    // The count is set, not added to, so unwatched videos do not pile up over the days.
    if (day > s.adsDay) {
        changed = true;
        s.adsDay = day;
        s.adsLeft = _settings.rewardedVideosPerDay;
    }
    const auto& calendar = _content.QuestDays();
    // A new day replaces the goals with their progress, finished or not. The goals are chosen by
    // days since the player's own questStartDay, so each player walks the calendar from its
    // beginning.
    if (!calendar.empty() && day > s.questDay) {
        changed = true;
        s.questDay = day;
        s.questFinished = false;
        s.goals.clear();
        for (int id : _content.GoalsForDay(day - s.questStartDay))
            s.goals.push_back(QuestGoalProgress{id, 0});
    }
    const auto& bonus = _content.DailyBonus();
    const bool dailyWaiting = std::any_of(s.rewards.begin(), s.rewards.end(),
                                          [](const Reward& r) { return r.type == kRewardDaily; });
    // At most one daily bonus waits at a time. While it waits dailyBonusDay stays behind, so a
    // bonus of day 10 taken on day 12 is followed by the next one at a later Tick of day 12. Days
    // missed in between are not made up for.
    if (!bonus.empty() && day > s.dailyBonusDay && !dailyWaiting) {
        // The next entry above the last one paid, starting over past the end: with entries 1, 2
        // and 3, a last bonus of 3 leads to 1.
        auto next = std::find_if(bonus.begin(), bonus.end(),
                                 [&](const auto& e) { return e.first > s.lastDailyBonus; });
        if (next == bonus.end()) next = bonus.begin();
        changed = true;
        s.lastDailyBonus = next->first;
        s.dailyBonusDay = day;
        AddReward(s, kRewardDaily, next->second, 0);
    }
    bool first = true;
    // The end itself belongs to the next period. The first period to end here pays its reward even
    // without medals; the ones after it were sat out and pay nothing.
    while (s.hasLeague && now >= s.league.end) {
        changed = true;
        if (!first) SkipEmptyPeriods(s, now);
        EndPeriod(s, first);
        first = false;
    }
    if (DealLevels(s)) changed = true;
    return changed;
}

// After a long move of the clock the player sat out every period but the first that ended: each
// ends alike (no medals, no reward, no promotion), so all but the last are passed over at once
// rather than played one by one. Not when an empty period would promote (a leaderboard with fewer
// rivals than promoted places): those go one by one, and end at the top of the ladder.
void Rules::SkipEmptyPeriods(PlayerState& s, double now) {
    // The length comes from the stored period, not from the settings, which may have changed since
    // it began. A length of 0 or less would make the division below meaningless.
    const double length = s.league.end - s.league.start;
    if (length <= 0 || s.medals > 0) return;
    const auto* next = _content.NextLeague(s.league.leagueId);
    if (next && Place(RivalScores(s.league, s.league.end), 0) <= _settings.promotedPlaces) return;
    // Leaves one ended period for EndPeriod to close, so the previous standings are filled in as
    // usual. With a length of 100, an end at 200 and now at 560, behind is 3 and the new period
    // runs from 400 to 500; ending it starts 500 to 600, which holds now.
    const double behind = std::floor((now - s.league.end) / length);
    if (behind < 1) return;
    StartPeriod(s, s.league.leagueId, s.league.end + (behind - 1) * length);
}

// The first entry of the league's star bonus, which CompleteMatch adds to the stars of a win; 0
// for an unknown league or one without a bonus.
int Rules::LeagueModifier(int leagueId) const {
    const auto* league = _content.League(leagueId);
    if (!league || !league->stars_bonus || league->stars_bonus->empty()) return 0;
    return league->stars_bonus->front();
}

// Rival scores are not stored as they grow but worked out from the time, so equal times give equal
// boards. `now` is held within the period: before it scores are 0, at its end they are final. Each
// entry keeps the rival's index, through which callers find the name and icon.
std::vector<Rules::RivalStanding> Rules::Standings(const LeaguePeriod& period, double now) const {
    const double length = std::max(1.0, period.end - period.start);
    const double elapsed = std::clamp((now - period.start) / length, 0.0, 1.0);
    std::vector<RivalStanding> standings;
    standings.reserve(period.rivals.size());
    for (std::size_t i = 0; i < period.rivals.size(); ++i) {
        const auto& rival = period.rivals[i];
        // A rival stands still for its delay, a fraction of the period, then climbs evenly to its
        // final score. With a final score of 100, a delay of 0.25 and 0.625 of the period gone,
        // the share is 0.375 / 0.75 = 0.5 and the score 50. The 0.01 keeps a delay of 1 from
        // dividing by zero.
        const double share =
            std::clamp((elapsed - rival.delay) / std::max(0.01, 1.0 - rival.delay), 0.0, 1.0);
        standings.push_back(RivalStanding{i, static_cast<int>(rival.finalScore * share)});
    }
    // Highest first; equal scores keep the rivals' order (a stable insertion sort: a board is small).
    for (std::size_t i = 1; i < standings.size(); ++i) {
        const RivalStanding moving = standings[i];
        std::size_t hole = i;
        while (hole > 0 && standings[hole - 1].score < moving.score) {
            standings[hole] = standings[hole - 1];
            --hole;
        }
        standings[hole] = moving;
    }
    return standings;
}

// Copies names and icons out of the period, so the result can be kept after the period is
// replaced, as EndPeriod does.
std::vector<RivalScore> Rules::RivalScores(const LeaguePeriod& period, double now) const {
    std::vector<RivalScore> scores;
    for (const auto& standing : Standings(period, now)) {
        const auto& rival = period.rivals[standing.index];
        scores.push_back(RivalScore{rival.nickname, rival.icon, standing.score});
    }
    return scores;
}

// A tie goes to the rival: against 50, 30 and 30 a player with 30 is fourth. The order of the list
// does not matter.
int Rules::Place(const std::vector<RivalScore>& rivals, int playerScore) {
    int place = 1;
    for (const auto& rival : rivals) {
        if (rival.score >= playerScore) ++place;
    }
    return place;
}

// Replaces the running period with a fresh one and sets the medals to 0, so whatever needs the old
// medals or rivals must read them before this call.
void Rules::StartPeriod(PlayerState& s, int leagueId, double start) {
    s.hasLeague = true;
    // The minimum of 60 seconds keeps Tick's loop going forward; a period of no length would end
    // at its own start for ever.
    s.league = LeaguePeriod{leagueId, start, start + std::max(60, _settings.leaguePeriodSeconds), {}};
    s.medals = 0;
    const int icons = std::max(1, _content.Balance().icons_max_count);
    const int ladder = std::max(0, _content.LeagueIndex(leagueId));
    // Rivals grow stronger up the ladder. At ladder index 2 there are 8 * 2 = 16 wins per period;
    // with an average level bound of 100 a win is worth 60, so final scores spread from about 192
    // to 1536 around a base of 960.
    const double winsPerPeriod = 8.0 * (1.0 + 0.5 * ladder);
    const double medalsPerWin = _content.AverageLevelMedalBound() * 0.6;
    for (int i = 0; i < _settings.rivalsPerLeague; ++i) {
        Rival rival;
        rival.nickname = std::string(kNamePrefixes[Draw() % std::size(kNamePrefixes)]) +
                         kNameSuffixes[Draw() % std::size(kNameSuffixes)] + std::to_string(Draw() % 100);
        rival.icon = "icon_element_" + std::to_string(1 + Draw() % static_cast<std::uint64_t>(icons));
        rival.finalScore = static_cast<int>(medalsPerWin * winsPerPeriod * (0.2 + 1.4 * DrawUnit()));
        rival.delay = 0.4 * DrawUnit();
        s.league.rivals.push_back(std::move(rival));
    }
    // Comes after the new league is set, since the items that open depend on it.
    UnlockVanity(s);
}

// Does nothing when a league is running already or the catalogue has none, so calling it again
// does not restart a period.
void Rules::OpenLeagues(PlayerState& s, double now) {
    if (s.hasLeague || _content.Leagues().empty()) return;
    StartPeriod(s, _content.Leagues().front().id, now);
}

// Closes the period at its own end time, whenever that is noticed, and begins the next from that
// same moment so no gap opens between them. Place, reward and previous standings are taken before
// StartPeriod clears the medals.
void Rules::EndPeriod(PlayerState& s, bool grantEmpty) {
    const auto finalScores = RivalScores(s.league, s.league.end);
    const int place = Place(finalScores, s.medals);
    const auto* next = _content.NextLeague(s.league.leagueId);
    const bool promoted = next && place <= _settings.promotedPlaces;
    if (grantEmpty || s.medals > 0) {
        // Turns a place into a table index, with later places sharing the last entry: place 1 pays
        // 300 coins, and places 5 and 9 both pay 50.
        const int index = std::min<int>(place, static_cast<int>(std::size(kLeagueRewardCoins))) - 1;
        AddReward(s, kRewardLeague, kLeagueRewardCoins[index], 0);
    }
    s.hasPrevious = true;
    s.previous = PreviousPeriod{s.medals, place, finalScores, promoted, false};
    // The league id and the end time are passed by value, so they survive StartPeriod overwriting
    // s.league.
    StartPeriod(s, promoted ? next->id : s.league.leagueId, s.league.end);
}

// Opens the items whose league stands at or below the player's on the ladder. Items the player has
// are skipped, so their grades stay as they are and nothing is taken away. Without a league the
// player counts as being at index 0.
void Rules::UnlockVanity(PlayerState& s) const {
    const int reached = s.hasLeague ? std::max(0, _content.LeagueIndex(s.league.leagueId)) : 0;
    for (const auto& item : ListOf(_content.Wire().vanity_items)) {
        if (!item.grades || item.grades->empty() || s.vanity.count(item.id)) continue;
        const int index = _content.LeagueIndex(item.league_to_open_id);
        if (index <= reached) {
            // The lowest grade is searched for, as the list need not be in order. It becomes both
            // the shown grade and the highest open one.
            int first = item.grades->front().grade_index;
            for (const auto& grade : *item.grades) first = std::min(first, grade.grade_index);
            s.vanity.emplace(item.id, VanityState{first, first});
        }
    }
}

// The client replays its first-match tutorial until it has reported it (a player who quit after
// the first win replays it at level 2), so its hint is free for as long as the tutorial is not
// done, whatever the level.
bool Rules::TutorialFirstMatch(const PlayerState& s) const {
    return !Contains(s.tutorSteps, kTutorialFirstMatch);
}

ServerProfile Rules::Profile(const PlayerState& s, double now) const {
    return Profile(s, now, ClockOf(s, now));
}

// Collects the parts of a profile that move with time alone: the rivals' scores, the player's
// place and the countdowns. A tie goes to the rival here as in Place.
Rules::ProfileClock Rules::ClockOf(const PlayerState& s, double now) const {
    ProfileClock clock;
    if (s.hasLeague) {
        clock.rivals = Standings(s.league, now);
        clock.place = 1;
        for (const auto& rival : clock.rivals) {
            if (rival.score >= s.medals) ++clock.place;
        }
        // Rounded up, so 0.2 seconds left still shows as 1, and 0 shows only once the period is
        // over.
        clock.leagueSeconds = static_cast<std::int32_t>(std::max(0.0, std::ceil(s.league.end - now)));
    }
    // Time to the next day change, rounded up: at 86400.5 the day is 1, the next begins at 172800
    // and 86400 is sent.
    if (!_content.QuestDays().empty())
        clock.questSeconds =
            static_cast<std::int32_t>(std::max(0.0, std::ceil((Day(now) + 1) * 86400.0 - now)));
    return clock;
}

ServerProfileLeague Rules::LeagueProfile(const PlayerState& s, const ProfileClock& clock) const {
    ServerProfileLeague league;
    ServerProfileCurrentLeague current;
    current.league_id = s.league.leagueId;
    current.score = s.medals;
    current.place = clock.place;
    current.modifier = LeagueModifier(s.league.leagueId);
    current.remain_seconds = clock.leagueSeconds;
    current.rivals.emplace();
    for (const auto& standing : clock.rivals) {
        // The index is into this state's rivals, so the clock must have been made from the same
        // league period as `s`.
        const auto& rival = s.league.rivals[standing.index];
        current.rivals->push_back(LeagueBot{rival.nickname, standing.score, rival.icon, false});
    }
    league.current = std::move(current);
    if (s.hasPrevious) {
        ServerProfilePreviousLeague previous;
        previous.score = s.previous.score;
        previous.place = s.previous.place;
        previous.league_changed = s.previous.changed;
        previous.seen = s.previous.seen;
        previous.rivals.emplace();
        for (const auto& rival : s.previous.rivals) {
            previous.rivals->push_back(LeagueBot{rival.nickname, rival.score, rival.icon, false});
        }
        league.previous = std::move(previous);
    }
    return league;
}

// Shows the current level and the two after it, so level 7 gives 7, 8 and 9. These are the levels
// DealLevels keeps dealt; one that is not dealt falls back to the catalogue's rounds.
std::map<int, ServerProfileLevel> Rules::Levels(const PlayerState& s) const {
    std::map<int, ServerProfileLevel> levels;
    for (int level = s.level; level < s.level + 3; ++level) {
        ServerProfileLevel record;
        record.number = level;
        const auto dealt = std::find_if(s.pictures.levels.begin(), s.pictures.levels.end(),
                                        [&](const DealtLevel& d) { return d.level == level; });
        if (dealt != s.pictures.levels.end())
            record.rounds = std::vector<std::vector<std::string>>{dealt->pictures};
        else
            record.rounds = _content.LevelRounds(level);
        levels.emplace(level, std::move(record));
    }
    return levels;
}

// The pictures fixed when the match began. A match without a list of its own uses the first round
// of its level in the catalogue, which must have at least one.
std::vector<std::string> Rules::MatchPictures(const PlayerState& s) const {
    if (!s.match.pictures.empty()) return s.match.pictures;
    return _content.LevelRounds(s.match.level).front();
}

// Drops a lost level's deal so that DealLevels gives it new pictures. The old ones stay in `dealt`
// and so do not return in this pass unless the choices run out.
void Rules::ForgetLevel(PlayerState& s, int level) {
    auto& levels = s.pictures.levels;
    const auto size = levels.size();
    std::erase_if(levels, [&](const DealtLevel& d) { return d.level == level; });
    if (levels.size() != size) ++s.pictures.changes;
}

// Keeps the current level and the next two dealt. It first drops deals that no longer apply, then
// fills the gaps in ascending order, and raises `changes` once if either step did anything.
bool Rules::DealLevels(PlayerState& s) {
    auto& deal = s.pictures;
    const auto known = [&](const DealtLevel& d) {
        return std::all_of(d.pictures.begin(), d.pictures.end(),
                           [&](const std::string& id) { return _content.Picture(id) != nullptr; });
    };
    const auto size = deal.levels.size();
    std::erase_if(deal.levels, [&](const DealtLevel& d) {
        if (d.level < s.level) return true;  // played
        // The running match keeps what it was dealt (its record has it).
        if (s.hasMatch && d.level == s.match.level) return false;
        if (d.level < s.level + 3 && known(d)) return false;
        // Never played (the player's level went back, or the content lost one of its pictures):
        // its pictures go back to those not dealt in this pass.
        for (const auto& id : d.pictures) {
            // `dealt` is sorted, which this search relies on. The picture can be absent, because a
            // new pass clears the list while levels are still waiting.
            const auto at = std::lower_bound(deal.dealt.begin(), deal.dealt.end(), id);
            if (at != deal.dealt.end() && *at == id) deal.dealt.erase(at);
        }
        return true;
    });
    bool changed = deal.levels.size() != size;
    for (int level = s.level; level < s.level + 3; ++level) {
        // The levels are kept in ascending order, so the first one at or above this number shows
        // whether it is dealt.
        const auto at = std::find_if(deal.levels.begin(), deal.levels.end(),
                                     [&](const DealtLevel& d) { return d.level >= level; });
        if (at != deal.levels.end() && at->level == level) continue;
        DealtLevel dealt{level, {}};
        const int count = _content.LevelPictureCount(level);
        // The level being built is not in deal.levels yet, so DealPicture has to be handed its
        // pictures to avoid repeating one.
        for (int i = 0; i < count; ++i) dealt.pictures.push_back(DealPicture(s, level, dealt.pictures));
        // Easier first within the level.
        std::stable_sort(dealt.pictures.begin(), dealt.pictures.end(),
                         [&](const std::string& a, const std::string& b) {
                             return _content.Picture(a)->grade < _content.Picture(b)->grade;
                         });
        const auto place = std::find_if(deal.levels.begin(), deal.levels.end(),
                                        [&](const DealtLevel& d) { return d.level > level; });
        deal.levels.insert(place, std::move(dealt));
        changed = true;
    }
    if (changed) ++deal.changes;
    return changed;
}

// Records that the client now has the latest content batch, which lets DealPicture choose from it;
// false when that was known already.
bool Rules::ContentGiven(PlayerState& s) const {
    const int latest = _content.LatestBatch();
    if (s.pictures.knownBatch == latest) return false;
    s.pictures.knownBatch = latest;
    ++s.pictures.changes;
    return true;
}

// Picks one picture at random from up to eight that suit the level, and marks it dealt. When no
// free picture is left the conditions are loosened step by step: a new pass, then repeats, then
// pictures the client may lack. The catalogue must hold at least one picture that this level does
// not have yet.
std::string Rules::DealPicture(PlayerState& s, int level, const std::vector<std::string>& taken) {
    auto& deal = s.pictures;
    const auto& order = _content.PicturesByGrade();
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    // The grade a level asks for, as a place in the grade order: the pictures are walked from the
    // easiest to the hardest at the pace a player who wins every match uses them (2.5 a level).
    const double ramp = std::max(1.0, static_cast<double>(count) / 2.5);
    // With 100 pictures the ramp is 40, so level 21 aims at 20 / 40 * 99 = 49.5, and from level 41
    // on the target stays at the hardest picture, place 99.
    const double target = std::min(1.0, (std::max(level, 1) - 1) / ramp) * static_cast<double>(count - 1);
    // A picture of a batch that came after the player's client read the content is not in the
    // client's content: dealt, it could not be played.
    const auto knownByClient = [&](const std::string& id) {
        // A negative knownBatch sets no limit.
        return deal.knownBatch < 0 || _content.Picture(id)->batch <= deal.knownBatch;
    };
    const auto inLevel = [&](const std::string& id) {
        return std::find(taken.begin(), taken.end(), id) != taken.end();
    };
    // Never dealt: a picture already in this level, or one the client lacks.
    const auto barred = [&](const std::string& id) { return inLevel(id) || !knownByClient(id); };
    // Pictures of the levels dealt ahead are not dealt twice at once, whatever the pass.
    std::vector<std::string> pending;
    for (const auto& d : deal.levels) pending.insert(pending.end(), d.pictures.begin(), d.pictures.end());
    const auto free = [&](const std::string& id) {
        return !barred(id) && std::find(pending.begin(), pending.end(), id) == pending.end() &&
               !std::binary_search(deal.dealt.begin(), deal.dealt.end(), id);
    };
    // The few free pictures nearest the target, outward from it.
    constexpr std::size_t kChoices = 8;
    const auto nearest = [&](const auto& usable) {
        std::vector<std::string> found;
        auto below = static_cast<std::ptrdiff_t>(std::floor(target));
        auto above = below + 1;
        while (found.size() < kChoices && (below >= 0 || above < count)) {
            // Takes the nearer side and, at equal distance, the easier picture. From 49.5 the
            // order is 49, 50, 48, 51; once one side runs out the other goes on alone.
            const bool takeBelow = below >= 0 && (above >= count || target - static_cast<double>(below) <=
                                                                        static_cast<double>(above) - target);
            // The step is taken whether or not the picture is usable, which is what ends the loop.
            const std::string& id = order[static_cast<std::size_t>(takeBelow ? below-- : above++)]->id;
            if (usable(id)) found.push_back(id);
        }
        return found;
    };
    auto choices = nearest(free);
    if (choices.empty()) {
        // Every picture was dealt in this pass: the next one begins (those still waiting in the
        // levels ahead come in it once they have been played).
        ++deal.pass;
        deal.dealt.clear();
        choices = nearest(free);
        // A catalogue too small for the levels shown at once: any picture not in this level.
        if (choices.empty()) choices = nearest([&](const std::string& id) { return !barred(id); });
    }
    if (choices.empty()) {
        // The client's content holds none that is left (a list whose pictures were all replaced):
        // what the served list holds; the client reads the content again when it starts next.
        choices = nearest([&](const std::string& id) { return !inLevel(id); });
    }
    const std::string picked = choices[Draw() % choices.size()];
    const auto at = std::lower_bound(deal.dealt.begin(), deal.dealt.end(), picked);
    // Inserted at its sorted place, as the binary searches need. A picture picked again by one of
    // the looser choices is in the list already and is not added twice.
    if (at == deal.dealt.end() || *at != picked) deal.dealt.insert(at, picked);
    return picked;
}

// Builds the record from the state and the clock values without changing either. Without the
// league or level flag those parts are left unset.
ServerProfile Rules::Profile(const PlayerState& s, double now, const ProfileClock& clock, bool withLeague,
                             bool withLevels) const {
    ServerProfile p;
    p.user_id = s.id;
    p.icon = s.icon;
    p.nickname = s.nickname;
    p.resources = ServerProfileResources{};
    p.resources->coins = s.coins;
    p.resources->stars = s.stars;
    p.resources->medals = s.medals;
    p.is_test_user = s.testUser;
    p.time_modifier = static_cast<std::int32_t>(s.timeModifier);
    p.last_daily_bonus = s.lastDailyBonus;
    p.current_level = s.level;
    p.win_count = s.winCount;
    p.winstreak_count = s.winstreak;
    // The same count goes out in both fields, so they have to change together.
    p.rewarded_ads_count = s.adsLeft;
    p.reward_ads_count = s.adsLeft;
    p.active_promo = s.activePromo;
    p.games_to_unlock_leagues = s.gamesToUnlockLeagues;
    p.allow_show_rate_us = s.allowRateUs;
    p.games_to_show_rate_us = s.gamesToShowRateUs;
    if (withLevels) p.p_levels = Levels(s);
    if (s.hasLeague && withLeague) p.league = LeagueProfile(s, clock);
    p.last_match_time = s.lastMatchTime;
    p.p_vanity_items.emplace();
    for (const auto& [id, vanity] : s.vanity)
        p.p_vanity_items->push_back(ServerProfileVanity{id, vanity.current, vanity.maxOpen});
    if (!_content.QuestDays().empty()) {
        const auto& calendar = _content.QuestDays();
        ServerProfileQuest quest;
        // The calendar repeats: with 7 entries, the eighth day (index 7) shows the first entry
        // again. The lower limit of 0 keeps a quest day before the start day from giving a
        // negative index.
        const std::int64_t index = std::max<std::int64_t>(0, s.questDay - s.questStartDay);
        quest.current_day =
            calendar[static_cast<std::size_t>(index % static_cast<std::int64_t>(calendar.size()))].day;
        quest.finished = s.questFinished;
        quest.remain_seconds = clock.questSeconds;
        quest.goals.emplace();
        for (const auto& goal : s.goals)
            quest.goals->push_back(ServerProfileQuestGoal{goal.id, static_cast<float>(goal.progress)});
        p.quests = std::move(quest);
    }
    p.tutor_steps = s.tutorSteps;
    p.p_comics.emplace();
    p.server_time = now;
    p.p_rewards.emplace();
    for (const auto& reward : s.rewards) {
        ServerProfileRewards record;
        record.id = reward.id;
        record.type = reward.type;
        record.positions.emplace();
        for (const auto& position : reward.positions) {
            record.positions->push_back(
                ServerProfileRewardPosition{position.type, position.value, position.parameters});
        }
        p.p_rewards->push_back(std::move(record));
    }
    return p;
}

// The first picture, in level order, that has no report yet, and empty once all have one. Through
// this Find accepts differences of one picture at a time, and a report moves the match on.
std::string Rules::CurrentPicture(const PlayerState& s) const {
    for (const auto& id : MatchPictures(s))
        if (!s.match.finishedPictures.count(id)) return id;
    return {};
}

// True the first time a match id is seen, so that repeated refusals of one match can be marked
// quiet. The set is emptied at 100000 ids to bound its memory, after which a match may count as
// new again.
bool Rules::FirstRefusal(const std::string& matchId) {
    std::lock_guard lock(_refusalMutex);
    if (_refusalsLogged.size() >= 100000) _refusalsLogged.clear();
    return _refusalsLogged.insert(matchId).second;
}

// Every match that ends counts, whether won, lost or abandoned. The first test stops the count at
// 0, so the leagues are opened once.
void Rules::CountCompletion(PlayerState& s, double now) {
    if (s.gamesToUnlockLeagues > 0 && --s.gamesToUnlockLeagues == 0) OpenLeagues(s, now);
}

// Ends the running match as a loss without a report. The id and level are read before the match is
// cleared at the end; the level number stays, but its pictures are dealt anew.
void Rules::AbandonMatch(PlayerState& s, double now) {
    // The tutorial's first match is played again from its start when the game comes back: no wait.
    if (!TutorialFirstMatch(s)) s.lastMatchTime = static_cast<std::int64_t>(now);
    CountCompletion(s, now);
    s.winstreak = 0;
    // Lets CompleteMatch recognise a late report of this match and accept it without effect. Only
    // the latest abandoned match is remembered.
    s.abandonedMatch = s.match.id;
    ForgetLevel(s, s.match.level);
    s.hasMatch = false;
    s.match = {};
}

namespace {
std::string OfMatch(const std::string& matchId, const std::string& reason) {
    return "match " + matchId + ": " + reason;
}
}  // namespace

// Opens a match on the player's level. A match still running is first closed as lost, and that
// loss stands even when the new match is then refused because of the wait.
Outcome Rules::StartMatch(PlayerState& s, const std::string& matchId, bool special, double now) {
    if (!IsMatchId(matchId)) return Outcome::Refused(kBadRequest, "match_id is not a match id");
    // The match plays what the profile shows for the level (the client fetched those pictures
    // before it asked), also when an open match is counted as lost first.
    DealLevels(s);
    // Copied before AbandonMatch, which may forget this very level.
    std::vector<std::string> pictures;
    for (const auto& d : s.pictures.levels)
        if (d.level == s.level) pictures = d.pictures;
    Outcome outcome;
    if (s.hasMatch) {
        // The player left that match unfinished (the game was closed, or the report of its end
        // never came): it counts as lost, once.
        outcome.write.completedMatch = s.match.id;
        outcome.write.completedResult = 0;
        AbandonMatch(s, now);
    }
    // The wait begins at the last loss; 0 means there is none. An open match abandoned just above
    // has set it to `now`, so outside the tutorial the new start then has to wait as well.
    const double waitEnds = static_cast<double>(s.lastMatchTime) + _content.Balance().time_between_matches;
    if (s.lastMatchTime > 0 && now < waitEnds) {
        // Refused replaces the whole outcome, so the row that closes the old match is saved first
        // and put back. keepChanges marks that the state changes of the abandoned match hold
        // despite the refusal.
        PlayerWrite abandoned = std::move(outcome.write);
        outcome = Outcome::Refused(kWaitRunning, "the wait between matches is not over");
        if (abandoned.completedMatch) {
            outcome.write = std::move(abandoned);
            outcome.keepChanges = true;
        }
        return outcome;
    }
    s.hasMatch = true;
    // The client draws a rare match itself (only while leagues are open) and always sends
    // `is_special` false, so the medal bounds allow the rare multiplier whenever it could apply.
    const double real = RealNow(s, now);
    // The values are positional and must follow the order of ActiveMatch's fields. The match and
    // its first picture start at the same real time.
    s.match = ActiveMatch{matchId, s.level, special || s.hasLeague, {}, real, real, {}, 0, 0, pictures};
    // The level keeps its pictures while the match runs (the profile goes on showing them).
    if (std::none_of(s.pictures.levels.begin(), s.pictures.levels.end(),
                     [&](const DealtLevel& d) { return d.level == s.level; })) {
        s.pictures.levels.push_back(DealtLevel{s.level, pictures});
        // The new entry goes in at the end, while the searches in DealLevels need ascending
        // levels.
        std::sort(s.pictures.levels.begin(), s.pictures.levels.end(),
                  [](const DealtLevel& a, const DealtLevel& b) { return a.level < b.level; });
        ++s.pictures.changes;
    }
    outcome.write.newMatch = MatchRow{matchId, s.id, s.level, false, -1};
    std::string names;
    for (const auto& id : pictures) names += (names.empty() ? "" : ", ") + id;
    engine::PlatformLog::Info("gameserver: player " + std::to_string(s.id) + " match " + matchId +
                              ": level " + std::to_string(s.level) + ", pictures " + names);
    // Opening a match alone leaves the profile as it was; closing an old one as lost does not.
    outcome.profileKept = !outcome.write.completedMatch;
    return outcome;
}

// Records one found difference of the current picture. It pays nothing; the record later limits
// what FinishPicture accepts and proves a win in CompleteMatch.
Outcome Rules::Find(PlayerState& s, const std::string& matchId, const std::string& pictureId, int difference,
                    double now) {
    auto refused = [&](int status, const std::string& reason) {
        Outcome outcome = Outcome::Refused(status, OfMatch(matchId, "find refused: " + reason));
        outcome.quiet = !FirstRefusal(matchId);
        return outcome;
    };
    if (!s.hasMatch || s.match.id != matchId) return refused(kUnknownReference, "the match is not running");
    // A find sent again (its answer was lost) is one already made, whatever came since.
    for (const auto& find : s.match.finds)
        if (find.picture == pictureId && find.difference == difference)
            return refused(kBadRequest, "the difference was found already");
    const PictureInfo* picture = _content.Picture(pictureId);
    if (!picture || pictureId != CurrentPicture(s))
        return refused(kUnknownReference, "not the match's current picture");
    if (difference < 0 || difference >= static_cast<int>(picture->differences.size()))
        return refused(kUnknownReference, "no such difference");
    const double real = RealNow(s, now);
    const auto k = static_cast<double>(s.match.finds.size() + 1);
    // The k-th find of the whole match, not of the picture, must not come before k floors less the
    // slack. With a floor of 2 and a slack of 3 seconds, the fourth find is accepted from second 5
    // on.
    if (real < s.match.startedAt + k * _settings.findFloorSeconds - _settings.startSlackSeconds)
        return refused(kBadRequest, "too early");
    s.match.finds.push_back(MatchFind{pictureId, difference, real});
    Outcome outcome;
    outcome.profileKept = true;
    return outcome;
}

// The hint is free only if the request says so and the first tutorial step is not recorded yet;
// the request's word alone is not enough. The balance is checked before it is charged, so it does
// not go below zero.
Outcome Rules::OpenHint(PlayerState& s, const std::string& matchId, bool tutorialHint) {
    if (!s.hasMatch || s.match.id != matchId)
        return Outcome::Refused(kUnknownReference, "no such running match");
    if (!tutorialHint || !TutorialFirstMatch(s)) {
        if (s.coins < _content.HintCost()) return Outcome::Refused(kNotEnough, "not enough coins for a hint");
        s.coins -= _content.HintCost();
    }
    ++s.match.hints;
    return {};
}

// Charges for wrong clicks in the running match. If the coins do not suffice nothing is taken and
// the penalty is not counted.
Outcome Rules::PayMissPenalty(PlayerState& s, const std::string& matchId) {
    if (!s.hasMatch || s.match.id != matchId)
        return Outcome::Refused(kUnknownReference, "no such running match");
    if (s.coins < _content.MissPenaltyCost())
        return Outcome::Refused(kNotEnough, "not enough coins for the penalty");
    s.coins -= _content.MissPenaltyCost();
    ++s.match.penalties;
    return {};
}

// Takes the client's report of one picture, compares it with the finds the match recorded and
// limits the claimed medals by what those finds are worth. The medals are only noted here;
// CompleteMatch pays them if the match is won.
Outcome Rules::FinishPicture(PlayerState& s, const std::string& matchId, const std::string& pictureId,
                             int medals, const std::vector<std::int32_t>& found, int hints, int wrongClicks,
                             double now) {
    auto refused = [&](int status, const std::string& reason) {
        return Outcome::Refused(status, OfMatch(matchId, reason));
    };
    if (!s.hasMatch || s.match.id != matchId) return refused(kUnknownReference, "no such running match");
    const auto pictures = MatchPictures(s);
    const bool inLevel = std::find(pictures.begin(), pictures.end(), pictureId) != pictures.end();
    const PictureInfo* picture = _content.Picture(pictureId);
    if (!inLevel || !picture) return refused(kUnknownReference, "the picture is not in the match's level");
    if (medals < 0) return refused(kBadRequest, "g_medals is negative");
    if (hints < 0 || wrongClicks < 0) return refused(kBadRequest, "negative counts");
    const auto differences = static_cast<std::int32_t>(picture->differences.size());
    // The list has one entry per difference: 0 when not found, else the place in which it was.
    std::set<std::int32_t> places;
    // Indexes of the differences found. A list of 2, 0, 1 says that difference 0 was found second
    // and difference 2 first, so this set becomes 0 and 2.
    std::set<int> reported;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const auto entry = found[i];
        if (entry < 0 || entry > differences) return refused(kBadRequest, "differences_id out of range");
        if (entry == 0) continue;
        if (!places.insert(entry).second) return refused(kBadRequest, "differences_id repeats");
        // Reached only by entries that are not 0, so a list longer than the picture's differences
        // passes as long as its tail is zeros.
        if (i >= picture->differences.size())
            return refused(kBadRequest, "differences_id names no difference");
        reported.insert(static_cast<int>(i));
    }
    std::set<int> recorded;
    for (const auto& find : s.match.finds)
        if (find.picture == pictureId) recorded.insert(find.difference);
    const double mult = s.match.special ? _content.RareMultiplier() : 1;

    if (const auto before = s.match.finishedPictures.find(pictureId);
        before != s.match.finishedPictures.end()) {
        // Reported before: the same report again (or one that claims less) is answered as the first
        // was and changes nothing.
        if (medals > before->second ||
            !std::includes(recorded.begin(), recorded.end(), reported.begin(), reported.end()))
            return refused(kBadRequest, "the picture was reported already");
        Outcome outcome;
        outcome.profileKept = true;
        return outcome;
    }
    // Both sides are sets and so sorted, as std::includes requires. Every find the server has
    // accepted must appear in the report.
    if (!std::includes(reported.begin(), reported.end(), recorded.begin(), recorded.end()))
        return refused(kBadRequest, "the found list leaves out finds the match recorded");
    const double real = RealNow(s, now);
    // Found according to the report but not recorded: with 0, 1, 2 reported and 0, 2 recorded,
    // this is 1.
    std::vector<int> missing;
    std::set_difference(reported.begin(), reported.end(), recorded.begin(), recorded.end(),
                        std::back_inserter(missing));
    if (!missing.empty()) {
        // Find events lost on the way: the report's own arrival is judged by the same floors, for
        // the match (every find of it so far) and for the picture (since the one before it).
        // The report comes at the end of its picture, after its finds: it has no slack.
        const double floor = _settings.findFloorSeconds;
        // With a floor of 2 seconds, 5 finds recorded in the match, 1 missing and 3 reported for
        // this picture, the match must be at least 12 seconds old and the picture at least 6.
        const auto total = static_cast<double>(s.match.finds.size() + missing.size());
        if (real < s.match.startedAt + total * floor ||
            real < s.match.pictureStartedAt + static_cast<double>(reported.size()) * floor)
            return refused(kBadRequest, "the picture's finds came sooner than the floors allow");
    }
    // The most this picture can give: the scores of the differences found, plus the full timer if
    // all were, times the multiplier. Scores of 10, 20 and 30 with 60 seconds and a multiplier of
    // 2 allow 240 when complete, but 60 for the first two alone.
    int bound = 0;
    for (int d : reported) bound += picture->scores[static_cast<std::size_t>(d)];
    // The time bonus (the seconds left on the picture's timer) comes only with a picture the
    // player finished. How long the timer ran is not judged: the client pauses it (its popups,
    // the picture's end) where the server cannot see.
    const bool complete = static_cast<std::int32_t>(reported.size()) == differences;
    if (complete) bound += picture->seconds;
    bound = static_cast<int>(bound * mult);
    if (medals > bound)
        return refused(kBadRequest, "g_medals " + std::to_string(medals) +
                                        " is more than the record allows (" + std::to_string(bound) + ")");
    // Added to the record so that CompleteMatch counts them and the timing of later finds includes
    // them. They carry the arrival time of the report.
    for (int d : missing) s.match.finds.push_back(MatchFind{pictureId, d, real});
    if (complete) {
        // The next picture's time runs from the last find of this one rather than from the report,
        // so a report that arrives late does not shorten it.
        double lastFind = s.match.pictureStartedAt;
        for (const auto& find : s.match.finds)
            if (find.picture == pictureId) lastFind = std::max(lastFind, find.at);
        s.match.pictureStartedAt = lastFind;
    }
    // Marks the picture as reported even when differences are missing, and CurrentPicture moves on
    // to the next.
    s.match.finishedPictures[pictureId] = medals;
    Outcome outcome;
    outcome.profileKept = true;
    return outcome;
}

// Ends the running match. Repeats and late reports of an abandoned match are accepted without
// effect; otherwise the claim is checked in full before the state changes. Only a win pays medals
// and stars and raises the level.
Outcome Rules::CompleteMatch(PlayerState& s, const MatchRow& row, int medals, bool isWin, int result,
                             int totalDifferences, double now) {
    if (row.completed) return {};  // counted once: a repeated completion answers with the profile as it is
    // Counted as lost when it was left (a start came first, or it stayed open too long).
    if (!s.hasMatch && row.matchId == s.abandonedMatch) return {};
    auto refused = [&](int status, const std::string& reason) {
        return Outcome::Refused(status, OfMatch(row.matchId, reason));
    };
    if (!s.hasMatch || s.match.id != row.matchId)
        return refused(kUnknownReference, "the match is not running");
    // 1 is the only result that goes with a win; 0 and 2 are both handled as losses.
    if (result < 0 || result > 2 || isWin != (result == 1))
        return refused(kBadRequest, "result and is_win disagree");
    const auto pictures = MatchPictures(s);
    // A limit on the client's claim alone. The medals paid come from the accepted picture reports,
    // not from this number.
    int bound = 0;
    for (const auto& id : pictures)
        if (const auto* picture = _content.Picture(id)) bound += picture->medalBound;
    if (s.match.special) bound *= _content.RareMultiplier();
    if (medals < 0 || medals > bound)
        return refused(kBadRequest, "medals_count is more than the level gives");
    int differences = 0;
    bool reported = true;
    bool allFound = true;
    int accepted = 0;
    for (const auto& id : pictures) {
        // A picture the catalogue no longer holds (read again while the match ran) cannot be won.
        const auto* info = _content.Picture(id);
        const auto count = info ? info->differences.size() : 0;
        differences += static_cast<int>(count);
        const auto report = s.match.finishedPictures.find(id);
        if (!info || report == s.match.finishedPictures.end()) {
            reported = false;
            continue;
        }
        accepted += report->second;
        std::set<int> picture;
        for (const auto& find : s.match.finds)
            if (find.picture == id) picture.insert(find.difference);
        // The finds are gathered in a set, so the comparison is with the number of distinct
        // differences. FinishPicture has already added those that were only reported.
        allFound = allFound && picture.size() == count;
    }
    if (totalDifferences < 0 || totalDifferences > differences) {
        return refused(kBadRequest, "total_differences is more than the level has");
    }
    if (isWin && !reported)
        return refused(kUnknownReference, "a win needs every picture of the level finished");
    if (isWin && !allFound) return refused(kBadRequest, "a win needs every difference of the level found");
    // Must come before the win is paid: if this match opens the leagues, StartPeriod sets the
    // medals to 0, and the ones added below then count in the new period. The star bonus of that
    // league applies at once too.
    CountCompletion(s, now);
    if (isWin) {
        s.medals += accepted;
        s.stars += 3 + (s.hasLeague ? LeagueModifier(s.league.leagueId) : 0);
        ++s.winCount;
        ++s.winstreak;
        ++s.level;
    } else {
        // A loss starts the wait and gives the same level new pictures. A win leaves lastMatchTime
        // alone and so starts no wait.
        s.winstreak = 0;
        s.lastMatchTime = static_cast<std::int64_t>(now);
        ForgetLevel(s, s.match.level);
    }
    s.hasMatch = false;
    s.match = {};
    Outcome outcome;
    outcome.write.completedMatch = row.matchId;
    outcome.write.completedResult = result;
    return outcome;
}

// Ends the wait after a loss for coins by setting the time back to 0, the value for no wait.
Outcome Rules::ResetLoseTimer(PlayerState& s, double now) {
    const double waitEnds = static_cast<double>(s.lastMatchTime) + _content.Balance().time_between_matches;
    if (s.lastMatchTime == 0 || now >= waitEnds) return {};  // nothing to skip, nothing charged
    if (s.coins < _content.ResetTimerCost())
        return Outcome::Refused(kNotEnough, "not enough coins to skip the wait");
    s.coins -= _content.ResetTimerCost();
    s.lastMatchTime = 0;
    return {};
}

// Buys the next grade of an owned item and shows it at once. All costs are checked before any star
// is taken, so a refusal leaves the state as it was.
Outcome Rules::UpgradeVanity(PlayerState& s, int id) {
    const auto* item = _content.Vanity(id);
    const auto owned = s.vanity.find(id);
    if (!item || owned == s.vanity.end())
        return Outcome::Refused(kUnknownReference, "the vanity item is not available");
    const VanityItemGrade* next = nullptr;
    for (const auto& grade : ListOf(item->grades)) {
        // The next grade is the lowest index above the highest open one. Indexes may have gaps or
        // be out of order: with grades 1, 2 and 4 open up to 2, the next is 4.
        if (grade.grade_index > owned->second.maxOpen && (!next || grade.grade_index < next->grade_index))
            next = &grade;
    }
    if (!next) return Outcome::Refused(kNotAllowed, "the vanity item is at its last grade");
    int stars = 0;
    for (const auto& cost : ListOf(next->upgrade_costs)) {
        const int type = static_cast<int>(cost.upgrade_cost_type);
        if (type == kCostStars) stars += cost.upgrade_cost_value;
        // A condition rather than a price: another item must have a number of grades open, and
        // nothing is taken from it.
        if (type == kCostVanityLevels) {
            int other = 0;
            // std::stoi throws when the text holds no number or one too large for an int; either
            // becomes a refusal instead of leaving the method.
            try {
                other = std::stoi(cost.parameters);
            } catch (const std::exception&) {
                return Outcome::Refused(kNotAllowed, "the grade names an unknown vanity item");
            }
            const auto it = s.vanity.find(other);
            const auto* otherItem = _content.Vanity(other);
            // Counts grades rather than comparing indexes. Another item with grades 1, 3 and 5,
            // open up to 3, has two. An item the player does not own counts as 0.
            int ownedGrades = 0;
            if (it != s.vanity.end() && otherItem) {
                for (const auto& grade : ListOf(otherItem->grades)) {
                    if (grade.grade_index <= it->second.maxOpen) ++ownedGrades;
                }
            }
            if (ownedGrades < cost.upgrade_cost_value) {
                return Outcome::Refused(kNotAllowed, "another vanity item needs more grades first");
            }
        }
    }
    if (s.stars < stars) return Outcome::Refused(kNotEnough, "not enough stars");
    s.stars -= stars;
    owned->second.maxOpen = next->grade_index;
    owned->second.current = next->grade_index;
    return {};
}

// Changes which grade is shown, up to the highest one open. An older grade can be chosen again
// without losing the newer ones.
Outcome Rules::SelectVanity(PlayerState& s, int id, int grade) {
    const auto* item = _content.Vanity(id);
    const auto owned = s.vanity.find(id);
    if (!item || owned == s.vanity.end())
        return Outcome::Refused(kUnknownReference, "the vanity item is not available");
    const auto& grades = ListOf(item->grades);
    const bool exists =
        std::any_of(grades.begin(), grades.end(), [&](const auto& g) { return g.grade_index == grade; });
    if (!exists) return Outcome::Refused(kUnknownReference, "no such grade");
    if (grade > owned->second.maxOpen) return Outcome::Refused(kNotAllowed, "the grade is not owned");
    owned->second.current = grade;
    return {};
}

// Spends one of the day's videos for coins. Tick refills the count when a new day begins.
Outcome Rules::TakeVideoReward(PlayerState& s, int rewardType) {
    if (rewardType != 1) return Outcome::Refused(kBadRequest, "unknown reward_type");
    if (s.adsLeft <= 0) return Outcome::Refused(kNotAllowed, "no rewarded video left today");
    --s.adsLeft;
    s.coins += _content.Balance().coins_for_video_ads_rewards;
    return {};
}

// Pays every position of a waiting reward and removes it, so taking it a second time is refused. A
// vanity item the player already has keeps its grades.
Outcome Rules::TakeReward(PlayerState& s, int rewardId) {
    const auto it =
        std::find_if(s.rewards.begin(), s.rewards.end(), [&](const Reward& r) { return r.id == rewardId; });
    if (it == s.rewards.end()) return Outcome::Refused(kUnknownReference, "no such reward waiting");
    for (const auto& position : it->positions) {
        if (position.type == kPositionCoins) s.coins += position.value;
        if (position.type == kPositionVanity && _content.Vanity(position.value) &&
            !s.vanity.count(position.value)) {
            s.vanity.emplace(position.value, VanityState{});
        }
    }
    // Erasing ends the life of the reward `it` points to, so it comes after the positions are
    // paid.
    s.rewards.erase(it);
    return {};
}

// The day is the one UpdateQuestGoal took from the calendar entry, not a day number from Day. If
// the repeating calendar has left two rewards for the same day, the one queued first is taken.
Outcome Rules::TakeQuestReward(PlayerState& s, int questDay) {
    const auto it = std::find_if(s.rewards.begin(), s.rewards.end(), [&](const Reward& r) {
        return r.type == kRewardQuest && r.quest == questDay;
    });
    if (it == s.rewards.end())
        return Outcome::Refused(kUnknownReference, "no quest reward waiting for that day");
    return TakeReward(s, it->id);
}

// Adds progress to one of today's goals and queues the day's reward once all are complete.
Outcome Rules::UpdateQuestGoal(PlayerState& s, int goalId, double increment) {
    if (!std::isfinite(increment) || increment < 0 || increment > 1e6) {
        return Outcome::Refused(kBadRequest, "goal_progress out of range");
    }
    const auto* goal = _content.Goal(goalId);
    const auto it =
        std::find_if(s.goals.begin(), s.goals.end(), [&](const auto& g) { return g.id == goalId; });
    if (!goal || it == s.goals.end())
        return Outcome::Refused(kUnknownReference, "the goal is not one of today's");
    // Fractions of each report are dropped before adding, so 2.7 counts as 2 and 0.9 as nothing.
    // The goal's maximum caps the sum.
    it->progress = std::min<double>(goal->max_count, it->progress + std::floor(increment));
    // A goal the catalogue no longer holds counts as not done, so the day cannot finish with it.
    const bool done = std::all_of(s.goals.begin(), s.goals.end(), [&](const auto& g) {
        const auto* content = _content.Goal(g.id);
        return content && g.progress >= content->max_count;
    });
    // questFinished keeps later reports of the same day from queueing the reward again; Tick
    // clears it on a new day. The calendar entry is found as in Profile, so the reward carries the
    // day the player was shown.
    if (done && !s.questFinished && !_content.QuestDays().empty()) {
        const auto& calendar = _content.QuestDays();
        const auto& day =
            calendar[static_cast<std::size_t>(std::max<std::int64_t>(0, s.questDay - s.questStartDay) %
                                              static_cast<std::int64_t>(calendar.size()))];
        s.questFinished = true;
        AddReward(s, kRewardQuest, day.reward, day.day);
    }
    return {};
}

// Reporting a step again is accepted and not stored twice. Recording the first-match step also
// ends the free hints and lets abandoned matches start the wait.
Outcome Rules::CompleteTutorial(PlayerState& s, int step) {
    if (std::find(std::begin(kTutorialTypes), std::end(kTutorialTypes), step) == std::end(kTutorialTypes)) {
        return Outcome::Refused(kUnknownReference, "unknown tutorial");
    }
    if (!Contains(s.tutorSteps, step)) s.tutorSteps.push_back(step);
    return {};
}

Outcome Rules::ShowChangeLeaguePopup(PlayerState& s) {
    if (s.hasPrevious) s.previous.seen = true;
    return {};
}

// Either turns the prompt off or puts it off, counting from the current level: at level 12 with a
// setting of 10 the new value is 22.
Outcome Rules::ChangeShowRateUs(PlayerState& s, bool disabled) {
    if (disabled) {
        s.allowRateUs = false;
    } else {
        s.gamesToShowRateUs = s.level + _settings.gamesToShowRateUs;
    }
    return {};
}

// Both values are checked before either is stored, so a bad icon does not let a new nickname
// through.
Outcome Rules::UpdateProfile(PlayerState& s, const std::string& icon, const std::string& nickname) {
    if (!IsValidNickname(nickname))
        return Outcome::Refused(kBadRequest, "nickname must be 1 to 12 characters");
    const std::string prefix = "icon_element_";
    const int icons = std::max(1, _content.Balance().icons_max_count);
    // One to four digits without a leading zero, so icon_element_07 is refused and each icon has
    // one spelling. The digit limit also means std::stoi below cannot fail.
    bool iconOk = icon.size() > prefix.size() && icon.size() <= prefix.size() + 4 &&
                  icon.compare(0, prefix.size(), prefix) == 0 &&
                  icon.find_first_not_of("0123456789", prefix.size()) == std::string::npos &&
                  icon[prefix.size()] != '0';
    if (iconOk) {
        const int number = std::stoi(icon.substr(prefix.size()));
        iconOk = number >= 1 && number <= icons;
    }
    if (!iconOk)
        return Outcome::Refused(kBadRequest,
                                "icon must be icon_element_1 to icon_element_" + std::to_string(icons));
    s.icon = icon;
    s.nickname = nickname;
    return {};
}

// Moves a test user's clock forward only, by at most 366 days per call. Just the offset changes
// here; days and league periods catch up in Tick.
Outcome Rules::IncrementServerTime(PlayerState& s, std::int64_t seconds) {
    if (!s.testUser) return Outcome::Refused(kNotAllowed, "only test users may move their clock");
    if (seconds <= 0 || seconds > 366LL * 86400) return Outcome::Refused(kBadRequest, "seconds out of range");
    // Subtracting from the limit avoids an overflow that adding to the stored offset could cause.
    if (s.timeModifier > kMaxTimeModifier - seconds)
        return Outcome::Refused(kBadRequest, "the clock cannot be moved further");
    s.timeModifier += seconds;
    return {};
}

// Starts the player over but keeps the id, the test flag, the clock offset, the run of reward ids
// and the picture history. A running match is dropped without being counted.
Outcome Rules::ResetProgress(PlayerState& s, double realNow) {
    const bool testUser = s.testUser;
    const std::int64_t modifier = s.timeModifier;
    // NewPlayer gets the time with the offset added, so its days and league period match the moved
    // clock that stays in force.
    PlayerState fresh = NewPlayer(s.id, realNow + static_cast<double>(modifier));
    fresh.testUser = testUser;
    fresh.timeModifier = modifier;
    // Reward ids go on from the old ones: a take of an old reward (sent before the reset, answered
    // after it) must not take a new reward that happens to have the same id.
    int next = std::max(s.nextRewardId, 1);
    // If the old state would have given id 12 next, the first new reward gets 12 and the following
    // one 13.
    for (auto& reward : fresh.rewards) reward.id = next++;
    fresh.nextRewardId = next;
    // The pictures the player has had stay had: a player starting over sees new ones.
    // The levels dealt ahead and not played go back (the running match's were played).
    fresh.pictures = std::move(s.pictures);
    // Reads the old match, so it must come before `s` is overwritten. Dropping the level here
    // leaves its pictures in `dealt`, whereas DealLevels would hand them back as not played.
    if (s.hasMatch)
        std::erase_if(fresh.pictures.levels, [&](const DealtLevel& d) { return d.level == s.match.level; });
    ++fresh.pictures.changes;
    s = std::move(fresh);
    DealLevels(s);
    return {};
}

// Grants the coins of a shop pack without a purchase, for test users. Other kinds of item in the
// pack are passed over, as are counts of 0 or less.
Outcome Rules::GrantShopPack(PlayerState& s, int packId) {
    if (!s.testUser) return Outcome::Refused(kNotAllowed, "only test users may be granted a shop pack");
    const auto& packs = _content.Wire().shop_packs;
    const ServerShopPack* pack = nullptr;
    if (packs)
        for (const auto& p : *packs)
            if (p.id == packId) pack = &p;
    if (!pack) return Outcome::Refused(kUnknownReference, "no such shop pack");
    std::int64_t coins = 0;
    if (pack->shop_items)
        for (const auto& item : *pack->shop_items)
            if (item.type == ServerShopItemType::Coins && item.count > 0) coins += item.count;
    // The sum is held in 64 bits and compared with the room left in the balance: at 2147483000
    // coins there is room for 647, so a pack of 1000 is refused rather than overflowing.
    if (coins > std::numeric_limits<int>::max() - static_cast<std::int64_t>(s.coins))
        return Outcome::Refused(kBadRequest, "the balance cannot hold the pack's coins");
    s.coins += static_cast<int>(coins);
    return {};
}

}  // namespace gameserver
