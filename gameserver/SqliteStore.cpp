#include "gameserver/SqliteStore.h"

#include <linux/futex.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <memory>

#include "engine/log/PlatformLog.h"

namespace gameserver {

// Binds parameters to a prepared statement and resets it when the scope ends.
class SqliteStore::Statement {
  public:
    explicit Statement(sqlite3_stmt* statement) : _s(statement) {}
    ~Statement() {
        sqlite3_reset(_s);
        sqlite3_clear_bindings(_s);
    }
    Statement& Bind(const std::string& value) {
        sqlite3_bind_text(_s, ++_index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(std::int64_t value) {
        sqlite3_bind_int64(_s, ++_index, value);
        return *this;
    }
    Statement& Bind(int value) { return Bind(static_cast<std::int64_t>(value)); }
    Statement& Bind(double value) {
        sqlite3_bind_double(_s, ++_index, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return sqlite3_step(_s); }
    bool Run() { return Step() == SQLITE_DONE; }
    std::string Text(int column) {
        const auto* text = sqlite3_column_text(_s, column);
        return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(_s, column))
                    : std::string();
    }
    std::int64_t Int(int column) { return sqlite3_column_int64(_s, column); }
    bool IsNull(int column) { return sqlite3_column_type(_s, column) == SQLITE_NULL; }
    double Double(int column) { return sqlite3_column_double(_s, column); }

  private:
    sqlite3_stmt* _s;
    int _index = 0;
};

// A read connection of the pool for the scope.
class SqliteStore::ReadLease {
  public:
    explicit ReadLease(SqliteStore& store) : _store(store), _r(store.TakeReader()) {}
    ~ReadLease() {
        if (_r) _store.ReturnReader(_r);
    }
    ReadLease(const ReadLease&) = delete;
    ReadLease& operator=(const ReadLease&) = delete;
    explicit operator bool() const { return _r != nullptr; }
    Reader* operator->() const { return _r; }

  private:
    SqliteStore& _store;
    Reader* _r;
};

namespace {
// Pages in the log after which the checkpoint thread copies the log into the database (SQLite's
// own default). Under a steady stream of commits that copy never catches up with the last one, so
// the log would never start over: at kLogLimitPages the committing thread copies everything
// itself and has the log start over at the next commit (writers wait meanwhile).
constexpr int kCheckpointPages = 1000;
constexpr int kLogLimitPages = 4 * kCheckpointPages;
// A log that started over keeps its file up to the size it reaches at kLogLimitPages (4 KiB pages
// and their frame headers, 16.5 MiB), so the next round of commits overwrites blocks the file has
// rather than have the file system allocate them again after a cut; a larger file is cut back.
constexpr const char* kLogSizeLimit = "PRAGMA journal_size_limit=17301504";
// Pages kept in memory by the connections that serve requests (16 MB each, not SQLite's 2 MB):
// the players' rows and the match index stay there rather than be read again at every commit.
constexpr const char* kCacheSize = "PRAGMA cache_size=-16384";
// The read connections are as many as the threads reading at once: 4 MB each (the system's file
// cache holds the pages they share).
constexpr const char* kReaderCacheSize = "PRAGMA cache_size=-4096";
}  // namespace

SqliteStore::~SqliteStore() {
    {
        std::lock_guard lock(_checkpointMutex);
        _closing = true;
    }
    _checkpointWake.notify_all();
    if (_checkpointer.joinable()) _checkpointer.join();
    if (_checkpointDb) sqlite3_close(_checkpointDb);
    for (auto* reader : _readers) {
        for (auto* statement : reader->all) sqlite3_finalize(statement);
        sqlite3_close(reader->db);
        delete reader;
    }
    for (auto* statement : _statements) sqlite3_finalize(statement);
    // Closing the last connection checkpoints the log and removes it.
    if (_db) sqlite3_close(_db);
}

// Called by SQLite after each commit with the size of the log.
int SqliteStore::OnLogWritten(void* store, sqlite3* db, const char*, int pages) {
    auto* self = static_cast<SqliteStore*>(store);
    if (pages >= kLogLimitPages) {
        self->Checkpoint(db, SQLITE_CHECKPOINT_RESTART);
    } else if (pages >= kCheckpointPages) {
        {
            std::lock_guard lock(self->_checkpointMutex);
            self->_checkpointDue = true;
        }
        self->_checkpointWake.notify_one();
    }
    return SQLITE_OK;
}

void SqliteStore::Checkpoints() {
    std::unique_lock lock(_checkpointMutex);
    while (true) {
        _checkpointWake.wait(lock, [this] { return _checkpointDue || _closing; });
        if (_closing) return;
        _checkpointDue = false;
        lock.unlock();
        // Passive: copies what it can without taking the write lock; writers go on meanwhile and
        // the log starts over at the first commit after a checkpoint that copied everything.
        Checkpoint(_checkpointDb, SQLITE_CHECKPOINT_PASSIVE);
        lock.lock();
    }
}

void SqliteStore::Checkpoint(sqlite3* db, int mode) {
    // One at a time: a committing thread at the limit waits for the thread's checkpoint to end
    // rather than find the log busy and let it grow on.
    std::lock_guard lock(_checkpointRun);
    int logPages = 0;
    int copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, mode, &logPages, &copied);
    if (rc == SQLITE_BUSY) return;  // a reader or the other checkpoint holds the log; the next one copies it
    if (rc != SQLITE_OK) {
        engine::PlatformLog::Warning(std::string("gameserver: checkpoint failed: ") + sqlite3_errmsg(db));
    } else if (logPages < 0) {
        engine::PlatformLog::Warning("gameserver: checkpoint found no log: the database is not in WAL mode");
    }
}

std::uintmax_t SqliteStore::LogBytes() const {
    std::error_code ec;
    const auto size = std::filesystem::file_size(_path + "-wal", ec);
    return ec ? 0 : size;
}

bool SqliteStore::Migrate(std::string& error) {
    sqlite3_stmt* statement = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(_db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        version = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    if (version < 0) {
        error = std::string("cannot read the schema version: ") + sqlite3_errmsg(_db);
        return false;
    }
    if (version > kSchemaVersion) {
        error = "the database was written by a newer server (schema version " + std::to_string(version) +
                "; this server knows versions up to " + std::to_string(kSchemaVersion) +
                "): run a newer dovetide-server or use another database";
        return false;
    }
    // Version 0 is a new database or one of a server that kept no version: its tables are the
    // ones below, some perhaps missing.
    const bool ok = Exec(
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS identities(uid TEXT PRIMARY KEY, credential_hash TEXT NOT NULL UNIQUE,"
        " social_account TEXT UNIQUE, created REAL NOT NULL);"
        "CREATE TABLE IF NOT EXISTS social_tokens(token_hash TEXT PRIMARY KEY, account TEXT NOT NULL,"
        " expires REAL NOT NULL);"
        "CREATE TABLE IF NOT EXISTS players(id INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT NOT NULL UNIQUE,"
        " state TEXT NOT NULL, updated REAL NOT NULL);"
        "CREATE TABLE IF NOT EXISTS player_rare_states(player_id INTEGER PRIMARY KEY REFERENCES players(id),"
        " state TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS tokens(token_hash TEXT PRIMARY KEY, player_id INTEGER NOT NULL"
        " REFERENCES players(id), expires REAL NOT NULL);"
        "CREATE TABLE IF NOT EXISTS matches(match_id TEXT PRIMARY KEY, player_id INTEGER NOT NULL"
        " REFERENCES players(id), level INTEGER NOT NULL, started REAL NOT NULL,"
        " completed INTEGER NOT NULL DEFAULT 0, result INTEGER NOT NULL DEFAULT -1);"
        "CREATE TABLE IF NOT EXISTS emails(id INTEGER PRIMARY KEY, player_id INTEGER NOT NULL, subject TEXT,"
        " body TEXT, at REAL NOT NULL);"
        "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, player_id INTEGER NOT NULL, type TEXT,"
        " ep TEXT, at REAL NOT NULL);"
        // A sign-in revokes the player's oldest tokens; an e-mail counts the player's e-mails.
        "CREATE INDEX IF NOT EXISTS tokens_by_player ON tokens(player_id);"
        "CREATE INDEX IF NOT EXISTS emails_by_player ON emails(player_id, at);"
        "PRAGMA user_version=1;"
        "COMMIT;");
    if (!ok) {
        error = sqlite3_errmsg(_db);
        Exec("ROLLBACK");
        return false;
    }
    return true;
}

bool SqliteStore::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        engine::PlatformLog::Error(std::string("gameserver: database: ") + (message ? message : "error"));
        sqlite3_free(message);
        return false;
    }
    return true;
}

sqlite3_stmt* SqliteStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        engine::PlatformLog::Error(std::string("gameserver: cannot prepare: ") + sqlite3_errmsg(_db));
        return nullptr;
    }
    _statements.push_back(statement);
    return statement;
}

