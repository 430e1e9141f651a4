/*
 * Maps the game's tuning numbers to and from JSON with a single field list for both directions.
 * The record has no base, and its sections for costs, resources and lists are optional, so they
 * can be unset while the plain numbers fall back to 0.
 */
#include "protocol/ServerBalance.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "time_between_matches", r.time_between_matches);
    engine::json::Field(io, "coins_for_video_ads_rewards", r.coins_for_video_ads_rewards);
    engine::json::Field(io, "initial_resources", r.initial_resources);
    // A cost is a nested record, not a bare number: a penalty of 5 travels as an object whose
    // coins member is 5.
    engine::json::Field(io, "miss_penalty", r.miss_penalty);
    engine::json::Field(io, "reset_next_match_timer_cost", r.reset_next_match_timer_cost);
    engine::json::Field(io, "open_hint_cost", r.open_hint_cost);
    engine::json::Field(io, "daily_bonus", r.daily_bonus);
    engine::json::Field(io, "icons_max_count", r.icons_max_count);
    engine::json::Field(io, "rare_match_multiplier", r.rare_match_multiplier);
    engine::json::Field(io, "times_by_difficulty", r.times_by_difficulty);
    engine::json::Field(io, "scores_by_difficulty", r.scores_by_difficulty);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerBalance& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerBalance& record) {
    Fields(writer, record);
}
