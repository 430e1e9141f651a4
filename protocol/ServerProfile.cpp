/*
 * Carries the whole player profile between JSON and its record, with one field list for both
 * directions. It only transfers values: applying them, and treating an absent one as no change, is
 * left to whoever uses the record.
 */
#include "protocol/ServerProfile.h"

#include "engine/data/JsonFields.h"

namespace {
// Listed in name order, the order the members are written in.
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "active_promo", r.active_promo);
    engine::json::Field(io, "allow_show_rate_us", r.allow_show_rate_us);
    engine::json::Field(io, "current_level", r.current_level);
    engine::json::Field(io, "games_to_show_rate_us", r.games_to_show_rate_us);
    engine::json::Field(io, "games_to_unlock_leagues", r.games_to_unlock_leagues);
    engine::json::Field(io, "icon", r.icon);
    engine::json::Field(io, "is_test_user", r.is_test_user);
    engine::json::Field(io, "last_daily_bonus", r.last_daily_bonus);
    engine::json::Field(io, "last_match_time", r.last_match_time);
    engine::json::Field(io, "league", r.league);
    engine::json::Field(io, "nickname", r.nickname);
    engine::json::Field(io, "p_comics", r.p_comics);
    engine::json::Field(io, "p_levels", r.p_levels);
    engine::json::Field(io, "p_rewards", r.p_rewards);
    engine::json::Field(io, "p_vanity_items", r.p_vanity_items);
    engine::json::Field(io, "quests", r.quests);
    engine::json::Field(io, "resources", r.resources);
    // Name order here is by character code: the underscore sorts before the letter e, so
    // "reward_ads_count" comes ahead of "rewarded_ads_count". Both counts are passed on separately
    // and nothing here merges them, so the precedence has to be applied by the record's user.
    engine::json::Field(io, "reward_ads_count", r.reward_ads_count);
    engine::json::Field(io, "rewarded_ads_count", r.rewarded_ads_count);
    engine::json::Field(io, "server_time", r.server_time);
    engine::json::Field(io, "time_modifier", r.time_modifier);
    engine::json::Field(io, "tutor_steps", r.tutor_steps);
    engine::json::Field(io, "user_id", r.user_id);
    // The same rule puts "win_count" before "winstreak_count".
    engine::json::Field(io, "win_count", r.win_count);
    engine::json::Field(io, "winstreak_count", r.winstreak_count);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerProfile& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerProfile& record) {
    Fields(writer, record);
}
