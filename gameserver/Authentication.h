#pragma once
// The bearer tokens of the game server's players and the rate limits of requests.
//
// A token is issued at sign-in, stored as its SHA-256 (never in the clear) with its player and its
// expiry, and kept in memory once looked up. Memory holds only the sessions in use: once the table
// grows, the expired ones and those not used for kSessionIdleSeconds (of the server's clock) are
// dropped; a dropped session that has not expired is read from the store again when it comes back. A request
// spends from three budgets: its source address's (every route), its player's (every token of the player
// together) and, for the identity routes that make users, the address's budget of new identities. Over a
// budget: HTTP 429, logged at most once a minute per address. A sign-in spends from the budget of its
// identity (a handful a minute) and keeps only the player's newest few tokens: the older ones are
// revoked, here and in the store.

#include <httplib.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/loop/TimeSource.h"
#include "gameserver/GameServer.h"
#include "gameserver/RateLimiter.h"
#include "gameserver/Store.h"

namespace gameserver {

class Authentication {
  public:
    Authentication(Store& store, const engine::TimeSource& time, const GameServerOptions& options);

    // The player of the request's bearer token; 0 (with the answer written) when it is missing,
    // unknown or expired, or the player or the address is over its rate.
    int Authorize(const httplib::Request& req, httplib::Response& res);
    // False (with the answer written) when the request's address is over its rate.
    bool AllowAddress(const httplib::Request& req, httplib::Response& res);
    // False (with the answer written) when the address has made too many identities of late.
    bool AllowNewIdentity(const httplib::Request& req, httplib::Response& res);

    // False (with the answer written) when the identity `uid` has signed in too often of late.
    bool AllowSignIn(const std::string& uid, const httplib::Request& req, httplib::Response& res);
    // A new bearer token of the player, valid for the bearer lifetime; empty when it cannot be
    // stored. The player's tokens past the newest few are revoked.
    std::string IssueToken(int playerId);

    static constexpr double kRefusalLogSeconds = 60;

    static constexpr double kSessionIdleSeconds = 3600;
    // On a store shared with other processes, a kept session is read again this often (a sign-in
    // at another process may have revoked it).
    static constexpr double kSessionCheckSeconds = 60;
    // Sessions held in memory (for tests and tools).
    std::size_t SessionCount();

  private:
    using Digest = std::array<unsigned char, 32>;
    struct DigestHash {
        // A SHA-256 is spread evenly: its first bytes make a hash.
        std::size_t operator()(const Digest& d) const noexcept {
            std::size_t h;
            std::memcpy(&h, d.data(), sizeof h);
            return h;
        }
    };
    struct Session {
        int playerId = 0;
        double expires = 0;
        double used = 0;     // server clock of the last request
        double checked = 0;  // server clock of the last read from the store
    };
    // Keeps `session` under `digest`; called with the lock held.
    void Keep(const Digest& digest, const Session& session, double now);
    bool Limit(RateLimiter& limiter, const std::string& key, const httplib::Request& req,
               httplib::Response& res, const char* what);

    Store& _store;
    const engine::TimeSource& _time;
    double _bearerLifetime;
    bool _limited;
    RateLimiter _players;
    RateLimiter _addresses;
    RateLimiter _identities;
    RateLimiter _signIns;
    int _tokensPerPlayer;
    std::mutex _mutex;
    // Monotonic time of the last 429 logged per address.
    std::unordered_map<std::string, double> _refusalsLogged;
    std::unordered_map<Digest, Session, DigestHash> _sessions;  // by token hash
    std::size_t _pruneAt = 4096;
};

}  // namespace gameserver
