#pragma once
// The kind of a reward waiting to be taken. Unknown numbers from the server are kept.

#include <cstdint>

enum class RewardType : std::int32_t {
    Other = 0,
    DailyReward = 1,
    QuestReward = 2,
    LeagueReward = 3,
};
