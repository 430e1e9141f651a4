/*
 * Decides whether a request may go on, and for which player. Authorize spends the address's
 * budget, hashes the bearer token, looks it up in memory and then in the store, and finally spends
 * the player's budget; IssueToken fills both places for a new token. One mutex guards the session
 * table and the log times, and it is not held during the store calls made here, so a slow store
 * does not block other requests' lookups. Keep relies on its caller holding that mutex.
 */
#include "gameserver/Authentication.h"

#include <algorithm>

#include "gameserver/Crypto.h"
#include "gameserver/HttpAnswers.h"

namespace gameserver {

// A rateLimitPerSecond of zero or less switches off all four budgets, not just the players'. The
// sign-in allowance is given per minute, so it is divided by 60 for the limiter, with the full
// minute's allowance as the burst. A negative tokensPerPlayer counts as 0, which turns revoking
// off.
Authentication::Authentication(Store& store, const engine::TimeSource& time, const GameServerOptions& options)
    : _store(store),
      _time(time),
      _bearerLifetime(options.bearerLifetimeSeconds),
      _limited(options.rateLimitPerSecond > 0),
      _players(time, options.rateLimitPerSecond, options.rateLimitBurst, &store, "player:"),
      _addresses(time, options.addressRateLimitPerSecond, options.addressRateLimitBurst, &store, "address:"),
      _identities(time, options.identityRateLimitPerSecond, options.identityRateLimitBurst, &store,
                  "identity:"),
      _signIns(time, options.signInsPerMinute / 60, options.signInsPerMinute, &store, "sign-in:"),
      _tokensPerPlayer(std::max(0, options.tokensPerPlayer)) {}

// Spends one request from `limiter` under `key`, or answers 429. The log times are kept by address
// alone, so refusals by different budgets share one line a minute. For an address logged at second
// 100, a refusal at 130 is silent and one at 160 is logged again.
bool Authentication::Limit(RateLimiter& limiter, const std::string& key, const httplib::Request& req,
                           httplib::Response& res, const char* what) {
    if (!_limited || limiter.Allow(key)) return true;
    // A client over its budget sends on: one line a minute per address tells as much as a line
    // per request.
    const double now = _time.Monotonic();
    bool log = false;
    {
        std::lock_guard lock(_mutex);
        // Entries a minute old or more would allow a new line anyway, so dropping them does not
        // change what is logged.
        if (_refusalsLogged.size() >= 4096) {
            std::erase_if(_refusalsLogged,
                          [&](const auto& entry) { return now - entry.second >= kRefusalLogSeconds; });
        }
        const auto [it, fresh] = _refusalsLogged.try_emplace(req.remote_addr, now);
        if (fresh || now - it->second >= kRefusalLogSeconds) {
            it->second = now;
            log = true;
        }
    }
    if (log) Warn(req.path + ": rate limit of " + what + " (logged once a minute per address)");
    Answer(res, 429, 429, "too many requests");
    return false;
}

bool Authentication::AllowSignIn(const std::string& uid, const httplib::Request& req,
                                 httplib::Response& res) {
    return Limit(_signIns, uid, req, res, "sign-ins of an identity");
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
    // The prefix is 7 characters, so a header of exactly "Bearer " has no token and is refused.
    // The upper bound of 512 keeps oversized headers from being hashed.
    if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0 ||
        header.size() > 512) {
        Warn(req.path + ": no bearer token");
        Answer(res, 401, 401, "a bearer token is required");
        return 0;
    }
    const Digest digest = Sha256(std::string_view(header).substr(prefix.size()));
    const double now = _time.Unix();
    Session session;
    {
        std::lock_guard lock(_mutex);
        const auto it = _sessions.find(digest);
        // Another process sharing the store may have revoked it: read again now and then.
        if (it != _sessions.end() && (!_store.Shared() || now - it->second.checked < kSessionCheckSeconds)) {
            it->second.used = now;
            session = it->second;
        }
    }
    // playerId 0 means memory gave no usable session. A token the store no longer knows is also
    // erased from memory, which is how a revocation by another process takes effect here.
    if (session.playerId == 0) {
        const auto row = _store.Token(ToHex(digest.data(), digest.size()));
        std::lock_guard lock(_mutex);
        if (row) {
            session = Session{row->first, row->second, now, now};
            if (session.expires > now) Keep(digest, session, now);
        } else {
            _sessions.erase(digest);
        }
    }
    // Covers both sources: a session kept in memory may have expired since it was stored. One that
    // expires exactly now is already refused.
    if (session.playerId == 0 || session.expires <= now) {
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
    const Digest digest = Sha256(token);
    const double now = _time.Unix();
    const double expires = now + _bearerLifetime;
    const std::string hash = ToHex(digest.data(), digest.size());
    // The store comes first: if it fails, nothing is kept in memory and no older token is revoked.
    if (!_store.InsertToken(hash, playerId, expires)) return {};
    const auto revoked = _tokensPerPlayer > 0 ? _store.RevokeOldTokens(playerId, hash, _tokensPerPlayer)
                                              : std::vector<std::string>{};
    std::lock_guard lock(_mutex);
    if (!revoked.empty()) {
        // The store names revoked tokens by hex hash while the table is keyed by raw digest, hence
        // the conversion. The player is compared first, so other players' entries are skipped
        // without it.
        std::erase_if(_sessions, [&](const auto& entry) {
            return entry.second.playerId == playerId &&
                   std::find(revoked.begin(), revoked.end(), ToHex(entry.first.data(), entry.first.size())) !=
                       revoked.end();
        });
    }
    Keep(digest, Session{playerId, expires, now, now}, now);
    return token;
}

void Authentication::Keep(const Digest& digest, const Session& session, double now) {
    if (_sessions.size() >= _pruneAt) {
        std::erase_if(_sessions, [&](const auto& entry) {
            return entry.second.expires <= now || now - entry.second.used >= kSessionIdleSeconds;
        });
        // Doubling spreads the cost of the full scans: with 5000 sessions left the next scan comes
        // at 10000, with 1000 left at 4096.
        _pruneAt = std::max<std::size_t>(4096, _sessions.size() * 2);
    }
    _sessions[digest] = session;
}

std::size_t Authentication::SessionCount() {
    std::lock_guard lock(_mutex);
    return _sessions.size();
}

}  // namespace gameserver
