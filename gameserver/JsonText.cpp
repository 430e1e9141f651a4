/*
 * Writes server answers and stored player state straight into a string, in the form a name-sorted
 * nlohmann document tree would give, without building one. AnswerText, ContentAnswerText and
 * StateText open the outer object and write its members through Field, which puts out the name and
 * picks a Value overload by the member's type. Value recurses through optionals, lists, maps and
 * records down to TextWriter. TextWriter places the commas but does not sort or check names, so
 * the order of the calls is the order of the output.
 */
#include "gameserver/JsonText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "protocol/ServerProfile.h"

namespace gameserver {

namespace {

// Appends values with the separators JSON needs. Members must be given in name order (byte order
// of the names): that is the order the document tree of the protocol's writer keeps.
class TextWriter {
  public:
    explicit TextWriter(std::string& out) : _out(out) {}

    void BeginObject() {
        Separate();
        _out += '{';
        _first = true;
    }
    void EndObject() {
        _out += '}';
        // The closed object is itself an element of what surrounds it, so a comma is due next even
        // if it was empty. This lets one flag do the work of a stack of levels.
        _first = false;
    }
    void BeginArray() {
        Separate();
        _out += '[';
        _first = true;
    }
    void EndArray() {
        _out += ']';
        _first = false;
    }
    // Names are plain ASCII chosen by this file.
    void Key(std::string_view name) {
        Separate();
        _out += '"';
        _out += name;
        _out += "\":";
        // The value belongs right after the colon, so its Separate must add no comma.
        _first = true;
    }
    // A member name that may need escapes (one taken from a request).
    void StringKey(std::string_view name) {
        Separate();
        // String separates on its own; without this reset a second member would start with two
        // commas.
        _first = true;
        String(name);
        _out += ':';
        _first = true;
    }
    // A value already written as JSON text.
    void Raw(std::string_view text) {
        // The text is not checked: it has to be one complete JSON value.
        Separate();
        _out += text;
        _first = false;
    }
    void Null() { Raw("null"); }
    void Bool(bool value) { Raw(value ? "true" : "false"); }
    void Int(std::int64_t value) {
        // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot
        // run out of room.
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        Raw(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    }
    void Double(double value) {
        if (!std::isfinite(value)) return Null();
        // Integral values of a safe size are the common case and need no shortest-form search, but
        // the tree writes them with a fraction part ("3.0").
        if (std::abs(value) < 1e15 && value == std::floor(value) && !(value == 0 && std::signbit(value))) {
            Int(static_cast<std::int64_t>(value));
            // Int has already marked the value as written, so the fraction can be added directly:
            // 3 becomes 3.0.
            _out += ".0";
            return;
        }
        Raw(nlohmann::json(value).dump());
    }
    // As the protocol's writer: the double nearest to the float's shortest decimal form.
    void Float(float value) {
        if (!std::isfinite(value)) return Null();
        char buffer[32];
        // 0.1f widened to double would print as 0.10000000149011612. Its shortest decimal form is
        // 0.1, and reading that back gives the double that prints as 0.1.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        double nearest = value;
        std::from_chars(buffer, end, nearest);
        Double(nearest);
    }
    void String(std::string_view value) {
        // Bytes of 0x80 and above fail on either kind of char: as negative numbers below 0x20, or
        // as unsigned ones above 0x7e.
        const bool plain = std::all_of(value.begin(), value.end(),
                                       [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
        if (!plain) {
            // Escapes, other UTF-8 and bad bytes (replaced by U+FFFD) exactly as the tree writes them.
            Raw(nlohmann::json(std::string(value))
                    .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            return;
        }
        Separate();
        _out += '"';
        _out += value;
        _out += '"';
        _first = false;
    }

  private:
    // Called before a value, name or opening bracket, not after, so no trailing comma can be left
    // at the end of a list.
    void Separate() {
        if (!_first) _out += ',';
    }

    std::string& _out;
    // True at the start, after an opening bracket and after a name; false once a value is
    // complete. In {"a":1,"b":2} only the name b finds it false.
    bool _first = true;
};

// --- values --------------------------------------------------------------------------------------

void Value(TextWriter& w, bool value) {
    w.Bool(value);
}
void Value(TextWriter& w, std::int32_t value) {
    w.Int(value);
}
void Value(TextWriter& w, std::int64_t value) {
    w.Int(value);
}
void Value(TextWriter& w, double value) {
    w.Double(value);
}
void Value(TextWriter& w, float value) {
    w.Float(value);
}
void Value(TextWriter& w, const std::string& value) {
    w.String(value);
}

void Value(TextWriter& w, const ServerProfileResources& r);
void Value(TextWriter& w, const ServerProfileLevel& r);
void Value(TextWriter& w, const LeagueBot& r);
void Value(TextWriter& w, const ServerProfileCurrentLeague& r);
void Value(TextWriter& w, const ServerProfilePreviousLeague& r);
void Value(TextWriter& w, const ServerProfileLeague& r);
void Value(TextWriter& w, const ServerProfileVanity& r);
void Value(TextWriter& w, const ServerProfileQuestGoal& r);
void Value(TextWriter& w, const ServerProfileQuest& r);
void Value(TextWriter& w, const ServerProfileRewardPosition& r);
void Value(TextWriter& w, const ServerProfileRewards& r);
void Value(TextWriter& w, const ServerProfile& r);
void Value(TextWriter& w, const RewardPosition& r);
void Value(TextWriter& w, const Reward& r);
void Value(TextWriter& w, const Rival& r);
void Value(TextWriter& w, const LeaguePeriod& r);
void Value(TextWriter& w, const RivalScore& r);
void Value(TextWriter& w, const PreviousPeriod& r);
void Value(TextWriter& w, const ActiveMatch& r);
void Value(TextWriter& w, const QuestGoalProgress& r);
void Value(TextWriter& w, const VanityState& r);

template <class T>
void Value(TextWriter& w, const std::optional<T>& value) {
    // The name is already out, so something must follow it. A name, a colon and null with no space
    // between them is also the exact text that WithMember searches for.
    if (!value) return w.Null();
    Value(w, *value);
}

template <class T>
void Value(TextWriter& w, const std::vector<T>& list) {
    w.BeginArray();
    for (const auto& item : list) Value(w, item);
    w.EndArray();
}

// The protocol writes integer-keyed maps as objects with decimal member names, which the tree
// orders as text ("10" before "9").
template <class T>
void Value(TextWriter& w, const std::map<std::int32_t, T>& map) {
    // The pointers refer into the caller's map, so values are not copied for the sort. Keys 2, 9
    // and 10 come out as "10", "2", "9".
    std::vector<std::pair<std::string, const T*>> members;
    members.reserve(map.size());
    for (const auto& [key, value] : map) members.emplace_back(std::to_string(key), &value);
    std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    w.BeginObject();
    for (const auto& [name, value] : members) {
        w.Key(name);
        Value(w, *value);
    }
    w.EndObject();
}

template <class T>
void Field(TextWriter& w, std::string_view name, const T& value) {
    w.Key(name);
    Value(w, value);
}

// --- wire records --------------------------------------------------------------------------------

void Value(TextWriter& w, const ServerProfileResources& r) {
    // In this and the records that follow, a new member goes in at its sorted place; TextWriter
    // would accept it anywhere, and the text would no longer match the tree's.
    w.BeginObject();
    Field(w, "coins", r.coins);
    Field(w, "medals", r.medals);
    Field(w, "stars", r.stars);
    w.EndObject();
}

void Value(TextWriter& w, const ServerProfileLevel& r) {
    w.BeginObject();
    Field(w, "number", r.number);
    Field(w, "rounds", r.rounds);
    w.EndObject();
}

void Value(TextWriter& w, const LeagueBot& r) {
    w.BeginObject();
    Field(w, "icon", r.icon);
    Field(w, "is_player", r.is_player);
    Field(w, "nickname", r.nickname);
    Field(w, "score", r.score);
    w.EndObject();
}

void Value(TextWriter& w, const ServerProfileCurrentLeague& r) {
    w.BeginObject();
    Field(w, "league_id", r.league_id);
    Field(w, "modifier", r.modifier);
    Field(w, "place", r.place);
    Field(w, "remain_seconds", r.remain_seconds);
    Field(w, "rivals", r.rivals);
    Field(w, "score", r.score);
    w.EndObject();
}

void Value(TextWriter& w, const ServerProfilePreviousLeague& r) {
    w.BeginObject();
    Field(w, "league_changed", r.league_changed);
    Field(w, "place", r.place);
    Field(w, "rivals", r.rivals);
    Field(w, "score", r.score);
    Field(w, "seen", r.seen);
    w.EndObject();
}

void Value(TextWriter& w, const ServerProfileLeague& r) {
    w.BeginObject();
    Field(w, "current", r.current);
    Field(w, "previous", r.previous);
    w.EndObject();
}

void Value(TextWriter& w, const ServerProfileVanity& r) {
    w.BeginObject();
    Field(w, "current_grade_index", r.current_grade_index);
    Field(w, "id", r.id);
    Field(w, "max_open_grade", r.max_open_grade);
    w.EndObject();
}

void Value(TextWriter& w, const ServerProfileQuestGoal& r) {
    w.BeginObject();
    Field(w, "id", r.id);
    Field(w, "progress", r.progress);
    w.EndObject();
}

void Value(TextWriter& w, const ServerProfileQuest& r) {
    w.BeginObject();
    Field(w, "current_day", r.current_day);
    Field(w, "finished", r.finished);
    Field(w, "goals", r.goals);
    Field(w, "remain_seconds", r.remain_seconds);
    w.EndObject();
}

void Value(TextWriter& w, const ServerProfileRewardPosition& r) {
    w.BeginObject();
    Field(w, "parameters", r.parameters);
    Field(w, "type", r.type);
    Field(w, "value", r.value);
    w.EndObject();
}

void Value(TextWriter& w, const ServerProfileRewards& r) {
    w.BeginObject();
    Field(w, "id", r.id);
    Field(w, "positions", r.positions);
    Field(w, "type", r.type);
    w.EndObject();
}

void Value(TextWriter& w, const ServerProfile& r) {
    w.BeginObject();
    Field(w, "active_promo", r.active_promo);
    Field(w, "allow_show_rate_us", r.allow_show_rate_us);
    Field(w, "current_level", r.current_level);
    Field(w, "games_to_show_rate_us", r.games_to_show_rate_us);
    Field(w, "games_to_unlock_leagues", r.games_to_unlock_leagues);
    Field(w, "icon", r.icon);
    Field(w, "is_test_user", r.is_test_user);
    Field(w, "last_daily_bonus", r.last_daily_bonus);
    Field(w, "last_match_time", r.last_match_time);
    Field(w, "league", r.league);
    Field(w, "nickname", r.nickname);
    Field(w, "p_comics", r.p_comics);
    Field(w, "p_levels", r.p_levels);
    Field(w, "p_rewards", r.p_rewards);
    Field(w, "p_vanity_items", r.p_vanity_items);
    Field(w, "quests", r.quests);
    Field(w, "resources", r.resources);
    // Underscore (0x5f) sorts before lower-case letters, so reward_ads_count comes before
    // rewarded_ads_count, and win_count before winstreak_count.
    Field(w, "reward_ads_count", r.reward_ads_count);
    Field(w, "rewarded_ads_count", r.rewarded_ads_count);
    Field(w, "server_time", r.server_time);
    Field(w, "time_modifier", r.time_modifier);
    Field(w, "tutor_steps", r.tutor_steps);
    Field(w, "user_id", r.user_id);
    Field(w, "win_count", r.win_count);
    Field(w, "winstreak_count", r.winstreak_count);
    w.EndObject();
}

// Writes members without braces, so a caller can put its own in front. Those names must sort
// before error_message, as content does.
void BaseFields(TextWriter& w, const BaseResponse& r) {
    Field(w, "error_message", r.error_message);
    Field(w, "profile", r.profile);
    Field(w, "status", r.status);
}

// --- stored state --------------------------------------------------------------------------------

void Value(TextWriter& w, const RewardPosition& r) {
    w.BeginObject();
    Field(w, "parameters", r.parameters);
    Field(w, "type", r.type);
    Field(w, "value", r.value);
    w.EndObject();
}

// The stored reward has a quest member that the wire record ServerProfileRewards leaves out.
void Value(TextWriter& w, const Reward& r) {
    w.BeginObject();
    Field(w, "id", r.id);
    Field(w, "positions", r.positions);
    Field(w, "quest", r.quest);
    Field(w, "type", r.type);
    w.EndObject();
}

void Value(TextWriter& w, const Rival& r) {
    w.BeginObject();
    Field(w, "delay", r.delay);
    Field(w, "finalScore", r.finalScore);
    Field(w, "icon", r.icon);
    Field(w, "nickname", r.nickname);
    w.EndObject();
}

void Value(TextWriter& w, const LeaguePeriod& r) {
    w.BeginObject();
    Field(w, "end", r.end);
    Field(w, "leagueId", r.leagueId);
    Field(w, "rivals", r.rivals);
    Field(w, "start", r.start);
    w.EndObject();
}

void Value(TextWriter& w, const RivalScore& r) {
    w.BeginObject();
    Field(w, "icon", r.icon);
    Field(w, "nickname", r.nickname);
    Field(w, "score", r.score);
    w.EndObject();
}

void Value(TextWriter& w, const PreviousPeriod& r) {
    w.BeginObject();
    Field(w, "changed", r.changed);
    Field(w, "place", r.place);
    Field(w, "rivals", r.rivals);
    Field(w, "score", r.score);
    Field(w, "seen", r.seen);
    w.EndObject();
}

void Value(TextWriter& w, const ActiveMatch& r) {
    w.BeginObject();
    // Written by hand because the map overload takes only integer keys; these names are strings,
    // and StringKey escapes them. They keep the container's order, with no sort here.
    w.Key("finishedPictures");
    w.BeginObject();
    for (const auto& [picture, medals] : r.finishedPictures) {
        w.StringKey(picture);
        Value(w, medals);
    }
    w.EndObject();
    Field(w, "id", r.id);
    Field(w, "level", r.level);
    Field(w, "special", r.special);
    w.EndObject();
}

void Value(TextWriter& w, const QuestGoalProgress& r) {
    w.BeginObject();
    Field(w, "id", r.id);
    Field(w, "progress", r.progress);
    w.EndObject();
}

// The record has no id of its own: StateText writes it as the first half of the pair.
void Value(TextWriter& w, const VanityState& r) {
    w.BeginObject();
    Field(w, "current", r.current);
    Field(w, "maxOpen", r.maxOpen);
    w.EndObject();
}

}  // namespace

std::string AnswerText(const BaseResponse& response) {
    std::string out;
    out.reserve(4096);
    TextWriter w(out);
    w.BeginObject();
    BaseFields(w, response);
    w.EndObject();
    return out;
}

std::string ContentAnswerText(std::string_view contentText, const BaseResponse& response) {
    std::string out;
    out.reserve(contentText.size() + 4096);
    TextWriter w(out);
    w.BeginObject();
    w.Key("content");
    // The content goes in as it is, without being parsed, so it must be one valid JSON value; an
    // empty text would leave the name with nothing after it.
    w.Raw(contentText);
    BaseFields(w, response);
    w.EndObject();
    return out;
}

// Writes one part of the state or all of it, as a complete JSON object. Each member carries
// exactly one of the two flags, so the Rare and Frequent texts share no member and together hold
// what the full text holds.
std::string StateText(const PlayerState& s, StatePart part) {
    // A part other than Rare and Frequent turns both flags on and gives the full text.
    const bool frequent = part != StatePart::Rare;
    const bool rare = part != StatePart::Frequent;
    std::string out;
    out.reserve(4096);
    TextWriter w(out);
    w.BeginObject();
    // One sorted run of calls serves all cases, since leaving calls out does not disturb the order
    // of the rest. Upper case sorts before lower case, which puts winCount ahead of winstreak.
    if (frequent) Field(w, "activePromo", s.activePromo);
    if (frequent) Field(w, "adsDay", s.adsDay);
    if (frequent) Field(w, "adsLeft", s.adsLeft);
    if (frequent) Field(w, "allowRateUs", s.allowRateUs);
    if (frequent) Field(w, "coins", s.coins);
    if (frequent) Field(w, "dailyBonusDay", s.dailyBonusDay);
    if (frequent) Field(w, "gamesToShowRateUs", s.gamesToShowRateUs);
    if (frequent) Field(w, "gamesToUnlockLeagues", s.gamesToUnlockLeagues);
    if (frequent) Field(w, "goals", s.goals);
    // hasLeague and hasPrevious share a part with league and previous, as hasMatch does with
    // match, so no part holds such a flag without the record it goes with.
    if (rare) Field(w, "hasLeague", s.hasLeague);
    if (frequent) Field(w, "hasMatch", s.hasMatch);
    if (rare) Field(w, "hasPrevious", s.hasPrevious);
    if (frequent) Field(w, "icon", s.icon);
    if (frequent) Field(w, "id", s.id);
    if (frequent) Field(w, "lastDailyBonus", s.lastDailyBonus);
    if (frequent) Field(w, "lastMatchTime", s.lastMatchTime);
    if (rare) Field(w, "league", s.league);
    if (frequent) Field(w, "level", s.level);
    if (frequent) Field(w, "match", s.match);
    if (frequent) Field(w, "medals", s.medals);
    // Frequent, while rewards is rare: a change to both has to write both parts.
    if (frequent) Field(w, "nextRewardId", s.nextRewardId);
    if (frequent) Field(w, "nickname", s.nickname);
    if (rare) Field(w, "previous", s.previous);
    if (frequent) Field(w, "questDay", s.questDay);
    if (frequent) Field(w, "questFinished", s.questFinished);
    if (frequent) Field(w, "questStartDay", s.questStartDay);
    if (rare) Field(w, "rewards", s.rewards);
    if (frequent) Field(w, "stars", s.stars);
    if (frequent) Field(w, "testUser", s.testUser);
    if (frequent) Field(w, "timeModifier", s.timeModifier);
    if (rare) Field(w, "tutorSteps", s.tutorSteps);
    if (rare) {
        // A map with integer keys is stored as a list of [key, value] pairs.
        w.Key("vanity");
        w.BeginArray();
        // Id 7 gives the pair [7,{"current":...,"maxOpen":...}]. An array has no names to sort, so
        // the pairs stay in the map's own order and the ids stay numbers.
        for (const auto& [id, vanity] : s.vanity) {
            w.BeginArray();
            Value(w, id);
            Value(w, vanity);
            w.EndArray();
        }
        w.EndArray();
    }
    if (frequent) Field(w, "winCount", s.winCount);
    if (frequent) Field(w, "winstreak", s.winstreak);
    w.EndObject();
    return out;
}

}  // namespace gameserver
