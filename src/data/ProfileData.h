#pragma once
// The client's copy of the player's server-kept profile. Created empty with the content root and
// never cleared: each profile parse overwrites the fields its record carries.
//
// The derived values are computed on each read. "Now" is the device's Unix time from the root's
// clock (Entry's runtime), or the one passed in; the server's current time is estimated as that
// minus ServerTimeDeviation.

#include <cstdint>
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "data/DataList.h"
#include "data/League.h"
#include "data/LevelData.h"
#include "data/ProfileQuestData.h"
#include "data/RewardData.h"

class ProfileData {
  public:
    std::int32_t UserId = 0;
    std::string Nickname;
    std::string Icon;  // "icon_element_{n}"
    std::int32_t Coins = 0;
    std::int32_t Medals = 0;  // the player's score on the league leaderboard
    std::int32_t Stars = 0;
    bool IsTestUser = false;
    std::string ActivePromo;  // the last non-empty active promotion received
    std::int32_t CurrentLevelID = 0;
    std::int32_t WinCount = 0;
    std::int32_t WinstreakCount = 0;
    std::int64_t LastMatchTime = 0;         // Unix seconds of the last match; 0 for none
    double ServerTimeDeviation = 0;         // seconds the device clock is ahead of the server's
    std::int32_t GamesToUnlockLeagues = 0;  // 0 or less: leagues are open
    std::shared_ptr<::League> League;
    std::string CurrentPromoID;  // the same id as ActivePromo; the shop matches by this one
    std::int32_t RewardedAdsCount = 0;
    std::shared_ptr<ProfileQuestData> Quest;
    DataList<std::int32_t> TutorialSteps;  // completed tutorial types
    bool LeagueEnabled = false;  // false at each start of loading, true from the first current league
    RecordList<RewardData> Rewards;
    std::int32_t TimeModifier = 0;    // server-side time shift, seconds
    std::int32_t LastDailyBonus = 0;  // a key of Balance.DailyBonus
    bool AllowWhowRateUs = false;
    std::int32_t GamesToShowRateUs = 0;
    RecordList<LevelData> Levels;  // absent until a profile with levels arrives

    // Seconds the player still has to wait before the next match (positive), or no wait (zero or
    // negative): LastMatchTime + TimeBetweenMatches - the server's current time. 0 when
    // LastMatchTime is 0. The first form reads the root's clock and content balance.
    double MatchAwaitTime() const;
    double MatchAwaitTime(double deviceUnixNow, std::int32_t timeBetweenMatches) const;

    // The level with the smallest Id (the earliest of equal ids); null when there are no levels.
    std::shared_ptr<LevelData> CurrentLevel() const;

    // The server's current time as estimated on the device. The first form reads the root's clock
    // (an invalid-operation error when no root exists).
    DateTime UtcNow() const;
    DateTime UtcNow(double deviceUnixNow) const;
};
