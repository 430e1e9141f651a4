#pragma once
// Game-balance numbers.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "protocol/ServerBalanceCosts.h"
#include "protocol/ServerBalanceResources.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerBalance {
    std::int32_t time_between_matches = 0;         // seconds to wait after a match before the next one
    std::int32_t coins_for_video_ads_rewards = 0;  // coins for one rewarded video
    std::optional<ServerBalanceResources> initial_resources;  // not read by the client
    std::optional<ServerBalanceCosts> miss_penalty;           // coins to pay off the miss penalty
    std::optional<ServerBalanceCosts>
        reset_next_match_timer_cost;                   // coins to skip the wait before the next match
    std::optional<ServerBalanceCosts> open_hint_cost;  // coins per hint
    std::optional<std::map<std::int32_t, ServerBalanceCosts>> daily_bonus;  // daily bonus coins by day number
    std::int32_t icons_max_count = 0;                                       // number of profile icons
    std::int32_t rare_match_multiplier = 0;                                 // multiplier of a rare match
    std::optional<std::vector<std::int32_t>> times_by_difficulty;  // one time value per picture difficulty
    std::optional<std::vector<std::int32_t>>
        scores_by_difficulty;  // one score value per difference difficulty
};

void ReadJson(engine::JsonReader& reader, ServerBalance& record);
void WriteJson(engine::JsonWriter& writer, const ServerBalance& record);
