#pragma once
// The player's profile. Optional fields that are absent or null mean no change.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "protocol/ServerProfileLeague.h"
#include "protocol/ServerProfileLevel.h"
#include "protocol/ServerProfileQuest.h"
#include "protocol/ServerProfileResources.h"
#include "protocol/ServerProfileRewards.h"
#include "protocol/ServerProfileVanity.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerProfile {
    std::optional<std::int32_t> user_id;
    std::string icon;  // resource id of the profile icon
    std::string nickname;
    std::optional<ServerProfileResources> resources;
    std::optional<bool> is_test_user;
    std::optional<std::int32_t> time_modifier;  // server-side shift of the player's clock, seconds
    std::optional<std::int32_t>
        last_daily_bonus;  // day number of the last daily bonus (a key of daily_bonus)
    std::optional<std::int32_t> current_level;
    std::optional<std::int32_t> win_count;
    std::optional<std::int32_t> winstreak_count;
    std::optional<std::int32_t> rewarded_ads_count;  // rewarded videos still available
    std::string active_promo;                        // id of the active promotion, empty when none
    std::optional<std::int32_t>
        reward_ads_count;  // the same count under another name; rewarded_ads_count wins
    std::optional<std::int32_t> games_to_unlock_leagues;
    bool allow_show_rate_us = false;  // not optional: absent means false
    std::optional<std::int32_t> games_to_show_rate_us;
    std::optional<std::map<std::int32_t, ServerProfileLevel>> p_levels;  // levels keyed by level id
    std::optional<ServerProfileLeague> league;
    std::optional<std::int64_t> last_match_time;  // Unix seconds of the last match
    std::optional<std::vector<ServerProfileVanity>> p_vanity_items;
    std::optional<ServerProfileQuest> quests;
    std::optional<std::vector<std::int32_t>> tutor_steps;  // completed tutorial step ids
    std::optional<std::vector<std::int32_t>> p_comics;     // not read by the client
    std::optional<double> server_time;                     // the server's Unix time in seconds
    std::optional<std::vector<ServerProfileRewards>> p_rewards;
};

void ReadJson(engine::JsonReader& reader, ServerProfile& record);
void WriteJson(engine::JsonWriter& writer, const ServerProfile& record);
