/*
 * Builds the game server out of its parts and runs it. Start loads the content, opens the store,
 * then makes the identity, rules, sign-in and route objects from them, and last binds the
 * transport, hands it the routes and lets it serve. A step that can fail ends Start with a logged
 * message. Stop halts only the transport; the other parts stay in Impl, so the accessors still
 * answer afterwards.
 */
#include "gameserver/GameServer.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/log/PlatformLog.h"
#include "gameserver/ApiRoutes.h"
#include "gameserver/Authentication.h"
#include "gameserver/CdnRoutes.h"
#include "gameserver/ContentCatalog.h"
#include "gameserver/Crypto.h"
#include "gameserver/HttpAnswers.h"
#include "gameserver/Identity.h"
#include "gameserver/IdentityRoutes.h"
#include "gameserver/PlayerTransactions.h"
#include "gameserver/Store.h"
#include "gameserver/Transport.h"

namespace gameserver {

namespace {

// A path that was given wins. Otherwise the suffix is appended to the whole database path,
// extension included: "/tmp/dovetide.db" with ".admin-token" gives "/tmp/dovetide.db.admin-token".
std::filesystem::path BesideDatabase(const std::filesystem::path& chosen,
                                     const std::filesystem::path& database, const char* suffix) {
    return chosen.empty() ? std::filesystem::path(database.string() + suffix) : chosen;
}

// Writes `text` to `path` readable by its owner only (the mode is set even on a file that was there).
bool WritePrivateFile(const std::filesystem::path& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The mode passed to open counts only for a file it creates, so an existing one is narrowed
    // here, before the text goes in.
    bool ok = ::fchmod(fd, 0600) == 0;
    // A short write counts as a failure.
    ok = ok && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close stands first so that the descriptor is released even when an earlier step failed.
    return ::close(fd) == 0 && ok;
}

}  // namespace

// Members are destroyed in reverse order: the transport goes first, then the routes, and the store
// and content they were built from after them. Keep that order when adding a part.
struct GameServer::Impl {
    GameServerOptions options;
    engine::SystemTimeSource systemTime;
    // Points at the caller's clock or at systemTime above, that is, possibly into this same
    // object.
    const engine::TimeSource* time = nullptr;
    std::unique_ptr<Store> store;
    ContentCatalog content;
    std::unique_ptr<Rules> rules;
    std::unique_ptr<Identity> identity;
    std::unique_ptr<Authentication> auth;
    std::unique_ptr<PlayerTransactions> players;
    std::unique_ptr<ApiRoutes> api;
    std::unique_ptr<IdentityRoutes> identityRoutes;
    std::unique_ptr<CdnRoutes> cdn;
    std::unique_ptr<Transport> http;
    std::string adminToken;
    int port = 0;
    bool running = false;

    // options is declared before time, so it already holds the moved-in value when time is chosen
    // from it.
    explicit Impl(GameServerOptions o)
        : options(std::move(o)), time(options.time ? options.time : &systemTime) {}

