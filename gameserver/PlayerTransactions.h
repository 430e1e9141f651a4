#pragma once
// One transaction per player request. Each player has a lock in the process (and, on a store shared
// by several processes, a row lock in the database); under it the state is read (once, then kept
// in memory, unless other processes share the store), brought up to date with the player's clock, changed by
// the operation, written with what the operation adds to the side tables in one commit, and only then
// answered. A state that did not change (and nothing for the side tables) is not written again.
//
// The kept state is changed in place (a refused operation leaves it alone); the frequent part's
// text and the seldom part as last stored tell whether a part changed. When nothing of a request is kept, the
// state is read back from those texts (a match id taken meanwhile) or from the store (a failed commit).
//
// Memory holds only the players in play: once the table grows, the entries no request holds and
// none has used for kSlotIdleSeconds (of the server's clock) are dropped; a dropped player's state is
// read from the store again when the player comes back.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/loop/TimeSource.h"
#include "gameserver/PlayerState.h"
#include "gameserver/Rules.h"
#include "gameserver/Store.h"
#include "protocol/BaseResponse.h"

namespace gameserver {

class PlayerTransactions {
  public:
    // The table of players is pruned once it holds `pruneFrom` entries (or twice what the last
    // pruning kept).
    PlayerTransactions(Store& store, Rules& rules, const engine::TimeSource& time,
                       std::size_t pruneFrom = 4096)
        : _store(store), _rules(rules), _time(time), _pruneFrom(pruneFrom), _pruneAt(pruneFrom) {}

    // Changes the state it is given (already up to date) at the player's clock `now`.
    using Operation = std::function<Outcome(PlayerState&, double now)>;

    // Runs `op` (or, without one, only brings the state up to date), fills `response` with the
    // outcome and `profile` with the text of the profile after it (the response's own profile is
    // left empty: see WithProfile). False when the state cannot be read or stored (nothing is
    // answered then but the failure).
    bool Run(int playerId, const Operation& op, BaseResponse& response, std::string& profile);

    // The player of identity `uid`; a new one (its first state written with its row, in one
    // transaction) when there is none yet. Empty when the database fails.
    struct Player {
        int id = 0;
        bool created = false;
    };
    std::optional<Player> PlayerOf(const std::string& uid);

    static constexpr double kSlotIdleSeconds = 3600;
    // Players held in memory (for tests and tools).
    std::size_t SlotCount();

  private:
    struct Slot {
        std::mutex mutex;
        bool loaded = false;
        bool rareStored = false;  // the seldom part has a row of its own
        PlayerState state;        // as stored, brought up to date by the last request
        std::string frequent;     // the two parts as stored, as this server writes them
        std::string rare;
        RarePart rarePart;  // the seldom part as stored
        // Counts the changes of what a profile shows of `state` (a change of the running match
        // alone is not counted): a profile made at one count shows the state of any later
        // request at the same count.
        std::uint64_t version = 0;
        // The text of the last profile answered, made at `profileVersion` with `profileClock`; a
        // request that finds both unchanged answers it again with its own time set in.
        std::string profileText;
        std::uint64_t profileVersion = ~std::uint64_t{0};
        Rules::ProfileClock profileClock;
        std::size_t timeAt = 0;  // the server time's number in the text
        std::size_t timeSize = 0;
        // Counts the changes of the seldom part, and the text of the league made at one count
        // for `leagueMedals` with `leagueClock` (most changes of a state leave the league alone).
        std::uint64_t rareVersion = 0;
        std::string leagueText;
        std::uint64_t leagueVersion = ~std::uint64_t{0};
        int leagueMedals = 0;
        Rules::ProfileClock leagueClock;
        // The text of the levels listed from `levelsLevel` on, as dealt at `levelsDeal` (the
        // deal's change count).
        std::string levelsText;
        int levelsLevel = 0;
        std::int64_t levelsDeal = -1;
        // Server clock of the last request; set under the table's lock.
        double used = 0;
    };
    // The text of the profile of the slot's state at `now` (the slot locked).
    std::string ProfileText(Slot& slot, double now);
    std::shared_ptr<Slot> SlotOf(int playerId);
    bool Load(Slot& slot, int playerId, const Store::StoredState& stored);

    Store& _store;
    Rules& _rules;
    const engine::TimeSource& _time;
    std::mutex _slotsMutex;
    std::unordered_map<int, std::shared_ptr<Slot>> _slots;
    std::size_t _pruneFrom;
    std::size_t _pruneAt;
};

}  // namespace gameserver
