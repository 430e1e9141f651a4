#include "gameserver/Authentication.h"

#include "gameserver/Crypto.h"
#include "gameserver/HttpAnswers.h"

namespace gameserver {

Authentication::Authentication(Store& store, const engine::TimeSource& time, const GameServerOptions& options)
    : _store(store),
      _time(time),
      _bearerLifetime(options.bearerLifetimeSeconds),
      _limited(options.rateLimitPerSecond > 0),
      _players(time, options.rateLimitPerSecond, options.rateLimitBurst, &store, "player:"),
      _addresses(time, options.addressRateLimitPerSecond, options.addressRateLimitBurst, &store, "address:"),
      _identities(time, options.identityRateLimitPerSecond, options.identityRateLimitBurst, &store,
                  "identity:") {}

bool Authentication::Limit(RateLimiter& limiter, const std::string& key, const httplib::Request& req,
                           httplib::Response& res, const char* what) {
    if (!_limited || limiter.Allow(key)) return true;
    Warn(req.path + ": rate limit of " + what);
    Answer(res, 429, 429, "too many requests");
    return false;
}

bool Authentication::AllowAddress(const httplib::Request& req, httplib::Response& res) {
    return Limit(_addresses, req.remote_addr, req, res, ("address " + req.remote_addr).c_str());
}

bool Authentication::AllowNewIdentity(const httplib::Request& req, httplib::Response& res) {
    return Limit(_identities, req.remote_addr, req, res, ("new identities of " + req.remote_addr).c_str());
}

int Authentication::Authorize(const httplib::Request& req, httplib::Response& res) {
    if (!AllowAddress(req, res)) return 0;
    const std::string& header = req.get_header_value("Authorization");
    const std::string_view prefix = "Bearer ";
    if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0 ||
        header.size() > 512) {
        Warn(req.path + ": no bearer token");
        Answer(res, 401, 401, "a bearer token is required");
        return 0;
    }
    const std::string hash = Sha256Hex(header.substr(prefix.size()));
    Session session;
    {
        std::lock_guard lock(_mutex);
        const auto it = _sessions.find(hash);
        if (it != _sessions.end()) session = it->second;
    }
    if (session.playerId == 0) {
        if (const auto row = _store.Token(hash)) {
            session = Session{row->first, row->second};
            std::lock_guard lock(_mutex);
            _sessions[hash] = session;
        }
    }
    if (session.playerId == 0 || session.expires <= _time.Unix()) {
        Warn(req.path + ": unknown or expired bearer token");
        Answer(res, 401, 401, "the bearer token is unknown or expired");
        return 0;
    }
    if (!Limit(_players, std::to_string(session.playerId), req, res,
               ("player " + std::to_string(session.playerId)).c_str()))
        return 0;
    return session.playerId;
}

std::string Authentication::IssueToken(int playerId) {
    const std::string token = RandomHex(32);
    const std::string hash = Sha256Hex(token);
    const double expires = _time.Unix() + _bearerLifetime;
    if (!_store.InsertToken(hash, playerId, expires)) return {};
    std::lock_guard lock(_mutex);
    _sessions[hash] = Session{playerId, expires};
    return token;
}

}  // namespace gameserver