bool SqliteStore::Open(const std::string& path, std::string& error) {
    std::lock_guard lock(_writeMutex);
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        error = _db ? sqlite3_errmsg(_db) : "cannot open the database";
        return false;
    }
    sqlite3_busy_timeout(_db, 5000);
    _path = path;
    if (!Exec("PRAGMA journal_mode=WAL;"
              "PRAGMA synchronous=NORMAL;"
              "PRAGMA foreign_keys=ON;") ||
        !Exec(kCacheSize) || !Exec(kLogSizeLimit)) {
        error = sqlite3_errmsg(_db);
        return false;
    }
    if (!Migrate(error)) return false;
    _insertIdentity = Prepare("INSERT INTO identities(uid, credential_hash, created) VALUES(?, ?, ?)");
    _linkSocial =
        Prepare("UPDATE identities SET social_account = ? WHERE uid = ? AND social_account IS NULL");
    _insertSocialToken = Prepare("INSERT INTO social_tokens(token_hash, account, expires) VALUES(?, ?, ?)");
    _playerByUid = Prepare("SELECT id, state FROM players WHERE uid = ?");
    _insertPlayer = Prepare("INSERT INTO players(uid, state, updated) VALUES(?, '{}', ?)");
    _updatePlayer = Prepare("UPDATE players SET state = ?, updated = ? WHERE id = ?");
    _upsertRare = Prepare(
        "INSERT INTO player_rare_states(player_id, state) VALUES(?, ?)"
        " ON CONFLICT(player_id) DO UPDATE SET state = excluded.state");
    _insertToken = Prepare("INSERT INTO tokens(token_hash, player_id, expires) VALUES(?, ?, ?)");
    _revokeTokens = Prepare(
        "DELETE FROM tokens WHERE player_id = ?1 AND token_hash <> ?2 AND token_hash NOT IN"
        " (SELECT token_hash FROM tokens WHERE player_id = ?1 AND token_hash <> ?2 ORDER BY expires DESC"
        " LIMIT ?3 - 1) RETURNING token_hash");
    _insertMatch = Prepare("INSERT INTO matches(match_id, player_id, level, started) VALUES(?, ?, ?, ?)");
    _completeMatch =
        Prepare("UPDATE matches SET completed = 1, result = ? WHERE match_id = ? AND completed = 0");
    _insertEmail = Prepare("INSERT INTO emails(player_id, subject, body, at) VALUES(?, ?, ?, ?)");
    _insertEvent = Prepare("INSERT INTO events(player_id, type, ep, at) VALUES(?, ?, ?, ?)");
    _begin = Prepare("BEGIN IMMEDIATE");
    _commit = Prepare("COMMIT");
    _rollback = Prepare("ROLLBACK");
    _savepoint = Prepare("SAVEPOINT player_write");
    _release = Prepare("RELEASE player_write");
    _rollbackTo = Prepare("ROLLBACK TO player_write");
    for (auto* statement : _statements) {
        if (!statement) {
            error = "cannot prepare the statements";
            return false;
        }
    }
    if (_statements.size() != 19) {
        error = "cannot prepare the statements";
        return false;
    }
    if (sqlite3_open_v2(path.c_str(), &_checkpointDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        error = _checkpointDb ? sqlite3_errmsg(_checkpointDb) : "cannot open the database";
        return false;
    }
    sqlite3_busy_timeout(_checkpointDb, 5000);
    // A connection opens the log only once it has read the database; a checkpoint on one that has
    // not does nothing at all.
    if (sqlite3_exec(_checkpointDb, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(_checkpointDb, kLogSizeLimit, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(_checkpointDb);
        return false;
    }
    // One reader at least: a database that cannot be read fails at start, not at the first request.
    Reader* first = OpenReader();
    if (!first) {
        error = "cannot open a read connection";
        return false;
    }
    ReturnReader(first);
    // Replaces SQLite's checkpoint in the committing thread.
    sqlite3_wal_hook(_db, &SqliteStore::OnLogWritten, this);
    _checkpointer = std::thread([this] { Checkpoints(); });
    return true;
}

SqliteStore::Reader* SqliteStore::OpenReader() {
    auto reader = std::make_unique<Reader>();
    auto prepare = [&](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(reader->db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
            SQLITE_OK)
            return static_cast<sqlite3_stmt*>(nullptr);
        reader->all.push_back(statement);
        return statement;
    };
    const bool opened =
        sqlite3_open_v2(_path.c_str(), &reader->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
            SQLITE_OK &&
        sqlite3_exec(reader->db, "PRAGMA query_only=1", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(reader->db, kReaderCacheSize, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (opened) {
        sqlite3_busy_timeout(reader->db, 5000);
        reader->identityByCredential = prepare("SELECT uid FROM identities WHERE credential_hash = ?");
        reader->identityBySocial = prepare("SELECT uid FROM identities WHERE social_account = ?");
        reader->identityExists = prepare("SELECT 1 FROM identities WHERE uid = ?");
        reader->socialToken = prepare("SELECT account, expires FROM social_tokens WHERE token_hash = ?");
        reader->playerByUid = prepare("SELECT id, state FROM players WHERE uid = ?");
        // One statement reads both parts: a reader's statement sees one commit whole.
        reader->playerState = prepare(
            "SELECT p.state, r.state FROM players p LEFT JOIN player_rare_states r ON r.player_id = p.id"
            " WHERE p.id = ?");
        reader->token = prepare("SELECT player_id, expires FROM tokens WHERE token_hash = ?");
        reader->match =
            prepare("SELECT match_id, player_id, level, completed, result FROM matches WHERE match_id = ?");
        reader->emails = prepare(
            "SELECT COALESCE(SUM(at >= ?2), 0),"
            " COALESCE(SUM(length(CAST(subject AS BLOB)) + length(CAST(body AS BLOB))), 0)"
            " FROM emails WHERE player_id = ?1");
    }
    if (!opened || reader->all.size() != 9) {
        engine::PlatformLog::Error(std::string("gameserver: cannot open a read connection: ") +
                                   (reader->db ? sqlite3_errmsg(reader->db) : "out of memory"));
        for (auto* statement : reader->all) sqlite3_finalize(statement);
        sqlite3_close(reader->db);
        return nullptr;
    }
    std::lock_guard lock(_readersMutex);
    _readers.push_back(reader.get());
    return reader.release();
}

// A thread takes an idle reader or opens another: there are never more than threads reading at
// once.
SqliteStore::Reader* SqliteStore::TakeReader() {
    {
        std::lock_guard lock(_readersMutex);
        if (!_idleReaders.empty()) {
            Reader* reader = _idleReaders.back();
            _idleReaders.pop_back();
            return reader;
        }
    }
    return OpenReader();
}

void SqliteStore::ReturnReader(Reader* reader) {
    std::lock_guard lock(_readersMutex);
    _idleReaders.push_back(reader);
}

bool SqliteStore::InsertIdentity(const std::string& uid, const std::string& credentialHash, double now) {
    std::lock_guard lock(_writeMutex);
    return Statement(_insertIdentity).Bind(uid).Bind(credentialHash).Bind(now).Run();
}

std::optional<std::string> SqliteStore::IdentityByCredential(const std::string& credentialHash) {
    ReadLease r(*this);
    if (!r) return std::nullopt;
    Statement s(r->identityByCredential);
    s.Bind(credentialHash);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    return s.Text(0);
}

std::optional<std::string> SqliteStore::IdentityBySocial(const std::string& account) {
    ReadLease r(*this);
    if (!r) return std::nullopt;
    Statement s(r->identityBySocial);
    s.Bind(account);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    return s.Text(0);
}

bool SqliteStore::IdentityExists(const std::string& uid) {
    ReadLease r(*this);
    if (!r) return false;
    Statement s(r->identityExists);
    s.Bind(uid);
    return s.Step() == SQLITE_ROW;
}

bool SqliteStore::LinkSocial(const std::string& uid, const std::string& account) {
    std::lock_guard lock(_writeMutex);
    Statement s(_linkSocial);
    s.Bind(account).Bind(uid);
    return s.Run() && sqlite3_changes(_db) == 1;
}

bool SqliteStore::InsertSocialToken(const std::string& tokenHash, const std::string& account,
                                    double expires) {
    std::lock_guard lock(_writeMutex);
    return Statement(_insertSocialToken).Bind(tokenHash).Bind(account).Bind(expires).Run();
}

std::optional<std::pair<std::string, double>> SqliteStore::SocialToken(const std::string& tokenHash) {
    ReadLease r(*this);
    if (!r) return std::nullopt;
    Statement s(r->socialToken);
    s.Bind(tokenHash);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    return std::make_pair(s.Text(0), s.Double(1));
}

std::optional<Store::PlayerRow> SqliteStore::PlayerByUid(const std::string& uid) {
    ReadLease r(*this);
    if (!r) return std::nullopt;
    Statement s(r->playerByUid);
    s.Bind(uid);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    return PlayerRow{static_cast<int>(s.Int(0)), s.Text(1)};
}

std::optional<Store::StoredState> SqliteStore::PlayerState(int id) {
    ReadLease r(*this);
    if (!r) return std::nullopt;
    Statement s(r->playerState);
    s.Bind(id);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    StoredState stored{s.Text(0), std::nullopt};
    if (!s.IsNull(1)) stored.rare = s.Text(1);
    return stored;
}

int SqliteStore::CreatePlayer(
    const std::string& uid, double now,
    const std::function<std::pair<std::string, std::string>(int id)>& initialState) {
    std::lock_guard lock(_writeMutex);
    auto existing = [&]() -> int {
        Statement s(_playerByUid);
        s.Bind(uid);
        return s.Step() == SQLITE_ROW ? static_cast<int>(s.Int(0)) : 0;
    };
    // Checked again under the lock: a sign-in of the same user may have made it meanwhile.
    if (const int id = existing()) return id;
    if (!Statement(_begin).Run()) {
        engine::PlatformLog::Error(std::string("gameserver: cannot begin a transaction: ") +
                                   sqlite3_errmsg(_db));
        return 0;
    }
    int id = 0;
    bool ok = Statement(_insertPlayer).Bind(uid).Bind(now).Run();
    if (ok) {
        id = static_cast<int>(sqlite3_last_insert_rowid(_db));
        const auto [frequent, rare] = initialState(id);
        ok = Statement(_updatePlayer).Bind(frequent).Bind(now).Bind(id).Run() &&
             Statement(_upsertRare).Bind(id).Bind(rare).Run() && Statement(_commit).Run();
    }
    if (!ok) {
        engine::PlatformLog::Error(std::string("gameserver: the new player could not be stored: ") +
                                   sqlite3_errmsg(_db));
        Statement(_rollback).Run();
        return 0;
    }
    return id;
}

bool SqliteStore::InsertToken(const std::string& tokenHash, int playerId, double expires) {
    std::lock_guard lock(_writeMutex);
    return Statement(_insertToken).Bind(tokenHash).Bind(playerId).Bind(expires).Run();
}

std::optional<std::pair<int, double>> SqliteStore::Token(const std::string& tokenHash) {
    ReadLease r(*this);
    if (!r) return std::nullopt;
    Statement s(r->token);
    s.Bind(tokenHash);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    return std::make_pair(static_cast<int>(s.Int(0)), s.Double(1));
}

std::vector<std::string> SqliteStore::RevokeOldTokens(int playerId, const std::string& newest, int keep) {
    std::lock_guard lock(_writeMutex);
    std::vector<std::string> revoked;
    Statement s(_revokeTokens);
    s.Bind(playerId).Bind(newest).Bind(keep);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) revoked.push_back(s.Text(0));
    if (rc != SQLITE_DONE)
        engine::PlatformLog::Error(std::string("gameserver: old tokens not revoked: ") + sqlite3_errmsg(_db));
    return revoked;
}

std::optional<Store::EmailTotals> SqliteStore::Emails(int playerId, double since) {
    ReadLease r(*this);
    if (!r) return std::nullopt;
    Statement s(r->emails);
    s.Bind(playerId).Bind(since);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    return EmailTotals{static_cast<int>(s.Int(0)), s.Int(1)};
}

std::optional<MatchRow> SqliteStore::Match(const std::string& matchId) {
    ReadLease r(*this);
    if (!r) return std::nullopt;
    Statement s(r->match);
    s.Bind(matchId);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    return MatchRow{s.Text(0), static_cast<int>(s.Int(1)), static_cast<int>(s.Int(2)), s.Int(3) != 0,
                    static_cast<int>(s.Int(4))};
}

Store::Commit SqliteStore::WriteOne(const Pending& p) {
    const PlayerWrite& write = *p.write;
    if (!Statement(_savepoint).Run()) return Commit::Failed;
    bool taken = false;
    bool ok = Statement(_updatePlayer).Bind(*p.state).Bind(p.now).Bind(p.playerId).Run() &&
              sqlite3_changes(_db) == 1;
    if (ok && p.rare) ok = Statement(_upsertRare).Bind(p.playerId).Bind(*p.rare).Run();
    if (ok && write.newMatch) {
        ok = Statement(_insertMatch)
                 .Bind(write.newMatch->matchId)
                 .Bind(p.playerId)
                 .Bind(write.newMatch->level)
                 .Bind(p.now)
                 .Run();
        taken = !ok && sqlite3_extended_errcode(_db) == SQLITE_CONSTRAINT_PRIMARYKEY;
    }
    if (ok && write.completedMatch) {
        ok = Statement(_completeMatch).Bind(write.completedResult).Bind(*write.completedMatch).Run() &&
             sqlite3_changes(_db) == 1;
    }
    if (ok && write.email) {
        ok = Statement(_insertEmail)
                 .Bind(p.playerId)
                 .Bind(write.email->first)
                 .Bind(write.email->second)
                 .Bind(p.now)
                 .Run();
    }
    if (ok && write.event) {
        ok = Statement(_insertEvent)
                 .Bind(p.playerId)
                 .Bind(write.event->first)
                 .Bind(write.event->second)
                 .Bind(p.now)
                 .Run();
    }
    if (!ok) {
        if (!taken)
            engine::PlatformLog::Error(std::string("gameserver: player write rolled back: ") +
                                       sqlite3_errmsg(_db));
        Statement(_rollbackTo).Run();
    }
    Statement(_release).Run();
    return ok ? Commit::Done : taken ? Commit::MatchIdTaken : Commit::Failed;
}

void SqliteStore::AwaitBatch(std::uint32_t serial) {
    std::atomic_ref<std::uint32_t> finished(_finished[serial & 1]);
    while (true) {
        const std::uint32_t seen = finished.load(std::memory_order_acquire);
        // Serials wrap: reached when `serial` is not ahead of the word.
        if (static_cast<std::int32_t>(seen - serial) >= 0) return;
        // Straight to the kernel: the standard wait spins and yields first, which on a busy
        // server only hands the core around the other waiting threads.
        syscall(SYS_futex, &_finished[serial & 1], FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
    }
}

void SqliteStore::FinishBatch(std::uint32_t serial) {
    std::atomic_ref<std::uint32_t>(_finished[serial & 1]).store(serial, std::memory_order_release);
}

void SqliteStore::WakeBatch(std::uint32_t serial) {
    syscall(SYS_futex, &_finished[serial & 1], FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

Store::Commit SqliteStore::CommitPlayer(int playerId, const std::string& state, const std::string* rare,
                                        const PlayerWrite& write, double now) {
    Pending pending{playerId, &state, rare, &write, now};
    std::unique_lock queue(_queueMutex);
    _queue.push_back(&pending);
    const std::uint32_t serial = _nextBatch;
    // One thread at a time commits everything queued. While it does, the first write to queue up
    // is the one to commit the next batch: it sleeps until the running batch is finished; the
    // others sleep until their own batch is.
    if (_leader) {
        const bool leadsNext = _queue.size() == 1;
        queue.unlock();
        if (!leadsNext) {
            AwaitBatch(serial);
            return pending.result;
        }
        AwaitBatch(serial - 1);
        queue.lock();
    }
    _leader = true;
    std::vector<Pending*> batch;
    batch.swap(_queue);
    ++_nextBatch;
    queue.unlock();
    {
        std::lock_guard lock(_writeMutex);
        bool began = Statement(_begin).Run();
        if (!began)
            engine::PlatformLog::Error(std::string("gameserver: cannot begin a transaction: ") +
                                       sqlite3_errmsg(_db));
        for (auto* item : batch) item->result = began ? WriteOne(*item) : Commit::Failed;
        if (began && !Statement(_commit).Run()) {
            engine::PlatformLog::Error(std::string("gameserver: commit failed: ") + sqlite3_errmsg(_db));
            Statement(_rollback).Run();
            for (auto* item : batch) item->result = Commit::Failed;
        }
    }
    const Commit result = pending.result;
    queue.lock();
    // Finished before the lead is given up, so a later batch of the same parity can never be
    // marked before this one. After the store no item of the batch is touched again: their
    // threads may return at once.
    FinishBatch(serial);
    if (_queue.empty()) _leader = false;
    queue.unlock();
    WakeBatch(serial);
    return result;
}

int SqliteStore::CountRows(const std::string& table) {
    ReadLease r(*this);
    if (!r) return -1;
    // Table names cannot be bound as parameters: only the fixed statements below are used.
    static const std::pair<const char*, const char*> kCounts[] = {
        {"identities", "SELECT COUNT(*) FROM identities"}, {"players", "SELECT COUNT(*) FROM players"},
        {"tokens", "SELECT COUNT(*) FROM tokens"},         {"matches", "SELECT COUNT(*) FROM matches"},
        {"emails", "SELECT COUNT(*) FROM emails"},         {"events", "SELECT COUNT(*) FROM events"}};
    const char* sql = nullptr;
    for (const auto& [name, text] : kCounts) {
        if (table == name) sql = text;
    }
    if (!sql) return -1;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(r->db, sql, -1, &statement, nullptr) != SQLITE_OK) return -1;
    int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    return count;
}

Store::Commit SqliteStore::RunPlayer(int playerId, bool read, double now, const PlayerBody& body) {
    std::optional<StoredState> stored;
    if (read && !(stored = PlayerState(playerId))) return Commit::Failed;
    const auto commit = body(stored ? &*stored : nullptr);
    if (!commit) return Commit::Done;
    return CommitPlayer(playerId, *commit->state, commit->rare, *commit->write, now);
}

}  // namespace gameserver
