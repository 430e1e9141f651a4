/*
 * Keeps a token bucket for each key and takes one token for each request let through. With a
 * shared store, the store decides and the local table and mutex stay idle.
 */
#include "gameserver/RateLimiter.h"

#include <algorithm>
#include <utility>

namespace gameserver {

RateLimiter::RateLimiter(const engine::TimeSource& time, double perSecond, double burst, Store* shared,
                         std::string name)
    : _time(time),
      _perSecond(perSecond),
      _burst(std::max(1.0, burst)),
      _shared(shared && shared->Shared() ? shared : nullptr),
      _name(std::move(name)) {}

bool RateLimiter::Allow(const std::string& key) {
    if (_perSecond <= 0) return true;
    if (_shared) return _shared->TakeFromBudget(_name + key, _perSecond, _burst, _time.Unix());
    const double now = _time.Monotonic();
    std::lock_guard lock(_mutex);
    if (_buckets.size() >= _pruneAt) Prune(now);
    auto [it, fresh] = _buckets.try_emplace(key, Bucket{_burst, now});
    Bucket& bucket = it->second;
    if (!fresh) {
        // Refills lazily: at 20 per second with a burst of 60, 10 tokens become 20 after half a
        // second.
        bucket.tokens = std::min(_burst, bucket.tokens + std::max(0.0, now - bucket.last) * _perSecond);
        bucket.last = now;
    }
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

void RateLimiter::Prune(double now) {
    std::erase_if(_buckets, [&](const auto& entry) {
        // A bucket that would be full by now equals a fresh one, so dropping it changes no answer.
        return entry.second.tokens + (now - entry.second.last) * _perSecond >= _burst;
    });
    _pruneAt = std::max<std::size_t>(4096, _buckets.size() * 2);
}

}  // namespace gameserver
