#pragma once
// Request budgets by key (a player, a source address): each key holds up to `burst` requests and
// gets `perSecond` back every second, on the given time source's monotonic clock (so a test steps
// the refill by hand). A rate of 0 or less lets everything through. Thread-safe.
//
// Given a store shared by several server processes, the budgets are kept in its database under
// `name` + key (on the time source's real clock, which all the processes share), so a player
// or an address has one budget whichever process serves it.
//
//   RateLimiter limiter(time, 20, 60);
//   if (!limiter.Allow("player:7")) answer 429;

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/loop/TimeSource.h"
#include "gameserver/Store.h"

namespace gameserver {

class RateLimiter {
  public:
    RateLimiter(const engine::TimeSource& time, double perSecond, double burst, Store* shared = nullptr,
                std::string name = {});

    // Takes one request from the budget of `key`; false (taking nothing) when it is spent.
    bool Allow(const std::string& key);

  private:
    struct Bucket {
        double tokens = 0;
        double last = 0;  // monotonic seconds of the last refill
    };
    // Full budgets tell nothing: they are dropped when the table grows, so keys never seen again
    // do not pile up.
    void Prune(double now);

    const engine::TimeSource& _time;
    double _perSecond;
    double _burst;
    Store* _shared;
    std::string _name;
    std::mutex _mutex;
    std::unordered_map<std::string, Bucket> _buckets;
    std::size_t _pruneAt = 4096;
};

}  // namespace gameserver
