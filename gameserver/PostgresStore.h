#pragma once
// The server's state in a PostgreSQL database that several server processes share (libpq). Every
// statement carrying a value is prepared once per connection and run with bound parameters; a
// pool of connections serves the request threads, each request taking one for its whole
// transaction.
//
// A player's request runs in one transaction that starts by locking the player's row
// (SELECT … FOR UPDATE): another process serving the same player waits at that lock until the
// first commits, then reads what it wrote. The rules that reach past one player hold in the
// database itself: a match id is the key of its row (the second insert fails, whichever process
// makes it), a completion marks its row only once (`completed = 0` in the update, under the
// player's lock), and rate budgets are rows updated in one statement each. A process killed in the
// middle of a request leaves nothing behind: the database rolls its transaction back when the
// connection drops, and its locks go with it.
//
// The layout version is kept in the table `schema_version`; the first process to start makes the
// tables (under an advisory lock, so processes starting together do not race).

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "gameserver/Store.h"

struct pg_conn;

namespace gameserver {

class PostgresStore final : public Store {
  public:
    // At most `connections` connections are open at once; a request waits for a free one.
    explicit PostgresStore(int connections = 16);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    // Connects to `uri` (libpq's "postgresql://…"), brings the tables up to this server's layout
    // and prepares the statements. False with `error` set on failure (the URI's password is never
    // part of it), a database written by a newer server included.
    bool Open(const std::string& uri, std::string& error);

    bool Shared() const override { return true; }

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
    std::optional<MatchRow> Match(const std::string& matchId) override;
    // Always reads the state, under the player's row lock, whatever `read` says.
    Commit RunPlayer(int playerId, bool read, double now, const PlayerBody& body) override;
    bool TakeFromBudget(const std::string& key, double perSecond, double burst, double now) override;
    int CountRows(const std::string& table) override;

  private:
    class Lease;
    class Pipeline;
    class Result;
    pg_conn* Connect(std::string& error);
    pg_conn* Acquire();
    void Release(pg_conn* connection);
    bool Migrate(pg_conn* connection, std::string& error);

    std::string _uri;
    int _max;
    std::mutex _mutex;
    std::condition_variable _freed;
    std::vector<pg_conn*> _idle;
    int _open = 0;
    std::uint64_t _budgetTakes = 0;
};

}  // namespace gameserver
