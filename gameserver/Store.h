#pragma once
// The server's state in one SQLite database (WAL). Every statement is prepared once with bound
// parameters; one connection serves all threads behind a lock, and match look-ups have a read
// connection of their own. A player's change is written with
// CommitPlayer in one transaction together with what the same request adds to the side tables, so
// an answered request is on disk before its answer leaves.
//
// Commits do not wait for the disk (synchronous=NORMAL): a committed transaction is in the log
// file, which survives a kill of the process (not a power loss). Copying the log into the database
// (the checkpoint, which does wait for the disk) runs on a thread of its own with its own
// connection, so writers seldom wait for it: only when steady commits keep it from ever copying the
// whole log does the committing thread, at 4000 pages, copy everything itself and have the log
// start over, which keeps the log bounded (about 17 MB).

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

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
    Store() = default;
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The layout of the tables this server reads and writes, kept in the database's user_version.
    // A database of an older layout is brought up to this one at Open; a newer one is refused.
    static constexpr int kSchemaVersion = 1;

    // Opens (creating when needed) the database and its tables. False with `error` set on failure,
    // a database written by a newer server included.
    bool Open(const std::string& path, std::string& error);

    // Identities of the identity service.
    bool InsertIdentity(const std::string& uid, const std::string& credentialHash, double now);
    std::optional<std::string> IdentityByCredential(const std::string& credentialHash);
    std::optional<std::string> IdentityBySocial(const std::string& account);
    bool IdentityExists(const std::string& uid);
    bool LinkSocial(const std::string& uid, const std::string& account);
    bool InsertSocialToken(const std::string& tokenHash, const std::string& account, double expires);
    std::optional<std::pair<std::string, double>> SocialToken(const std::string& tokenHash);

    // Players: the state is the rules' own JSON text.
    struct PlayerRow {
        int id = 0;
        std::string state;
    };
    std::optional<PlayerRow> PlayerByUid(const std::string& uid);
    // The two stored parts of a player's state (see SaveFrequentPart); a state written before the
    // split has no seldom part.
    struct StoredState {
        std::string frequent;
        std::optional<std::string> rare;
    };
    std::optional<StoredState> PlayerState(int id);
    // The id of the player of `uid`, made when there is none: its row and the state that
    // `initialState(id)` gives (the frequent part, the seldom part) in one transaction, so no one
    // ever reads a player without its state. 0 on failure.
    int CreatePlayer(const std::string& uid, double now,
                     const std::function<std::pair<std::string, std::string>(int id)>& initialState);

    // Bearer tokens, stored as their hashes.
    bool InsertToken(const std::string& tokenHash, int playerId, double expires);
    std::optional<std::pair<int, double>> Token(const std::string& tokenHash);

    // Reads the last commit; does not wait for a commit being written.
    std::optional<MatchRow> Match(const std::string& matchId);

    // Writes the player's state (the seldom part only when `rare` is given) and `write` in one
    // transaction and returns once it is committed.
    // Writes of several threads arriving together share one commit (each in its own savepoint, so
    // one failing write rolls back alone).
    // MatchIdTaken when the new match's id is in the table already (another player's match,
    // committed first): nothing of that write is kept.
    enum class Commit { Done, MatchIdTaken, Failed };
    Commit CommitPlayer(int playerId, const std::string& state, const std::string* rare,
                        const PlayerWrite& write, double now);

    // The size of the write-ahead log file in bytes (0 when there is none).
    std::uintmax_t LogBytes() const;

    // Counts for tests and tools.
    int CountRows(const std::string& table);

  private:
    class Statement;
    struct Pending {
        int playerId;
        const std::string* state;
        const std::string* rare;
        const PlayerWrite* write;
        double now;
        bool done = false;
        Commit result = Commit::Failed;
        bool lead = false;  // the next commit is this thread's
        std::condition_variable wake;
    };
    Commit WriteOne(const Pending& pending);
    bool Migrate(std::string& error);
    void Checkpoint(sqlite3* db, int mode);
    static int OnLogWritten(void* store, sqlite3* db, const char* name, int pages);
    void Checkpoints();
    bool Exec(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);

    std::string _path;
    std::mutex _mutex;
    std::mutex _queueMutex;
    std::vector<Pending*> _queue;
    bool _leader = false;
    sqlite3* _db = nullptr;

    std::mutex _readMutex;
    sqlite3* _readDb = nullptr;
    sqlite3_stmt* _readMatch = nullptr;

    sqlite3* _checkpointDb = nullptr;
    std::thread _checkpointer;
    std::mutex _checkpointMutex;
    std::mutex _checkpointRun;
    std::condition_variable _checkpointWake;
    bool _checkpointDue = false;
    bool _closing = false;
    std::vector<sqlite3_stmt*> _statements;
    sqlite3_stmt* _insertIdentity = nullptr;
    sqlite3_stmt* _identityByCredential = nullptr;
    sqlite3_stmt* _identityBySocial = nullptr;
    sqlite3_stmt* _identityExists = nullptr;
    sqlite3_stmt* _linkSocial = nullptr;
    sqlite3_stmt* _insertSocialToken = nullptr;
    sqlite3_stmt* _socialToken = nullptr;
    sqlite3_stmt* _playerByUid = nullptr;
    sqlite3_stmt* _playerState = nullptr;
    sqlite3_stmt* _insertPlayer = nullptr;
    sqlite3_stmt* _updatePlayer = nullptr;
    sqlite3_stmt* _upsertRare = nullptr;
    sqlite3_stmt* _insertToken = nullptr;
    sqlite3_stmt* _token = nullptr;
    sqlite3_stmt* _insertMatch = nullptr;
    sqlite3_stmt* _completeMatch = nullptr;
    sqlite3_stmt* _insertEmail = nullptr;
    sqlite3_stmt* _insertEvent = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
    sqlite3_stmt* _savepoint = nullptr;
    sqlite3_stmt* _release = nullptr;
    sqlite3_stmt* _rollbackTo = nullptr;
};

}  // namespace gameserver
