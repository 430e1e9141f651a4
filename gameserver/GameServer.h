#pragma once
// The local game server: configuration CDN, bundle server, identity service and the game server's
// endpoints, over HTTP on one port, with its state in SQLite (a file of this process) or in a
// PostgreSQL database that several server processes share.
//
//   gameserver::GameServerOptions options;
//   options.database = "/tmp/dovetide.db";
//   options.contentDir = "/path/to/content";
//   gameserver::GameServer server(options);
//   if (!server.Start(&error)) ...;
//   std::string base = server.BaseUrl();   // "http://127.0.0.1:PORT"
//   server.Stop();                         // also done by the destructor
//
// Start binds the port (0 picks a free one), opens the database and the content, and serves on a
// background thread; it returns once the server accepts connections. Stop closes idle connections
// and requests still arriving at once (within 50 ms) and waits for the requests being answered.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/TimeSource.h"
#include "gameserver/Rules.h"
#include "protocol/ServerEndpoints.h"

namespace gameserver {

// The flags of the served main configuration.
struct ConfigFlags {
    bool technicalWorks = false;  // isServerWorksInProgress
    int loggingType = 1;          // LoggingType mask
    int serverType = 0;           // ServerType: 0 production, 1 test
};

struct GameServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;
    // A SQLite file, or a PostgreSQL URI ("postgresql://…"; the secret and admin token files must
    // then be given, the same secret to every process).
    std::filesystem::path database;
    // Connections a PostgreSQL store opens at most.
    int databaseConnections = 16;
    std::filesystem::path contentDir;
    // The identity service's signing secret; made on first start. Default: the database path
    // followed by ".identity-secret".
    std::filesystem::path secretFile;
    // The server's clock; the server makes a SystemTimeSource when none is given. Must outlive the server.
    const engine::TimeSource* time = nullptr;
    // Seed of the rivals' draws; 0 draws one from OpenSSL.
    std::uint64_t seed = 0;
    RulesSettings rules;
    ConfigFlags flags;
    std::string minClientVersion = "0.0.0";
    std::string countryCode = "ZZ";
    // Requests per second allowed per player (all its bearer tokens together), with a burst; 0
    // switches every rate limit off (the ones per address too).
    double rateLimitPerSecond = 20;
    double rateLimitBurst = 60;
    // Requests per second allowed per source address, with a burst (every route).
    double addressRateLimitPerSecond = 200;
    double addressRateLimitBurst = 600;
    // New identities (anonymous users, social logins) per second per source address, with a burst.
    double identityRateLimitPerSecond = 1;
    double identityRateLimitBurst = 30;
    // Sign-ins (bearer tokens issued) per identity a minute, as many at once; 0 lets every sign-in
    // through (tests that start the client again and again). Off too when rateLimitPerSecond is 0.
    double signInsPerMinute = 6;
    // A sign-in keeps this many of the player's bearer tokens (the newest) and revokes the others;
    // 0 keeps them all.
    int tokensPerPlayer = 5;
    // E-mails a player may send a day (of the real clock), and the bytes all of a player's
    // e-mails may take together; past either the e-mail is refused with status 5.
    int emailsPerDay = 10;
    std::int64_t emailBytesPerPlayer = 1 << 20;
    // Connections open at once from one source address; more are refused with HTTP 503.
    int connectionsPerAddress = 16;
    // Connections open at once in all; more are refused with HTTP 503.
    int maxConnections = 10000;
    // A request head larger than this, or of more header lines, is refused with HTTP 431.
    std::size_t maxHeadBytes = 16 * 1024;
    int maxHeaderCount = 100;
    // A whole request, head and body, must arrive within this time of its first byte.
    double requestSeconds = 10;
    // A connection with no request under way is closed after this time.
    double idleSeconds = 30;
    // Event loops of the transport; 0 runs one per core the process may use.
    int eventLoops = 0;
    // "event" (the event loops) or "httplib" (a worker per connection, when built with it).
    std::string transport = "event";
    // The admin route's token, made anew at every start and written to this file (mode 0600).
    // Default: the database path followed by ".admin-token".
    std::filesystem::path adminTokenFile;
    double bearerLifetimeSeconds = 30 * 86400.0;
    double identityTokenLifetimeSeconds = 3600;
    // Workers that run the routes (the store's work).
    int threads = 16;
};

class GameServer {
  public:
    explicit GameServer(GameServerOptions options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // False with `error` set when the port, the database, the secret or the content cannot be used.
    bool Start(std::string* error = nullptr);
    void Stop();
    bool IsRunning() const;

    int Port() const;
    // "http://HOST:PORT", without a trailing slash.
    std::string BaseUrl() const;

    ConfigFlags Flags() const;
    void SetFlags(const ConfigFlags& flags);

    // The token that changes of /admin/flags must carry (header "X-Admin-Token"), made at Start.
    std::string AdminToken() const;
    std::filesystem::path AdminTokenFile() const;

    // Reads the content folder's list again and serves it from now on when it changed (a folder
    // that grew); a list that cannot be read or is damaged is refused with a log line and the
    // served one is kept. False (with `error`) when it was refused.
    bool ReloadContent(std::string* error = nullptr);
    // Pictures of the catalogue served.
    std::size_t PictureCount() const;

    // The protocol's endpoints this server answers, from its route table.
    std::vector<EndpointInfo> ServedEndpoints() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace gameserver