    // Holds the real port only after Bind; until then it ends in ":0".
    std::string Base() const { return "http://" + options.host + ":" + std::to_string(port); }
};

GameServer::GameServer(GameServerOptions options) : _impl(std::make_unique<Impl>(std::move(options))) {}

GameServer::~GameServer() {
    Stop();
}

bool GameServer::Start(std::string* error) {
    auto& impl = *_impl;
    // Logs the message, copies it to the caller when asked for, and yields false, so a step can
    // leave with "return fail(...)".
    auto fail = [&](const std::string& message) {
        engine::PlatformLog::Error("gameserver: " + message);
        if (error) *error = message;
        return false;
    };
    // A second call on a running server changes nothing and succeeds.
    if (impl.running) return true;
    const auto& o = impl.options;
    std::string message;
    if (!impl.content.Load(o.contentDir, message)) return fail("content: " + message);
    const std::string location = o.database.string();
    if (Store::IsPostgresUri(location) && (o.secretFile.empty() || o.adminTokenFile.empty())) {
        // Every process behind the balancer signs identity tokens with the same secret; the files
        // cannot sit beside a database that is not a file.
        return fail("a PostgreSQL database needs the identity secret file and the admin token file given");
    }
    impl.store = Store::Open(location, message, o.databaseConnections);
    if (!impl.store) return fail("database: " + message);
    impl.identity = std::make_unique<Identity>(*impl.store, *impl.time);
    if (!impl.identity->LoadSecret(BesideDatabase(o.secretFile, o.database, ".identity-secret"), message))
        return fail(message);
    impl.adminToken = RandomHex(24);
    const auto adminFile = BesideDatabase(o.adminTokenFile, o.database, ".admin-token");
    // The token changes with each start, so a file that cannot be written stops the start.
    if (!WritePrivateFile(adminFile, impl.adminToken + "\n"))
        return fail("cannot write the admin token to " + adminFile.string());
    std::uint64_t seed = o.seed;
    if (seed == 0) RAND_bytes(reinterpret_cast<unsigned char*>(&seed), sizeof seed);
    impl.rules = std::make_unique<Rules>(impl.content, o.rules, seed);
    impl.auth = std::make_unique<Authentication>(*impl.store, *impl.time, o);
    impl.players = std::make_unique<PlayerTransactions>(*impl.store, *impl.rules, *impl.time);
    impl.api = std::make_unique<ApiRoutes>(ApiRoutes::Parts{
        o, *impl.store, *impl.rules, impl.content, *impl.identity, *impl.auth, *impl.players, *impl.time});
    impl.identityRoutes = std::make_unique<IdentityRoutes>(*impl.identity, *impl.auth);
    impl.cdn = std::make_unique<CdnRoutes>(impl.content, o.flags, impl.adminToken);

    TransportLimits limits;
    limits.threads = o.threads;
    limits.eventLoops = o.eventLoops;
    limits.maxConnections = o.maxConnections;
    limits.connectionsPerAddress = o.connectionsPerAddress;
    limits.maxHeadBytes = o.maxHeadBytes;
    limits.maxHeaderCount = o.maxHeaderCount;
    limits.requestSeconds = o.requestSeconds;
    limits.idleSeconds = o.idleSeconds;
    // The same bound that CheckBody documents for a request body.
    limits.maxBody = kMaxBody;
    impl.http = MakeTransport(o.transport, limits);
    if (!impl.http) return fail("no transport \"" + o.transport + "\" in this build");
    auto& http = *impl.http;
    // With o.port 0 the system picks the port, so the result is kept rather than the option.
    impl.port = http.Bind(o.host, o.port);
    if (impl.port <= 0) return fail("cannot bind " + o.host + ":" + std::to_string(o.port));
    impl.api->Register(http);
    impl.identityRoutes->Register(http);
    // Needs the bound port for its base address, hence after Bind; all routes are registered
    // before the transport starts serving.
    impl.cdn->Register(http, impl.Base());
    http.Start();
    impl.running = true;
    Log("listening on " + impl.Base());
    return true;
}

void GameServer::Stop() {
    auto& impl = *_impl;
    // Makes repeated calls harmless, such as an explicit Stop followed by the destructor's.
    if (!impl.running) return;
    impl.http->Stop();
    impl.running = false;
}

bool GameServer::IsRunning() const {
    return _impl->running;
}
int GameServer::Port() const {
    return _impl->port;
}
std::string GameServer::BaseUrl() const {
    return _impl->Base();
}
ConfigFlags GameServer::Flags() const {
    // Before Start has built the configuration routes the flags live in the options, from which
    // Start passes them on; afterwards the routes hold the current ones.
    return _impl->cdn ? _impl->cdn->Flags() : _impl->options.flags;
}
void GameServer::SetFlags(const ConfigFlags& flags) {
    if (_impl->cdn) {
        _impl->cdn->SetFlags(flags);
    } else {
        _impl->options.flags = flags;
    }
}
std::string GameServer::AdminToken() const {
    return _impl->adminToken;
}
std::filesystem::path GameServer::AdminTokenFile() const {
    // Worked out as in Start, so the path is known even before the file is written.
    return BesideDatabase(_impl->options.adminTokenFile, _impl->options.database, ".admin-token");
}
bool GameServer::ReloadContent(std::string* error) {
    auto& content = _impl->content;
    // Taken before Load, which updates this same catalogue in place.
    const std::size_t before = content.PicturesByGrade().size();
    std::string message;
    bool changed = false;
    if (!content.Load(_impl->options.contentDir, message, &changed)) {
        engine::PlatformLog::Error("gameserver: content read again was refused, the served one is kept: " +
                                   message);
        if (error) *error = message;
        return false;
    }
    // An unchanged list is a success too, but leaves no log line.
    if (changed) {
        Log("content read again: " + std::to_string(content.PicturesByGrade().size()) + " pictures (" +
            std::to_string(before) + " before)");
    }
    return true;
}

std::size_t GameServer::PictureCount() const {
    return _impl->content.PicturesByGrade().size();
}

std::vector<EndpointInfo> GameServer::ServedEndpoints() const {
    // Empty until Start has built the routes.
    return _impl->api ? _impl->api->Served() : std::vector<EndpointInfo>{};
}

}  // namespace gameserver
