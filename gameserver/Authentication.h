#pragma once
// The bearer tokens of the game server's players and the rate limits of requests.
//
// A token is issued at sign-in, stored as its SHA-256 (never in the clear) with its player and its
// expiry, and kept in memory once looked up. A request spends from three budgets: its source
// address's (every route), its player's (every token of the player together) and, for the identity
// routes that make users, the address's budget of new identities. Over a budget: HTTP 429.

#include <httplib.h>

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

    // A new bearer token of the player, valid for the bearer lifetime; empty when it cannot be stored.
    std::string IssueToken(int playerId);

  private:
    struct Session {
        int playerId = 0;
        double expires = 0;
    };
    bool Limit(RateLimiter& limiter, const std::string& key, const httplib::Request& req,
               httplib::Response& res, const char* what);

    Store& _store;
    const engine::TimeSource& _time;
    double _bearerLifetime;
    bool _limited;
    RateLimiter _players;
    RateLimiter _addresses;
    RateLimiter _identities;
    std::mutex _mutex;
    std::unordered_map<std::string, Session> _sessions;  // by token hash
};

}  // namespace gameserver
