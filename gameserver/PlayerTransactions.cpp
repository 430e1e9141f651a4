#include "gameserver/PlayerTransactions.h"

#include <algorithm>

#include "engine/log/PlatformLog.h"
#include "gameserver/HttpAnswers.h"

namespace gameserver {

std::shared_ptr<PlayerTransactions::Slot> PlayerTransactions::SlotOf(int playerId) {
    const double now = _time.Unix();
    std::lock_guard lock(_slotsMutex);
    if (_slots.size() >= _pruneAt) {
        // An entry only the table holds has no request running; its state is as stored.
        std::erase_if(_slots, [&](const auto& entry) {
            return entry.second.use_count() == 1 && now - entry.second->used >= kSlotIdleSeconds;
        });
        _pruneAt = std::max(_pruneFrom, _slots.size() * 2);
    }
    auto& slot = _slots[playerId];
    if (!slot) slot = std::make_shared<Slot>();
    slot->used = now;
    return slot;
}

std::size_t PlayerTransactions::SlotCount() {
    std::lock_guard lock(_slotsMutex);
    return _slots.size();
}

// Called with the slot locked.
bool PlayerTransactions::Load(Slot& slot, int playerId, const Store::StoredState& stored) {
    if (!LoadState(stored.frequent, stored.rare ? &*stored.rare : nullptr, slot.state)) {
        engine::PlatformLog::Error("gameserver: the state of player " + std::to_string(playerId) +
                                   " is damaged");
        return false;
    }
    // In this server's own layout, so an unchanged part compares equal (a state stored whole
    // by an older server included).
    slot.frequent = SaveFrequentPart(slot.state);
    slot.rare = SaveRarePart(slot.state);
    slot.rarePart = RarePartOf(slot.state);
    ++slot.version;
    ++slot.rareVersion;
    slot.loaded = true;
    slot.rareStored = stored.rare.has_value();
    return true;
}

std::string PlayerTransactions::ProfileText(Slot& slot, double now) {
    auto clock = _rules.ClockOf(slot.state, now);
    if (slot.profileVersion != slot.version || !(clock == slot.profileClock)) {
        const PlayerState& s = slot.state;
        slot.profileText = RecordText(_rules.Profile(s, now, clock, false, false));
        if (slot.levelsLevel != s.level || slot.levelsDeal != s.pictures.changes || slot.levelsText.empty()) {
            slot.levelsText = RecordText(_rules.Levels(s));
            slot.levelsLevel = s.level;
            slot.levelsDeal = s.pictures.changes;
        }
        slot.profileText = WithMember(slot.profileText, "p_levels", slot.levelsText);
        if (s.hasLeague) {
            const bool same = slot.leagueVersion == slot.rareVersion && slot.leagueMedals == s.medals &&
                              slot.leagueClock.place == clock.place &&
                              slot.leagueClock.leagueSeconds == clock.leagueSeconds &&
                              slot.leagueClock.rivals == clock.rivals;
            if (!same) {
                slot.leagueText = RecordText(_rules.LeagueProfile(s, clock));
                slot.leagueVersion = slot.rareVersion;
                slot.leagueMedals = s.medals;
                slot.leagueClock = clock;
            }
            slot.profileText = WithMember(slot.profileText, "league", slot.leagueText);
        }
        slot.profileVersion = slot.version;
        slot.profileClock = std::move(clock);
        // The text holds the key once: every string in it is escaped, and no member below the
        // profile's own has that name.
        const std::string_view key = ",\"server_time\":";
        const auto at = slot.profileText.find(key);
        if (at == std::string::npos) {
            slot.profileVersion = ~std::uint64_t{0};
            return slot.profileText;
        }
        slot.timeAt = at + key.size();
        slot.timeSize = slot.profileText.find_first_of(",}", slot.timeAt) - slot.timeAt;
        return slot.profileText;
    }
    engine::JsonWriter writer;
    engine::json::WriteValue(writer, std::optional<double>(now));
    const std::string time = writer.Take();
    std::string text;
    text.reserve(slot.profileText.size() + time.size());
    text.append(slot.profileText, 0, slot.timeAt);
    text += time;
    text.append(slot.profileText, slot.timeAt + slot.timeSize);
    return text;
}

bool PlayerTransactions::Run(int playerId, const Operation& op, BaseResponse& response,
                             std::string& profile) {
    auto slot = SlotOf(playerId);
    std::lock_guard lock(slot->mutex);
    // A store shared with other processes may have changed since: its state is read anew in the
    // request's transaction.
    if (_store.Shared()) slot->loaded = false;
    const double real = _time.Unix();
    bool damaged = false;
    Outcome outcome;
    // Set once the request has something to write; kept here until the store has committed it.
    std::string frequent;
    std::optional<std::string> rare;
    const auto result =
        _store.RunPlayer(playerId, !slot->loaded, real,
                         [&](const Store::StoredState* stored) -> std::optional<Store::PlayerCommit> {
                             if (stored && !Load(*slot, playerId, *stored)) {
                                 damaged = true;
                                 return std::nullopt;
                             }
                             PlayerState& state = slot->state;
                             bool changed = _rules.Tick(state, Rules::PlayerNow(state, real));
                             // What the profile shows changed (the running match is not shown).
                             bool shown = changed;
                             if (op) {
                                 outcome = op(state, Rules::PlayerNow(state, real));
                                 if (outcome.status == kOk || outcome.keepChanges) {
                                     changed = true;
                                     if (!outcome.profileKept) shown = true;
                                     if (_rules.Tick(state, Rules::PlayerNow(state, real))) shown = true;
                                 }
                             }
                             if (shown) ++slot->version;
                             const bool sideWrite = outcome.write.newMatch || outcome.write.completedMatch ||
                                                    outcome.write.email || outcome.write.event;
                             if (!sideWrite && !changed) return std::nullopt;
                             std::string frequentText = SaveFrequentPart(state);
                             const bool rareChanged = !SameRarePart(state, slot->rarePart);
                             if (rareChanged) ++slot->rareVersion;
                             if (!sideWrite && !rareChanged && frequentText == slot->frequent)
                                 return std::nullopt;
                             // A state stored whole (before the split) moves its seldom part to its own row.
                             if (!slot->rareStored || rareChanged) rare = SaveRarePart(state);
                             frequent = std::move(frequentText);
                             return Store::PlayerCommit{&frequent, rare ? &*rare : nullptr, &outcome.write};
                         });
    if (damaged) return false;
    if (result == Store::Commit::MatchIdTaken) {
        // Another player's match of the same id was committed first: the rule's refusal, and the
        // state as stored, brought up to date as the operation found it.
        outcome = Outcome::Refused(kBadRequest, "the match id was used before");
        PlayerState stored;
        if (!LoadState(slot->frequent, &slot->rare, stored)) {
            slot->loaded = false;
            return false;
        }
        slot->state = std::move(stored);
        _rules.Tick(slot->state, Rules::PlayerNow(slot->state, real));
        ++slot->version;
        ++slot->rareVersion;
    } else if (result != Store::Commit::Done) {
        // Nothing of it was kept: the next request reads the state as stored.
        slot->loaded = false;
        engine::PlatformLog::Error("gameserver: the request of player " + std::to_string(playerId) +
                                   " was not stored");
        return false;
    } else if (!frequent.empty()) {
        slot->frequent = std::move(frequent);
        if (rare) {
            slot->rare = std::move(*rare);
            slot->rarePart = RarePartOf(slot->state);
        }
        slot->rareStored = true;
    }
    const PlayerState& current = slot->state;
    if (outcome.status != kOk && !outcome.quiet)
        Warn("player " + std::to_string(playerId) + " refused: " + outcome.error);
    response.status = outcome.status;
    response.error_message = outcome.error;
    response.profile.reset();
    profile = ProfileText(*slot, Rules::PlayerNow(current, real));
    return true;
}

std::optional<PlayerTransactions::Player> PlayerTransactions::PlayerOf(const std::string& uid) {
    if (const auto row = _store.PlayerByUid(uid)) return Player{row->id, false};
    const double now = _time.Unix();
    bool created = false;
    const int id = _store.CreatePlayer(uid, now, [&](int playerId) {
        created = true;
        const PlayerState fresh = _rules.NewPlayer(playerId, now);
        return std::make_pair(SaveFrequentPart(fresh), SaveRarePart(fresh));
    });
    if (id == 0) return std::nullopt;
    if (created) Log("new player " + std::to_string(id));
    return Player{id, created};
}

}  // namespace gameserver
