/*
 * Derives the match wait, the current level and the server's time from the stored fields, with the
 * argument-free forms fetching the clock and balance and passing them to the forms that do the
 * arithmetic.
 */
#include "data/ProfileData.h"

#include "core/Entry.h"
#include "core/InvalidOperationException.h"
#include "data/BalanceData.h"
#include "data/Content.h"
#include "engine/runtime/Runtime.h"

namespace {
double DeviceUnixNow() {
    auto* entry = Entry::Instance();
    if (!entry) throw InvalidOperationException("Entry wasn't created yet");
    return entry->Runtime().GetClock().UnixNow();
}
}  // namespace

double ProfileData::MatchAwaitTime() const {
    // Returns before the clock is read, so a profile without a match gives 0 even when no root
    // exists.
    if (LastMatchTime == 0) return 0;
    const auto* content = Entry::Content();
    const std::int32_t timeBetweenMatches =
        content && content->Balance ? content->Balance->TimeBetweenMatches : 0;
    return MatchAwaitTime(DeviceUnixNow(), timeBetweenMatches);
}

double ProfileData::MatchAwaitTime(double deviceUnixNow, std::int32_t timeBetweenMatches) const {
    if (LastMatchTime == 0) return 0;
    // With a last match at 1000, 60 seconds between matches, a device clock at 1030 and a
    // deviation of 10, the server's now is 1020 and the wait is 40.
    const double nextMatch = static_cast<double>(LastMatchTime) + timeBetweenMatches;
    return nextMatch - UtcNow(deviceUnixNow).time_since_epoch().count();
}

std::shared_ptr<LevelData> ProfileData::CurrentLevel() const {
    if (!Levels) return nullptr;
    std::shared_ptr<LevelData> best;
    for (const auto& level : *Levels)
        if (level && (!best || level->Id < best->Id)) best = level;
    return best;
}

DateTime ProfileData::UtcNow() const {
    return UtcNow(DeviceUnixNow());
}

DateTime ProfileData::UtcNow(double deviceUnixNow) const {
    return DateTime(std::chrono::duration<double>(deviceUnixNow - ServerTimeDeviation));
}
