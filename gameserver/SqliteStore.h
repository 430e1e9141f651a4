#pragma once
// The server's state in one SQLite database (WAL). Every statement is prepared once per connection
// with bound parameters. Reads run on a pool of read-only connections, one per thread at a time:
// in WAL mode a reader sees the last commit and waits neither for the writer nor for other readers,
// so a request that only reads takes no write lock. Writes have one connection, taken by one
// thread at a time (the group commit's leader, or a sign-in's write). A player's change is
// written with CommitPlayer in one transaction together with what the same request adds to the
// side tables, so an answered request is on disk before its answer leaves.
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

#include "gameserver/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gameserver {

class SqliteStore final : public Store {
  public:
    SqliteStore() = default;
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Opens (creating when needed) the database and its tables; the layout version is kept in the
    // database's user_version. False with `error` set on failure, a database written by a newer
    // server included.
    bool Open(const std::string& path, std::string& error);

    bool Shared() const override { return false; }

    bool InsertIdentity(const std::string& uid, const std::string& credentialHash, double now) override;
    std::optional<std::string> IdentityByCredential(const std::string& credentialHash) override;
    std::optional<std::string> IdentityBySocial(const std::string& account) override;
    bool IdentityExists(const std::string& uid) override;
    bool LinkSocial(const std::string& uid, const std::string& account) override;
    bool InsertSocialToken(const std::string& tokenHash, const std::string& account, double expires) override;
    std::optional<std::pair<std::string, double>> SocialToken(const std::string& tokenHash) override;

    std::optional<PlayerRow> PlayerByUid(const std::string& uid) override;
    std::optional<StoredState> PlayerState(int id) override;
    int CreatePlayer(const std::string& uid, double now,
                     const std::function<std::pair<std::string, std::string>(int id)>& initialState) override;

    bool InsertToken(const std::string& tokenHash, int playerId, double expires) override;
    std::optional<std::pair<int, double>> Token(const std::string& tokenHash) override;
    std::vector<std::string> RevokeOldTokens(int playerId, const std::string& newest, int keep) override;
    std::optional<EmailTotals> Emails(int playerId, double since) override;

    // Reads the last commit; does not wait for a commit being written.
    std::optional<MatchRow> Match(const std::string& matchId) override;

    // The process's lock of the player is the caller's: the state is read (when asked) and the
    // write committed with CommitPlayer.
    Commit RunPlayer(int playerId, bool read, double now, const PlayerBody& body) override;

    // Writes the player's state (the seldom part only when `rare` is given) and `write` in one
    // transaction and returns once it is committed.
    // Writes of several threads arriving together share one commit (each in its own savepoint, so
    // one failing write rolls back alone).
    Commit CommitPlayer(int playerId, const std::string& state, const std::string* rare,
                        const PlayerWrite& write, double now);

    std::uintmax_t LogBytes() const override;
    int CountRows(const std::string& table) override;

  private:
    class Statement;
    class ReadLease;
    // A read-only connection of the pool with its statements.
    struct Reader {
        sqlite3* db = nullptr;
        sqlite3_stmt* identityByCredential = nullptr;
        sqlite3_stmt* identityBySocial = nullptr;
        sqlite3_stmt* identityExists = nullptr;
        sqlite3_stmt* socialToken = nullptr;
        sqlite3_stmt* playerByUid = nullptr;
        sqlite3_stmt* playerState = nullptr;
        sqlite3_stmt* token = nullptr;
        sqlite3_stmt* match = nullptr;
        sqlite3_stmt* emails = nullptr;
        std::vector<sqlite3_stmt*> all;
    };
    // A new reader, or null (logged) when it cannot be opened.
    Reader* OpenReader();
    Reader* TakeReader();
    void ReturnReader(Reader* reader);
    struct Pending {
        int playerId;
        const std::string* state;
        const std::string* rare;
        const PlayerWrite* write;
        double now;
        Commit result = Commit::Failed;  // set by the committing thread before its batch is finished
    };
    // Sleeps until batch `serial` has been committed (and its results set).
    void AwaitBatch(std::uint32_t serial);
    // Marks batch `serial` finished (with the queue locked), then wakes its waiters.
    void FinishBatch(std::uint32_t serial);
    void WakeBatch(std::uint32_t serial);
    Commit WriteOne(const Pending& pending);
    bool Migrate(std::string& error);
    void Checkpoint(sqlite3* db, int mode);
    static int OnLogWritten(void* store, sqlite3* db, const char* name, int pages);
    void Checkpoints();
    bool Exec(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);

    std::string _path;
    // The write connection's: held by the thread that writes on it (the group commit's leader, a
    // write outside a player's request).
    std::mutex _writeMutex;
    // The group commit. Under _queueMutex: the writes waiting for the next batch, whether a thread
    // is committing (or has been chosen to commit next) and the serial the next batch will get.
    std::mutex _queueMutex;
    std::vector<Pending*> _queue;
    bool _leader = false;
    std::uint32_t _nextBatch = 1;
    // The last finished batch of each parity (batch 0 counts as finished). Only two batches are ever
    // unfinished at once (the one being committed and the one forming), so the waiters of one never
    // wake for the other; a waiter sleeps on its batch's word (a futex) without holding any lock.
    alignas(4) std::uint32_t _finished[2] = {0, ~0u};
    sqlite3* _db = nullptr;

    // The read connections: every one made (closed with the store) and those no thread uses.
    std::mutex _readersMutex;
    std::vector<Reader*> _readers;
    std::vector<Reader*> _idleReaders;

    sqlite3* _checkpointDb = nullptr;
    std::thread _checkpointer;
    std::mutex _checkpointMutex;
    std::mutex _checkpointRun;
    std::condition_variable _checkpointWake;
    bool _checkpointDue = false;
    bool _closing = false;
    std::vector<sqlite3_stmt*> _statements;
    sqlite3_stmt* _insertIdentity = nullptr;
    sqlite3_stmt* _linkSocial = nullptr;
    sqlite3_stmt* _insertSocialToken = nullptr;
    sqlite3_stmt* _playerByUid = nullptr;
    sqlite3_stmt* _insertPlayer = nullptr;
    sqlite3_stmt* _updatePlayer = nullptr;
    sqlite3_stmt* _upsertRare = nullptr;
    sqlite3_stmt* _insertToken = nullptr;
    sqlite3_stmt* _revokeTokens = nullptr;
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
