/*
 * Converts a player's state to JSON text and back, whole or as a frequent and a rare part. Each
 * record's members are listed once in a template that runs with either the reader or the writer,
 * so the two directions cannot disagree on a name. The maps do not fit that scheme and have
 * reading and writing code of their own. Write chooses which groups go into a text, and Read takes
 * them back. RarePartOf and SameRarePart let a caller find out whether the rare members differ
 * from an earlier snapshot. A failed load leaves the caller's state as it was.
 */
#include "gameserver/PlayerState.h"

#include "engine/data/JsonFields.h"

namespace gameserver {

// The stored layout: every member under its own name; a map with integer keys (the vanity items)
// as a list of [key, value] pairs and the pictures of a match as an object by picture id. The
// fields are listed in name order, the order the writer puts them in, so it has nothing to sort on
// the path of every request.

namespace {

// IO is the reader or the writer, and R is deduced as const when writing. A member added to such a
// list is therefore both stored and loaded, with no second place to edit.
template <class IO, class R>
void RewardPositionFields(IO& io, R& r) {
    engine::json::Field(io, "parameters", r.parameters);
    engine::json::Field(io, "type", r.type);
    engine::json::Field(io, "value", r.value);
}

template <class IO, class R>
void RewardFields(IO& io, R& r) {
    engine::json::Field(io, "id", r.id);
    engine::json::Field(io, "positions", r.positions);
    engine::json::Field(io, "quest", r.quest);
    engine::json::Field(io, "type", r.type);
}

template <class IO, class R>
void RivalFields(IO& io, R& r) {
    engine::json::Field(io, "delay", r.delay);
    engine::json::Field(io, "finalScore", r.finalScore);
    engine::json::Field(io, "icon", r.icon);
    engine::json::Field(io, "nickname", r.nickname);
}

template <class IO, class R>
void LeaguePeriodFields(IO& io, R& r) {
    engine::json::Field(io, "end", r.end);
    engine::json::Field(io, "leagueId", r.leagueId);
    engine::json::Field(io, "rivals", r.rivals);
    engine::json::Field(io, "start", r.start);
}

template <class IO, class R>
void RivalScoreFields(IO& io, R& r) {
    engine::json::Field(io, "icon", r.icon);
    engine::json::Field(io, "nickname", r.nickname);
    engine::json::Field(io, "score", r.score);
}

template <class IO, class R>
void PreviousPeriodFields(IO& io, R& r) {
    engine::json::Field(io, "changed", r.changed);
    engine::json::Field(io, "place", r.place);
    engine::json::Field(io, "rivals", r.rivals);
    engine::json::Field(io, "score", r.score);
    engine::json::Field(io, "seen", r.seen);
}

template <class IO, class R>
void MatchFindFields(IO& io, R& r) {
    engine::json::Field(io, "at", r.at);
    engine::json::Field(io, "difference", r.difference);
    engine::json::Field(io, "picture", r.picture);
}

// "finishedPictures" (written first, by name order) is read and written apart.
template <class IO, class R>
void ActiveMatchFields(IO& io, R& r) {
    engine::json::Field(io, "finds", r.finds);
    engine::json::Field(io, "hints", r.hints);
    engine::json::Field(io, "id", r.id);
    engine::json::Field(io, "level", r.level);
    engine::json::Field(io, "penalties", r.penalties);
    // Name order here is byte order, in which capitals come before small letters:
    // "pictureStartedAt" precedes "pictures", as "winCount" precedes "winstreak" further down.
    engine::json::Field(io, "pictureStartedAt", r.pictureStartedAt);
    engine::json::Field(io, "pictures", r.pictures);
    engine::json::Field(io, "special", r.special);
    engine::json::Field(io, "startedAt", r.startedAt);
}

template <class IO, class R>
void DealtLevelFields(IO& io, R& r) {
    engine::json::Field(io, "level", r.level);
    engine::json::Field(io, "pictures", r.pictures);
}

template <class IO, class R>
void PictureDealFields(IO& io, R& r) {
    engine::json::Field(io, "changes", r.changes);
    engine::json::Field(io, "dealt", r.dealt);
    // The stored name differs from the member's name. Changing the string would leave the value in
    // already stored texts unread.
    engine::json::Field(io, "known_batch", r.knownBatch);
    engine::json::Field(io, "levels", r.levels);
    engine::json::Field(io, "pass", r.pass);
}

template <class IO, class R>
void QuestGoalProgressFields(IO& io, R& r) {
    engine::json::Field(io, "id", r.id);
    engine::json::Field(io, "progress", r.progress);
}

template <class IO, class R>
void VanityStateFields(IO& io, R& r) {
    engine::json::Field(io, "current", r.current);
    engine::json::Field(io, "maxOpen", r.maxOpen);
}

// The members that change with nearly every request.
template <class IO, class R>
void FrequentFields(IO& io, R& r) {
    // A member belongs to exactly one of this list and RareFields. One placed here is written by
    // SaveFrequentPart and takes no part in the comparison of SameRarePart.
    engine::json::Field(io, "abandonedMatch", r.abandonedMatch);
    engine::json::Field(io, "activePromo", r.activePromo);
    engine::json::Field(io, "adsDay", r.adsDay);
    engine::json::Field(io, "adsLeft", r.adsLeft);
    engine::json::Field(io, "allowRateUs", r.allowRateUs);
    engine::json::Field(io, "coins", r.coins);
    engine::json::Field(io, "dailyBonusDay", r.dailyBonusDay);
    engine::json::Field(io, "gamesToShowRateUs", r.gamesToShowRateUs);
    engine::json::Field(io, "gamesToUnlockLeagues", r.gamesToUnlockLeagues);
    engine::json::Field(io, "goals", r.goals);
    engine::json::Field(io, "hasMatch", r.hasMatch);
    engine::json::Field(io, "icon", r.icon);
    // Read also uses this member as the mark of a full state, so a text without it cannot be
    // loaded as the main text.
    engine::json::Field(io, "id", r.id);
    engine::json::Field(io, "lastDailyBonus", r.lastDailyBonus);
    engine::json::Field(io, "lastMatchTime", r.lastMatchTime);
    engine::json::Field(io, "level", r.level);
    engine::json::Field(io, "match", r.match);
    engine::json::Field(io, "medals", r.medals);
    engine::json::Field(io, "nextRewardId", r.nextRewardId);
    engine::json::Field(io, "nickname", r.nickname);
    engine::json::Field(io, "questDay", r.questDay);
    engine::json::Field(io, "questFinished", r.questFinished);
    engine::json::Field(io, "questStartDay", r.questStartDay);
    engine::json::Field(io, "stars", r.stars);
    engine::json::Field(io, "testUser", r.testUser);
    engine::json::Field(io, "timeModifier", r.timeModifier);
    engine::json::Field(io, "winCount", r.winCount);
    engine::json::Field(io, "winstreak", r.winstreak);
}

// The seldom-changing members (stored in a row of their own); the vanity items are handled apart.
template <class IO, class R>
void RareFields(IO& io, R& r) {
    // A member added here must also go into RarePart, RarePartOf and SameRarePart; otherwise the
    // comparison calls two states the same although this member differs.
    engine::json::Field(io, "hasLeague", r.hasLeague);
    engine::json::Field(io, "hasPrevious", r.hasPrevious);
    engine::json::Field(io, "league", r.league);
    engine::json::Field(io, "pictures", r.pictures);
    engine::json::Field(io, "previous", r.previous);
    engine::json::Field(io, "rewards", r.rewards);
    engine::json::Field(io, "tutorSteps", r.tutorSteps);
}

// One item with id 3, current 1 and maxOpen 2 becomes "vanity":[[3,{"current":1,"maxOpen":2}]].
// The map's iteration gives the pairs in rising id order, so equal maps give equal text.
void WriteVanity(engine::JsonWriter& w, const PlayerState& s) {
    w.Key("vanity");
    w.BeginArray();
    for (const auto& [id, vanity] : s.vanity) {
        w.BeginArray();
        w.Int(id);
        engine::json::WriteValue(w, vanity);
        w.EndArray();
    }
    w.EndArray();
}

void ReadVanity(engine::JsonReader& r, PlayerState& s) {
    // A text without the member is no error; the items already in the state stay as they are.
    if (!r.Enter("vanity")) return;
    if (r.ExpectArray()) {
        // Collected aside and moved into the state only when every pair was good, so a bad entry
        // halfway does not leave a mixture of old and new items.
        std::map<int, VanityState> vanity;
        // The check of Ok ends the loop at the first bad pair.
        for (std::size_t i = 0; i < r.Size() && r.Ok(); ++i) {
            r.EnterElement(i);
            // An entry such as [3] or [3,{},1] fails the whole read here, before its elements are
            // entered.
            if (r.ExpectArray() && r.Size() != 2) r.Fail("expected a [key, value] pair");
            int id = 0;
            VanityState value;
            if (r.Ok()) {
                r.EnterElement(0);
                engine::json::ReadValue(r, id);
                r.Leave();
                r.EnterElement(1);
                engine::json::ReadValue(r, value);
                r.Leave();
            }
            // Runs for a bad pair too, so each EnterElement keeps its matching Leave.
            r.Leave();
            // Should an id appear twice, the later pair replaces the earlier one.
            if (r.Ok()) vanity[id] = value;
        }
        if (r.Ok()) s.vanity = std::move(vanity);
    }
    r.Leave();
}

// Builds the text of the chosen groups. At least one of the two flags must be true, because the
// layout's index is computed from them.
std::string Write(const PlayerState& s, bool frequent, bool rare) {
    // One layout for each of the three kinds of text (the whole state and its two parts).
    static engine::JsonRecordLayout layouts[3];
    engine::JsonWriter w;
    w.Reserve(1024);
    // The frequent part alone gives 1 + 0 - 1 = 0, the rare part alone 0 + 2 - 1 = 1, and both
    // give 1 + 2 - 1 = 2. Each layout thus meets one fixed set of top-level members; with both
    // flags false the index would be -1.
    w.BeginRecord(layouts[(frequent ? 1 : 0) + (rare ? 2 : 0) - 1]);
    if (frequent) FrequentFields(w, s);
    if (rare) {
        RareFields(w, s);
        // Comes after RareFields because "vanity" sorts behind "tutorSteps", its last name.
        WriteVanity(w, s);
    }
    w.EndObject();
    return w.Take();
}

// Reads one text into `s`. `whole` says that the text is the main one, which must name a player
// and carries the frequent members; a rare part is read with it false. On failure `s` may be
// partly filled, which is why LoadState passes a state of its own.
bool Read(const std::string& text, bool whole, PlayerState& s) {
    engine::JsonReader r(text);
    // Refuses text that is not JSON and JSON that is not an object, such as a list.
    if (!r.Ok() || !r.ExpectObject()) return false;
    if (whole) {
        // A state this server wrote names its player.
        if (!r.Enter("id")) return false;
        // Entering and leaving at once tests only that the member is there: {} parses well but is
        // refused. The value itself is read with the frequent fields below.
        r.Leave();
        FrequentFields(r, s);
    }
    // Run for both kinds of text, since a whole state carries these members itself. When the parts
    // are stored apart, the main text lacks them and the second call, on the rare text, brings
    // them.
    RareFields(r, s);
    ReadVanity(r, s);
    // Errors gather in the reader, so this one check covers all the fields read above.
    return r.Ok();
}

}  // namespace

// The overloads from here on stand outside the unnamed namespace, so code in other files can link
// to them as well.
void ReadJson(engine::JsonReader& r, RewardPosition& v) {
    RewardPositionFields(r, v);
}
void WriteJson(engine::JsonWriter& w, const RewardPosition& v) {
    RewardPositionFields(w, v);
}
void ReadJson(engine::JsonReader& r, Reward& v) {
    RewardFields(r, v);
}
void WriteJson(engine::JsonWriter& w, const Reward& v) {
    RewardFields(w, v);
}
void ReadJson(engine::JsonReader& r, Rival& v) {
    RivalFields(r, v);
}
void WriteJson(engine::JsonWriter& w, const Rival& v) {
    RivalFields(w, v);
}
void ReadJson(engine::JsonReader& r, LeaguePeriod& v) {
    LeaguePeriodFields(r, v);
}
void WriteJson(engine::JsonWriter& w, const LeaguePeriod& v) {
    LeaguePeriodFields(w, v);
}
void ReadJson(engine::JsonReader& r, RivalScore& v) {
    RivalScoreFields(r, v);
}
void WriteJson(engine::JsonWriter& w, const RivalScore& v) {
    RivalScoreFields(w, v);
}
void ReadJson(engine::JsonReader& r, PreviousPeriod& v) {
    PreviousPeriodFields(r, v);
}
void WriteJson(engine::JsonWriter& w, const PreviousPeriod& v) {
    PreviousPeriodFields(w, v);
}
void ReadJson(engine::JsonReader& r, DealtLevel& v) {
    DealtLevelFields(r, v);
}
void WriteJson(engine::JsonWriter& w, const DealtLevel& v) {
    DealtLevelFields(w, v);
}
void ReadJson(engine::JsonReader& r, PictureDeal& v) {
    PictureDealFields(r, v);
}
void WriteJson(engine::JsonWriter& w, const PictureDeal& v) {
    PictureDealFields(w, v);
}
void ReadJson(engine::JsonReader& r, QuestGoalProgress& v) {
    QuestGoalProgressFields(r, v);
}
void WriteJson(engine::JsonWriter& w, const QuestGoalProgress& v) {
    QuestGoalProgressFields(w, v);
}
void ReadJson(engine::JsonReader& r, VanityState& v) {
    VanityStateFields(r, v);
}
void WriteJson(engine::JsonWriter& w, const VanityState& v) {
    VanityStateFields(w, v);
}

void ReadJson(engine::JsonReader& r, MatchFind& v) {
    MatchFindFields(r, v);
}

void WriteJson(engine::JsonWriter& w, const MatchFind& v) {
    MatchFindFields(w, v);
}

// The plain members go through the shared list. The finished pictures are keyed by picture id,
// which is data and not a fixed name, so they are found by walking the names in the object.
void ReadJson(engine::JsonReader& r, ActiveMatch& v) {
    ActiveMatchFields(r, v);
    // A match stored without this member is still good and keeps the map it had.
    if (!r.Enter("finishedPictures")) return;
    if (r.ExpectObject()) {
        std::map<std::string, int> pictures;
        for (const std::string_view name : r.MemberNames()) {
            int medals = 0;
            if (r.Enter(name)) {
                engine::json::ReadValue(r, medals);
                r.Leave();
            }
            // Leaves before the insert, so a value that failed to read is not stored as 0 medals.
            if (!r.Ok()) break;
            pictures.emplace(name, medals);
        }
        // The map is replaced as a whole or not at all, as in ReadVanity.
        if (r.Ok()) v.finishedPictures = std::move(pictures);
    }
    r.Leave();
}

// Two medals for a picture "p7" are written as "finishedPictures":{"p7":2}; the map's order keeps
// the ids sorted within the object.
void WriteJson(engine::JsonWriter& w, const ActiveMatch& v) {
    w.Key("finishedPictures");
    w.BeginObject();
    for (const auto& [picture, medals] : v.finishedPictures) {
        w.Key(picture);
        w.Int(medals);
    }
    w.EndObject();
    ActiveMatchFields(w, v);
}

// The only one of the three texts that LoadState can restore completely without a rare part beside
// it.
std::string SaveState(const PlayerState& state) {
    return Write(state, true, true);
}

// Carries "id", so it can be LoadState's main text, with the rare part passed next to it.
std::string SaveFrequentPart(const PlayerState& state) {
    return Write(state, true, false);
}

// Has no "id" and so cannot be loaded alone; it is meant for LoadState's `rare` argument.
std::string SaveRarePart(const PlayerState& state) {
    return Write(state, false, true);
}

// Takes a snapshot to compare with later. The values are matched to RarePart's members by
// position, so their order here must follow its declaration. Of the picture deal only the change
// count is kept, not the dealt levels.
RarePart RarePartOf(const PlayerState& s) {
    return RarePart{s.hasLeague, s.league,     s.hasPrevious, s.previous,
                    s.rewards,   s.tutorSteps, s.vanity,      s.pictures.changes};
}

// The picture deal is judged by its change count alone: with 7 in both, they count as the same
// whatever the levels hold. Code that alters the deal must therefore change the count too, or the
// difference goes unseen here.
bool SameRarePart(const PlayerState& a, const RarePart& b) {
    return a.hasLeague == b.hasLeague && a.league == b.league && a.hasPrevious == b.hasPrevious &&
           a.previous == b.previous && a.rewards == b.rewards && a.tutorSteps == b.tutorSteps &&
           a.vanity == b.vanity && a.pictures.changes == b.pictureChanges;
}

// For a text that holds everything, as SaveState writes it.
bool LoadState(const std::string& text, PlayerState& state) {
    return LoadState(text, nullptr, state);
}

// A null `rare` means there is no separate rare part, and `text` alone supplies the state.
// Otherwise both texts must read well for the load to succeed.
bool LoadState(const std::string& text, const std::string* rare, PlayerState& state) {
    // A fresh state, so members absent from the texts do not keep values from the caller's old
    // state.
    PlayerState read;
    if (!Read(text, true, read)) return false;
    // Read second and into the same state, so the rare part has the last word on members that both
    // texts carry.
    if (rare && !Read(*rare, false, read)) return false;
    // Reached only after every read has succeeded; before this line the caller's state is
    // untouched.
    state = std::move(read);
    return true;
}

}  // namespace gameserver
