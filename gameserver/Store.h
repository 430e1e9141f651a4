#pragma once
// What the server keeps, whatever keeps it. Two stores follow this contract: SqliteStore (a file
// of one process; the default, and what the client embeds) and PostgresStore (one database that
// several server processes share). Both keep the same tables at the same layout version, run only
// prepared statements with bound parameters, and write a player's request (its state and the side
// rows it adds) in one transaction before the request is answered.
//
//   std::string error;
//   auto store = Store::Open("state.db", error);                       // SQLite
//   auto store = Store::Open("postgresql://host/dovetide", error);     // PostgreSQL
//
// Every method is safe to call from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gameserver {

struct MatchRow {
    std::string matchId;
    int playerId = 0;
    int level = 0;
    bool completed = false;
    int result = -1;
};

// What one player request writes besides the player's state.
struct PlayerWrite {
    std::optional<MatchRow> newMatch;
    std::optional<std::string> completedMatch;
    int completedResult = 0;
    std::optional<std::pair<std::string, std::string>> email;  // subject, body
    std::optional<std::pair<std::string, std::string>> event;  // type, event record as JSON
};

class Store {
  public:
    virtual ~Store() = default;

    // The layout of the tables this server reads and writes. A database of an older layout is
    // brought up to this one when opened; a newer one is refused.
    static constexpr int kSchemaVersion = 1;

    // True for "postgresql://…" and "postgres://…" (libpq's connection URIs).
    static bool IsPostgresUri(const std::string& location);
    // Opens (creating the tables when needed) the store at `location`: a PostgreSQL URI or the
    // path of a SQLite file. Empty with `error` set on failure, a database written by a newer
    // server included. `connections`: the most a PostgreSQL store opens at once.
    static std::unique_ptr<Store> Open(const std::string& location, std::string& error, int connections = 16);

    // True when other server processes may use the same database. A player's state is then read
    // anew in each request's transaction under the database's lock of that player, never kept
    // between requests; budgets of the rate limits are kept in the database too.
    virtual bool Shared() const = 0;

    // Identities of the identity service.
    virtual bool InsertIdentity(const std::string& uid, const std::string& credentialHash, double now) = 0;
    virtual std::optional<std::string> IdentityByCredential(const std::string& credentialHash) = 0;
    virtual std::optional<std::string> IdentityBySocial(const std::string& account) = 0;
    virtual bool IdentityExists(const std::string& uid) = 0;
    // Links `account` to `uid` unless the identity has an account already.
    virtual bool LinkSocial(const std::string& uid, const std::string& account) = 0;
    virtual bool InsertSocialToken(const std::string& tokenHash, const std::string& account,
                                   double expires) = 0;
    virtual std::optional<std::pair<std::string, double>> SocialToken(const std::string& tokenHash) = 0;

    // Players: the state is the rules' own JSON text.
    struct PlayerRow {
        int id = 0;
        std::string state;
    };
    virtual std::optional<PlayerRow> PlayerByUid(const std::string& uid) = 0;
    // The two stored parts of a player's state (see SaveFrequentPart); a state written before the
    // split has no seldom part.
    struct StoredState {
        std::string frequent;
        std::optional<std::string> rare;
    };
    virtual std::optional<StoredState> PlayerState(int id) = 0;
    // The id of the player of `uid`, made when there is none: its row and the state that
    // `initialState(id)` gives (the frequent part, the seldom part) in one transaction, so no one
    // ever reads a player without its state. 0 on failure.
    virtual int CreatePlayer(
        const std::string& uid, double now,
        const std::function<std::pair<std::string, std::string>(int id)>& initialState) = 0;

    // Bearer tokens, stored as their hashes.
    virtual bool InsertToken(const std::string& tokenHash, int playerId, double expires) = 0;
    virtual std::optional<std::pair<int, double>> Token(const std::string& tokenHash) = 0;
    // Keeps `keep` bearer tokens of the player, `newest` (the one just issued) and those that
    // expire last, and deletes the others; answers the hashes deleted.
    virtual std::vector<std::string> RevokeOldTokens(int playerId, const std::string& newest, int keep) = 0;

    // The player's e-mails: how many were stored at `since` or later, and the bytes of all of them
    // (subjects and bodies). Called inside a player's request, it reads in that request's
    // transaction (see Match). Empty when the database fails.
    struct EmailTotals {
        int since = 0;
        std::int64_t bytes = 0;
    };
    virtual std::optional<EmailTotals> Emails(int playerId, double since) = 0;

    // The last committed row of a match. Called inside a player's request (see RunPlayer), it reads
    // in that request's transaction.
    virtual std::optional<MatchRow> Match(const std::string& matchId) = 0;

    // One player request. `body` gets the player's state as committed (or nullptr when `read` is
    // false: the caller keeps the state of a store that is not shared) and answers what to write:
    // the frequent part, the seldom part (null: unchanged) and the side rows; nothing to write
    // ends the request with nothing changed. A shared store runs it all in one transaction that
    // holds the player's row lock from the read to the commit, so requests of one player never
    // interleave, whichever process serves them.
    //
    // Done once the write is committed (or there was nothing to write); MatchIdTaken when the new
    // match's id is in the table already (another player's match, committed first): nothing of
    // the write is kept; Failed when the state cannot be read or the write cannot be committed.
    enum class Commit { Done, MatchIdTaken, Failed };
    struct PlayerCommit {
        const std::string* state = nullptr;
        const std::string* rare = nullptr;
        const PlayerWrite* write = nullptr;
    };
    using PlayerBody = std::function<std::optional<PlayerCommit>(const StoredState* stored)>;
    virtual Commit RunPlayer(int playerId, bool read, double now, const PlayerBody& body) = 0;

    // Takes one request from the budget of `key` kept in the database (`burst` requests, refilled
    // by `perSecond` a second of `now`); false, taking nothing, when it is spent. Only shared stores
    // keep budgets; the others let everything through (the process keeps its own).
    virtual bool TakeFromBudget(const std::string& key, double perSecond, double burst, double now) {
        (void)key, (void)perSecond, (void)burst, (void)now;
        return true;
    }

    // The size of the write-ahead log file in bytes (0 when there is none).
    virtual std::uintmax_t LogBytes() const { return 0; }

    // Counts for tests and tools; -1 for an unknown table.
    virtual int CountRows(const std::string& table) = 0;
};

}  // namespace gameserver
