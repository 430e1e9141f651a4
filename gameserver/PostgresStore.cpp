#include "gameserver/PostgresStore.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "engine/log/PlatformLog.h"

namespace gameserver {

namespace {

// Every statement that carries a value, by name; prepared on each connection as it opens.
struct Prepared {
    // The key given to Lease::Run. A name that is not in the table still compiles and fails only
    // when the statement is run.
    const char* name;
    // Connect leaves the parameter types to the server, so a cast such as $3::float8 tells it how
    // to read a value that arrives as text.
    const char* sql;
};
constexpr const char* kPlayerState =
    "SELECT p.state, r.state FROM players p LEFT JOIN player_rare_states r ON r.player_id = p.id WHERE p.id "
    "= $1";
const Prepared kStatements[] = {
    {"insert_identity", "INSERT INTO identities(uid, credential_hash, created) VALUES($1, $2, $3::float8)"},
    {"identity_by_credential", "SELECT uid FROM identities WHERE credential_hash = $1"},
    {"identity_by_social", "SELECT uid FROM identities WHERE social_account = $1"},
    {"identity_exists", "SELECT 1 FROM identities WHERE uid = $1"},
    {"link_social", "UPDATE identities SET social_account = $1 WHERE uid = $2 AND social_account IS NULL"},
    {"insert_social_token",
     "INSERT INTO social_tokens(token_hash, account, expires) VALUES($1, $2, $3::float8)"},
    {"social_token", "SELECT account, expires FROM social_tokens WHERE token_hash = $1"},
    {"player_by_uid", "SELECT id, state FROM players WHERE uid = $1"},
    {"player_state", kPlayerState},
    // A request locks the player's row and only then reads the seldom part, in a statement of its
    // own: under READ COMMITTED a statement that waited for a lock sees the newest version of the
    // locked row alone, so a join would bring the seldom part as it was before the wait.
    {"lock_player", "SELECT state FROM players WHERE id = $1::int4 FOR UPDATE"},
    {"rare_state", "SELECT state FROM player_rare_states WHERE player_id = $1::int4"},
    // A sign-in racing this one (in any process) makes the row first: nothing is inserted then.
    {"insert_player",
     "INSERT INTO players(uid, state, updated) VALUES($1, '{}', $2::float8) ON CONFLICT (uid) DO NOTHING"
     " RETURNING id"},
    {"update_player", "UPDATE players SET state = $1, updated = $2::float8 WHERE id = $3::int4"},
    // The writes of a request go out with its commit in one round trip: a write that finds no row
    // fails (a division by zero) so that the commit behind it is skipped.
    {"write_player",
     "WITH w AS (UPDATE players SET state = $1, updated = $2::float8 WHERE id = $3::int4 RETURNING 1)"
     " SELECT 1 / COUNT(*) FROM w"},
    {"upsert_rare",
     "INSERT INTO player_rare_states(player_id, state) VALUES($1::int4, $2)"
     " ON CONFLICT (player_id) DO UPDATE SET state = excluded.state"},
    {"insert_token", "INSERT INTO tokens(token_hash, player_id, expires) VALUES($1, $2::int4, $3::float8)"},
    {"token", "SELECT player_id, expires FROM tokens WHERE token_hash = $1"},
    {"revoke_tokens",
     "DELETE FROM tokens WHERE player_id = $1::int4 AND token_hash <> $2 AND token_hash NOT IN"
     " (SELECT token_hash FROM tokens WHERE player_id = $1::int4 AND token_hash <> $2 ORDER BY expires DESC"
     " LIMIT $3::int4 - 1) RETURNING token_hash"},
    {"emails",
     "SELECT COUNT(*) FILTER (WHERE at >= $2::float8),"
     " COALESCE(SUM(COALESCE(length(subject), 0) + COALESCE(length(body), 0)), 0)"
     " FROM emails WHERE player_id = $1::int4"},
    {"insert_match",
     "INSERT INTO matches(match_id, player_id, level, started) VALUES($1, $2::int4, $3::int4, $4::float8)"},
    {"complete_match",
     "WITH m AS (UPDATE matches SET completed = 1, result = $1::int4 WHERE match_id = $2 AND completed = 0"
     " RETURNING 1) SELECT 1 / COUNT(*) FROM m"},
    {"match", "SELECT match_id, player_id, level, completed, result FROM matches WHERE match_id = $1"},
    {"insert_email",
     "INSERT INTO emails(player_id, subject, body, at) VALUES($1::int4, $2::bytea, $3::bytea, $4::float8)"},
    {"insert_event",
     "INSERT INTO events(player_id, type, ep, at) VALUES($1::int4, $2::bytea, $3::bytea, $4::float8)"},
    // One statement takes from a budget: refilled since its last take, at most the burst; a spent
    // budget is left as it is (the refill is counted from its last take next time).
    {"take_budget",
     "INSERT INTO rate_budgets AS b(key, tokens, last) VALUES($1, $3::float8 - 1, $4::float8)"
     " ON CONFLICT (key) DO UPDATE SET"
     " tokens = LEAST($3::float8, b.tokens + GREATEST(0, $4::float8 - b.last) * $2::float8) - 1,"
     " last = GREATEST(b.last, $4::float8)"
     " WHERE LEAST($3::float8, b.tokens + GREATEST(0, $4::float8 - b.last) * $2::float8) >= 1"
     " RETURNING tokens"},
    // Budgets untouched for an hour are full again: their rows tell nothing.
    {"prune_budgets", "DELETE FROM rate_budgets WHERE last < $1::float8"},
    {"count_identities", "SELECT COUNT(*) FROM identities"},
    {"count_players", "SELECT COUNT(*) FROM players"},
    {"count_tokens", "SELECT COUNT(*) FROM tokens"},
    {"count_matches", "SELECT COUNT(*) FROM matches"},
    {"count_emails", "SELECT COUNT(*) FROM emails"},
    {"count_events", "SELECT COUNT(*) FROM events"},
};

constexpr const char* kUniqueViolation = "23505";
constexpr const char* kNoRowWritten = "22012";  // the division by zero of write_player, complete_match

// The connection the calling thread's player request holds (see RunPlayer): store calls made
// inside the request read in its transaction instead of taking a second connection.
thread_local pg_conn* tRequestConnection = nullptr;
// Lease compares this with its own store, so a call to a second PostgresStore on the same thread
// does not borrow a connection of the first.
thread_local const PostgresStore* tRequestStore = nullptr;

std::string Number(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// PQconnectdb gives null only when it cannot allocate the connection object, hence the fixed text.
// libpq ends its messages with a newline, which is cut off so that they fit into a longer line.
std::string Message(pg_conn* connection) {
    std::string text = connection ? PQerrorMessage(connection) : "out of memory";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

// A statement's outcome; cleared when the scope ends.
class PostgresStore::Result {
  public:
    explicit Result(PGresult* result) : _r(result) {}
    ~Result() { PQclear(_r); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    bool Ok() const {
        const auto status = PQresultStatus(_r);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }
    bool HasRow() const { return Ok() && PQntuples(_r) > 0; }
    int Changed() const {
        const char* text = PQcmdTuples(_r);
        return text && *text ? std::atoi(text) : 0;
    }
    bool Is(const char* sqlState) const {
        const char* state = PQresultErrorField(_r, PG_DIAG_SQLSTATE);
        return state && std::strcmp(state, sqlState) == 0;
    }
    bool IsNull(int column) const { return PQgetisnull(_r, 0, column) != 0; }
    int Rows() const { return Ok() ? PQntuples(_r) : 0; }
    std::string Text(int column, int row = 0) const {
        return std::string(PQgetvalue(_r, row, column),
                           static_cast<std::size_t>(PQgetlength(_r, row, column)));
    }
    int Int(int column) const { return std::atoi(PQgetvalue(_r, 0, column)); }
    std::int64_t Int64(int column) const { return std::strtoll(PQgetvalue(_r, 0, column), nullptr, 10); }
    double Double(int column) const { return std::strtod(PQgetvalue(_r, 0, column), nullptr); }
    std::string Error() const {
        std::string text = PQresultErrorMessage(_r);
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

  private:
    PGresult* _r;
};

// A connection of the pool for the scope, or the one the thread's player request holds.
class PostgresStore::Lease {
  public:
    explicit Lease(PostgresStore& store) : _store(store) {
        // A second connection would not see the changes of the open transaction, and with a pool
        // of one the thread would wait forever for the connection it holds itself.
        if (tRequestStore == &store && tRequestConnection) {
            _c = tRequestConnection;
        } else {
            _c = store.Acquire();
            _owned = true;
        }
    }
    ~Lease() {
        // A borrowed connection stays with the Lease that took it from the pool. Releasing it here
        // would close it in the middle of the request's transaction.
        if (_owned && _c) _store.Release(_c);
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    pg_conn* get() const { return _c; }
    // False when no connection could be opened; test it before Run or Exec.
    explicit operator bool() const { return _c != nullptr; }

    // Runs the prepared statement `name` with `params`: as text, or as bytes where bit i of
    // `bytes` is set (bytea columns, which keep any byte). PostgreSQL's text holds no zero byte: a
    // text value with one is refused here (the statement fails) rather than cut short.
    Result Run(const char* name, std::initializer_list<std::string> params, unsigned bytes = 0) const {
        // Room for eight parameters; the longest statements here pass four. `n` is not compared
        // with the size, so a statement with more than eight needs larger arrays.
        const char* values[8];
        int lengths[8];
        int formats[8];
        int n = 0;
        for (const auto& p : params) {
            // Bit 0 stands for $1, so 0b0110 sends $2 and $3 as bytes and the rest as text.
            formats[n] = (bytes >> n) & 1u;
            if (!formats[n] && p.find('\0') != std::string::npos) {
                engine::PlatformLog::Error(std::string("gameserver: ") + name +
                                           ": a text with a zero byte cannot be stored");
                // The null result fails with an empty Error(), which keeps RunPlayer's `fail` from
                // logging the same refusal again.
                return Result(nullptr);
            }
            // Points into the caller's list, which lives until the whole call expression ends;
            // PQexecPrepared has returned by then.
            values[n] = p.c_str();
            // libpq uses the length for byte parameters only. A text parameter is read up to its
            // zero terminator, hence the check above.
            lengths[n] = static_cast<int>(p.size());
            ++n;
        }
        return Result(PQexecPrepared(_c, name, n, values, lengths, formats, 0));
    }
    // Fixed statements without values (transaction control, the layout).
    bool Exec(const char* sql) const {
        Result result(PQexec(_c, sql));
        if (!result.Ok()) {
            engine::PlatformLog::Error(std::string("gameserver: database: ") + result.Error());
            return false;
        }
        return true;
    }

  private:
    PostgresStore& _store;
    pg_conn* _c = nullptr;
    bool _owned = false;
};

// Statements sent together in libpq's pipeline mode and answered after one sync: one round trip
// to the database for them all. They run one after the other, as if sent one by one; once one
// fails the rest of the pipeline is skipped (their results say so), and an open transaction is
// left failed for the caller to roll back.
class PostgresStore::Pipeline {
  public:
    explicit Pipeline(pg_conn* connection) : _c(connection), _ok(PQenterPipelineMode(connection) == 1) {}
    // A pipeline that was not read to its end leaves the connection in pipeline mode: Release
    // closes it then.
    ~Pipeline() {
        for (auto* result : _results) PQclear(result);
        if (_sent == 0 && PQpipelineStatus(_c) != PQ_PIPELINE_OFF) PQexitPipelineMode(_c);
    }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // Transaction control, without values.
    void Command(const char* sql) {
        _ok = _ok && PQsendQueryParams(_c, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        ++_sent;
    }
    // The prepared statement `name`, its parameters as Lease::Run takes them.
    void Send(const char* name, std::initializer_list<std::string> params, unsigned bytes = 0) {
        const char* values[8];
        int lengths[8];
        int formats[8];
        int n = 0;
        for (const auto& p : params) {
            formats[n] = (bytes >> n) & 1u;
            if (!formats[n] && p.find('\0') != std::string::npos) {
                engine::PlatformLog::Error(std::string("gameserver: ") + name +
                                           ": a text with a zero byte cannot be stored");
                _ok = false;
            }
            values[n] = p.c_str();
            lengths[n] = static_cast<int>(p.size());
            ++n;
        }
        _ok = _ok && PQsendQueryPrepared(_c, name, n, values, lengths, formats, 0) == 1;
        ++_sent;
    }
    // Sends the sync and reads every answer. False when the pipeline could not be sent or read
    // (the connection broke); the statements' own failures are in their results.
    bool Finish() {
        if (!_ok || PQpipelineSync(_c) != 1) return false;
        for (int i = 0; i < _sent; ++i) {
            PGresult* result = PQgetResult(_c);
            if (!result) return false;
            _results.push_back(result);
            // Each statement's answer ends with a null result.
            while (PGresult* more = PQgetResult(_c)) PQclear(more);
        }
        PGresult* sync = PQgetResult(_c);
        const bool synced = sync && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
        PQclear(sync);
        return synced && PQexitPipelineMode(_c) == 1;
    }
    // The answer of the statement sent `index`th (counting from 0), taken from the pipeline.
    Result At(std::size_t index) {
        PGresult* result = nullptr;
        if (index < _results.size()) std::swap(result, _results[index]);
        return Result(result);
    }

  private:
    pg_conn* _c;
    bool _ok;
    int _sent = 0;
    std::vector<PGresult*> _results;
};

// With a limit of zero the condition in Acquire could not become true and the first request would
// wait forever.
PostgresStore::PostgresStore(int connections) : _max(connections < 1 ? 1 : connections) {}

PostgresStore::~PostgresStore() {
    // A connection out on a Lease is not in `_idle`, so every Lease must have ended before the
    // store is destroyed.
    for (auto* connection : _idle) PQfinish(connection);
}

pg_conn* PostgresStore::Connect(std::string& error) {
    pg_conn* connection = PQconnectdb(_uri.c_str());
    if (!connection || PQstatus(connection) != CONNECTION_OK) {
        error = "cannot connect to the database: " + Message(connection);
        // A failed connection object still has to be freed; PQfinish accepts null as well.
        PQfinish(connection);
        return nullptr;
    }
    for (const auto& statement : kStatements) {
        // A connection is handed out only with the complete set of statements, so one that cannot
        // be prepared, for example because its table is missing, makes Connect and with it Open
        // fail.
        Result prepared(PQprepare(connection, statement.name, statement.sql, 0, nullptr));
        if (!prepared.Ok()) {
            error = std::string("cannot prepare ") + statement.name + ": " + prepared.Error();
            PQfinish(connection);
            return nullptr;
        }
    }
    return connection;
}

pg_conn* PostgresStore::Acquire() {
    std::unique_lock lock(_mutex);
    // `_open` counts idle, leased and still connecting connections together. A thread goes on when
    // it can reuse one or when the limit leaves room for another.
    _freed.wait(lock, [&] { return !_idle.empty() || _open < _max; });
    if (!_idle.empty()) {
        pg_conn* connection = _idle.back();
        _idle.pop_back();
        return connection;
    }
    // The place is taken before the lock is dropped, so threads connecting at the same time cannot
    // pass the limit together. Connecting itself runs unlocked because it may take long, and
    // Release needs the mutex meanwhile.
    ++_open;
    lock.unlock();
    std::string error;
    pg_conn* connection = Connect(error);
    if (!connection) {
        engine::PlatformLog::Error("gameserver: " + error);
        lock.lock();
        // Gives the place back and wakes a waiting thread, which may then try to connect itself;
        // otherwise each failed attempt would shrink the pool for good.
        --_open;
        _freed.notify_one();
    }
    return connection;
}

void PostgresStore::Release(pg_conn* connection) {
    // A connection that broke (the database restarted, the network dropped) or was left inside a
    // transaction is closed; the next request opens a new one.
    const bool broken = PQstatus(connection) != CONNECTION_OK ||
                        PQpipelineStatus(connection) != PQ_PIPELINE_OFF ||
                        PQtransactionStatus(connection) != PQTRANS_IDLE;
    if (broken) PQfinish(connection);
    {
        std::lock_guard lock(_mutex);
        if (broken) {
            --_open;
        } else {
            _idle.push_back(connection);
        }
    }
    _freed.notify_one();
}

bool PostgresStore::Open(const std::string& uri, std::string& error) {
    // Set before anything connects: Acquire reuses it later for each further connection.
    _uri = uri;
    pg_conn* connection = nullptr;
    {
        // The layout first, on a bare connection: the statements need the tables.
        pg_conn* bare = PQconnectdb(_uri.c_str());
        if (!bare || PQstatus(bare) != CONNECTION_OK) {
            error = "cannot connect to the database: " + Message(bare);
            PQfinish(bare);
            return false;
        }
        const bool migrated = Migrate(bare, error);
        PQfinish(bare);
        if (!migrated) return false;
        connection = Connect(error);
    }
    if (!connection) return false;
    std::lock_guard lock(_mutex);
    _idle.push_back(connection);
    // Assigned, not incremented: Open belongs before the first Lease, when this is the only
    // connection of the pool.
    _open = 1;
    return true;
}

bool PostgresStore::Migrate(pg_conn* connection, std::string& error) {
    auto exec = [&](const char* sql) {
        Result result(PQexec(connection, sql));
        if (!result.Ok()) error = result.Error();
        return result.Ok();
    };
    // Processes starting together make the tables one after the other.
    // Tables already there are no news.
    exec("SET client_min_messages = warning");
    if (!exec("BEGIN; SELECT pg_advisory_xact_lock(2026122301);"
              "CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)")) {
        exec("ROLLBACK");
        return false;
    }
    int version = 0;
    {
        Result read(PQexec(connection, "SELECT MAX(version) FROM schema_version"));
        if (!read.Ok()) {
            error = "cannot read the schema version: " + read.Error();
            exec("ROLLBACK");
            return false;
        }
        if (read.HasRow() && !read.IsNull(0)) version = read.Int(0);
    }
    if (version > kSchemaVersion) {
        exec("ROLLBACK");
        error = "the database was written by a newer server (schema version " + std::to_string(version) +
                "; this server knows versions up to " + std::to_string(kSchemaVersion) +
                "): run a newer dovetide-server or use another database";
        return false;
    }
    const bool ok = exec(
        "CREATE TABLE IF NOT EXISTS identities(uid TEXT PRIMARY KEY, credential_hash TEXT NOT NULL UNIQUE,"
        " social_account TEXT UNIQUE, created DOUBLE PRECISION NOT NULL);"
        "CREATE TABLE IF NOT EXISTS social_tokens(token_hash TEXT PRIMARY KEY, account TEXT NOT NULL,"
        " expires DOUBLE PRECISION NOT NULL);"
        "CREATE TABLE IF NOT EXISTS players(id SERIAL PRIMARY KEY, uid TEXT NOT NULL UNIQUE,"
        " state TEXT NOT NULL, updated DOUBLE PRECISION NOT NULL);"
        "CREATE TABLE IF NOT EXISTS player_rare_states(player_id INTEGER PRIMARY KEY REFERENCES players(id),"
        " state TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS tokens(token_hash TEXT PRIMARY KEY, player_id INTEGER NOT NULL"
        " REFERENCES players(id), expires DOUBLE PRECISION NOT NULL);"
        "CREATE TABLE IF NOT EXISTS matches(match_id TEXT PRIMARY KEY, player_id INTEGER NOT NULL"
        " REFERENCES players(id), level INTEGER NOT NULL, started DOUBLE PRECISION NOT NULL,"
        " completed INTEGER NOT NULL DEFAULT 0, result INTEGER NOT NULL DEFAULT -1);"
        // What players write in e-mails and events is kept byte for byte (a zero byte included).
        "CREATE TABLE IF NOT EXISTS emails(id BIGSERIAL PRIMARY KEY, player_id INTEGER NOT NULL,"
        " subject BYTEA, body BYTEA, at DOUBLE PRECISION NOT NULL);"
        "CREATE TABLE IF NOT EXISTS events(id BIGSERIAL PRIMARY KEY, player_id INTEGER NOT NULL,"
        " type BYTEA, ep BYTEA, at DOUBLE PRECISION NOT NULL);"
        "CREATE TABLE IF NOT EXISTS rate_budgets(key TEXT PRIMARY KEY, tokens DOUBLE PRECISION NOT NULL,"
        " last DOUBLE PRECISION NOT NULL);"
        // A sign-in revokes the player's oldest tokens; an e-mail counts the player's e-mails.
        "CREATE INDEX IF NOT EXISTS tokens_by_player ON tokens(player_id);"
        "CREATE INDEX IF NOT EXISTS emails_by_player ON emails(player_id, at);"
        "DELETE FROM schema_version;"
        "INSERT INTO schema_version(version) VALUES(1);"
        "COMMIT");
    if (!ok) exec("ROLLBACK");
    return ok;
}

// Both uid and credential hash are unique in the table, so a duplicate of either gives false, just
// as a database failure does, and the existing row stays.
bool PostgresStore::InsertIdentity(const std::string& uid, const std::string& credentialHash, double now) {
    Lease c(*this);
    return c && c.Run("insert_identity", {uid, credentialHash, Number(now)}).Ok();
}

// Empty both for an unknown credential and for a failed query; the other look-ups answer in the
// same way.
std::optional<std::string> PostgresStore::IdentityByCredential(const std::string& credentialHash) {
    Lease c(*this);
    if (!c) return std::nullopt;
    const auto r = c.Run("identity_by_credential", {credentialHash});
    if (!r.HasRow()) return std::nullopt;
    return r.Text(0);
}

std::optional<std::string> PostgresStore::IdentityBySocial(const std::string& account) {
    Lease c(*this);
    if (!c) return std::nullopt;
    const auto r = c.Run("identity_by_social", {account});
    if (!r.HasRow()) return std::nullopt;
    return r.Text(0);
}

bool PostgresStore::IdentityExists(const std::string& uid) {
    Lease c(*this);
    return c && c.Run("identity_exists", {uid}).HasRow();
}

bool PostgresStore::LinkSocial(const std::string& uid, const std::string& account) {
    Lease c(*this);
    if (!c) return false;
    const auto r = c.Run("link_social", {account, uid});
    // No row changes when the uid is unknown or already has an account. An account linked to
    // another uid breaks the UNIQUE rule, and the statement fails.
    return r.Ok() && r.Changed() == 1;
}

bool PostgresStore::InsertSocialToken(const std::string& tokenHash, const std::string& account,
                                      double expires) {
    Lease c(*this);
    return c && c.Run("insert_social_token", {tokenHash, account, Number(expires)}).Ok();
}

std::optional<std::pair<std::string, double>> PostgresStore::SocialToken(const std::string& tokenHash) {
    Lease c(*this);
    if (!c) return std::nullopt;
    const auto r = c.Run("social_token", {tokenHash});
    if (!r.HasRow()) return std::nullopt;
    // The expiry is handed back as stored, not compared with any clock; an expired token is still
    // found.
    return std::make_pair(r.Text(0), r.Double(1));
}

std::optional<Store::PlayerRow> PostgresStore::PlayerByUid(const std::string& uid) {
    Lease c(*this);
    if (!c) return std::nullopt;
    const auto r = c.Run("player_by_uid", {uid});
    if (!r.HasRow()) return std::nullopt;
    // Carries players.state alone; the seldom part is read by PlayerState.
    return PlayerRow{r.Int(0), r.Text(1)};
}

std::optional<Store::StoredState> PostgresStore::PlayerState(int id) {
    Lease c(*this);
    if (!c) return std::nullopt;
    const auto r = c.Run("player_state", {std::to_string(id)});
    if (!r.HasRow()) return std::nullopt;
    StoredState stored{r.Text(0), std::nullopt};
    // Left empty when the player has no row in player_rare_states, which is not the same as a
    // stored empty text.
    if (!r.IsNull(1)) stored.rare = r.Text(1);
    return stored;
}

int PostgresStore::CreatePlayer(
    const std::string& uid, double now,
    const std::function<std::pair<std::string, std::string>(int id)>& initialState) {
    // The row is inserted with '{}' because its id, which `initialState` needs, comes only from
    // the insert. The real state replaces it before the COMMIT, so no other connection sees the
    // placeholder.
    Lease c(*this);
    if (!c || !c.Exec("BEGIN")) return 0;
    int id = 0;
    bool ok = false;
    {
        const auto inserted = c.Run("insert_player", {uid, Number(now)});
        if (inserted.HasRow()) {
            id = inserted.Int(0);
            // Runs inside the open transaction, but the thread's request connection is not set
            // here: a store call from this callback would take a second connection and not find
            // the new row.
            const auto [frequent, rare] = initialState(id);
            // The && chain stops at the first failure, so COMMIT is sent only after both writes
            // succeeded.
            ok = c.Run("update_player", {frequent, Number(now), std::to_string(id)}).Ok() &&
                 c.Run("upsert_rare", {std::to_string(id), rare}).Ok() && c.Exec("COMMIT");
        } else if (inserted.Ok()) {
            // Made meanwhile by a sign-in of the same user, committed now.
            c.Exec("ROLLBACK");
            // The conflicting insert waited for the other transaction to commit, so its row can be
            // read now. The answer is that player's id, and `initialState` is not called.
            const auto row = c.Run("player_by_uid", {uid});
            return row.HasRow() ? row.Int(0) : 0;
        } else {
            engine::PlatformLog::Error("gameserver: the new player could not be stored: " + inserted.Error());
        }
    }
    if (!ok) {
        c.Exec("ROLLBACK");
        return 0;
    }
    return id;
}

bool PostgresStore::InsertToken(const std::string& tokenHash, int playerId, double expires) {
    Lease c(*this);
    // player_id refers to players(id), so a token for an unknown player is refused by the
    // database.
    return c && c.Run("insert_token", {tokenHash, std::to_string(playerId), Number(expires)}).Ok();
}

std::optional<std::pair<int, double>> PostgresStore::Token(const std::string& tokenHash) {
    Lease c(*this);
    if (!c) return std::nullopt;
    const auto r = c.Run("token", {tokenHash});
    if (!r.HasRow()) return std::nullopt;
    return std::make_pair(r.Int(0), r.Double(1));
}

std::vector<std::string> PostgresStore::RevokeOldTokens(int playerId, const std::string& newest, int keep) {
    std::vector<std::string> revoked;
    Lease c(*this);
    if (!c) return revoked;
    const auto r = c.Run("revoke_tokens", {std::to_string(playerId), newest, std::to_string(keep)});
    if (!r.Ok()) engine::PlatformLog::Error("gameserver: old tokens not revoked: " + r.Error());
    for (int row = 0; row < r.Rows(); ++row) revoked.push_back(r.Text(0, row));
    return revoked;
}

std::optional<Store::EmailTotals> PostgresStore::Emails(int playerId, double since) {
    Lease c(*this);
    if (!c) return std::nullopt;
    const auto r = c.Run("emails", {std::to_string(playerId), Number(since)});
    if (!r.HasRow()) return std::nullopt;
    return EmailTotals{r.Int(0), r.Int64(1)};
}

std::optional<MatchRow> PostgresStore::Match(const std::string& matchId) {
    Lease c(*this);
    if (!c) return std::nullopt;
    const auto r = c.Run("match", {matchId});
    if (!r.HasRow()) return std::nullopt;
    return MatchRow{r.Text(0), r.Int(1), r.Int(2), r.Int(3) != 0, r.Int(4)};
}

// Two round trips to the database: the transaction's start, the lock and the read of both parts
// go out together, and so do the writes and the commit (or the commit alone). The rules' look-ups
// of other rows (a match that is not the running one) add one each.
Store::Commit PostgresStore::RunPlayer(int playerId, bool, double now, const PlayerBody& body) {
    Lease c(*this);
    if (!c) return Commit::Failed;
    const std::string id = std::to_string(playerId);
    const std::string at = Number(now);
    auto fail = [&](const std::string& why) {
        if (!why.empty()) engine::PlatformLog::Error("gameserver: player write rolled back: " + why);
        if (PQpipelineStatus(c.get()) == PQ_PIPELINE_OFF) c.Exec("ROLLBACK");
        return Commit::Failed;
    };
    std::optional<StoredState> stored;
    {
        Pipeline read(c.get());
        read.Command("BEGIN");
        read.Send("lock_player", {id});
        read.Send("rare_state", {id});
        if (!read.Finish()) return fail("the database did not answer: " + Message(c.get()));
        const auto begun = read.At(0);
        const auto locked = read.At(1);
        const auto rare = read.At(2);
        if (!begun.Ok()) return fail(begun.Error());
        if (!locked.HasRow()) return fail(locked.Ok() ? "no player " + id : locked.Error());
        if (!rare.Ok()) return fail(rare.Error());
        stored = StoredState{locked.Text(0), std::nullopt};
        if (rare.HasRow()) stored->rare = rare.Text(0);
    }
    std::optional<PlayerCommit> commit;
    {
        // The rules' look-ups (matches) read in this transaction, on this connection.
        struct Scope {
            Scope(const PostgresStore* store, pg_conn* connection) {
                tRequestStore = store;
                tRequestConnection = connection;
            }
            ~Scope() {
                tRequestStore = nullptr;
                tRequestConnection = nullptr;
            }
        } scope(this, c.get());
        commit = body(&*stored);
    }
    // What was sent, in order, to tell the answers apart.
    enum class Sent { Player, Rare, NewMatch, Completion, Email, Event, Commit };
    std::vector<Sent> sent;
    Pipeline write(c.get());
    if (commit) {
        const PlayerWrite& w = *commit->write;
        write.Send("write_player", {*commit->state, at, id});
        sent.push_back(Sent::Player);
        if (commit->rare) {
            write.Send("upsert_rare", {id, *commit->rare});
            sent.push_back(Sent::Rare);
        }
        if (w.newMatch) {
            write.Send("insert_match", {w.newMatch->matchId, id, std::to_string(w.newMatch->level), at});
            sent.push_back(Sent::NewMatch);
        }
        if (w.completedMatch) {
            write.Send("complete_match", {std::to_string(w.completedResult), *w.completedMatch});
            sent.push_back(Sent::Completion);
        }
        if (w.email) {
            write.Send("insert_email", {id, w.email->first, w.email->second, at}, 0b0110);
            sent.push_back(Sent::Email);
        }
        if (w.event) {
            write.Send("insert_event", {id, w.event->first, w.event->second, at}, 0b0110);
            sent.push_back(Sent::Event);
        }
    }
    write.Command("COMMIT");
    sent.push_back(Sent::Commit);
    if (!write.Finish()) return fail("the database did not answer: " + Message(c.get()));
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const auto r = write.At(i);
        if (r.Ok()) continue;
        if (sent[i] == Sent::NewMatch && r.Is(kUniqueViolation)) {
            fail({});
            return Commit::MatchIdTaken;
        }
        if (r.Is(kNoRowWritten))
            return fail(sent[i] == Sent::Completion ? "the match was completed already" : "no player " + id);
        // A commit that fails (the connection dropped, the database refused it) keeps nothing.
        return fail(r.Error());
    }
    return Commit::Done;
}

bool PostgresStore::TakeFromBudget(const std::string& key, double perSecond, double burst, double now) {
    Lease c(*this);
    // A database out of reach fails the request itself; the budget lets it through to say so.
    if (!c) return true;
    bool prune = false;
    {
        std::lock_guard lock(_mutex);
        // Counted per process under the pool's mutex, which Acquire has let go of by now. The
        // takes numbered 4096, 8192 and so on also delete the old rows.
        prune = ++_budgetTakes % 4096 == 0;
    }
    if (prune) c.Run("prune_budgets", {Number(now - 3600)});
    const auto r = c.Run("take_budget", {key, Number(perSecond), Number(burst), Number(now)});
    if (!r.Ok()) {
        engine::PlatformLog::Warning("gameserver: rate budget: " + r.Error());
        return true;
    }
    // A row means that a token was taken. Success without a row means that the budget is spent,
    // and this is the only answer that refuses the request.
    return r.HasRow();
}

int PostgresStore::CountRows(const std::string& table) {
    static const std::pair<const char*, const char*> kCounts[] = {
        {"identities", "count_identities"}, {"players", "count_players"}, {"tokens", "count_tokens"},
        {"matches", "count_matches"},       {"emails", "count_emails"},   {"events", "count_events"}};
    const char* name = nullptr;
    // The table name only selects a prepared statement and does not become part of any SQL. An
    // unknown name gives -1, as a failed query does, so 0 means an empty table.
    for (const auto& [t, statement] : kCounts) {
        if (table == t) name = statement;
    }
    if (!name) return -1;
    Lease c(*this);
    if (!c) return -1;
    const auto r = c.Run(name, {});
    return r.HasRow() ? r.Int(0) : -1;
}

}  // namespace gameserver
