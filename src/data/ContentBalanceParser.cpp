/*
 * Turns the balance section of a content record into a new BalanceData and swaps it in as the last
 * step. A record without that section is accepted and leaves the current balance alone, while a
 * missing cost record rejects it before anything is written.
 */
#include "data/ContentBalanceParser.h"

#include "data/Content.h"

namespace {
// Keeps absent and empty apart: no list gives a null pointer, an empty list gives an empty one.
DataList<std::int32_t> Copy(const std::optional<std::vector<std::int32_t>>& list) {
    return list ? std::make_shared<std::vector<std::int32_t>>(*list) : nullptr;
}
}  // namespace

bool ContentBalanceParser::Parse(const ServerContent& data, std::string& error) {
    if (!data.balance) return true;
    const ServerBalance& server = *data.balance;
    if (!server.miss_penalty || !server.reset_next_match_timer_cost || !server.open_hint_cost) {
        // Names only the first gap in this order: if the timer cost and the hint cost are both
        // missing, the error mentions the timer cost.
        error = !server.miss_penalty                  ? "balance.miss_penalty is missing"
                : !server.reset_next_match_timer_cost ? "balance.reset_next_match_timer_cost is missing"
                                                      : "balance.open_hint_cost is missing";
        return false;
    }
    auto balance = std::make_shared<BalanceData>();
    balance->TimeBetweenMatches = server.time_between_matches;
    balance->CoinsForVideoReward = server.coins_for_video_ads_rewards;
    balance->MissPenaltyCost = server.miss_penalty->coins;
    balance->ResetNextMatchTimerCost = server.reset_next_match_timer_cost->coins;
    balance->OpenHintCosts = server.open_hint_cost->coins;
    // When the server sends no daily bonus, the new record keeps BalanceData's default, not the
    // value from the previous balance.
    if (server.daily_bonus) balance->DailyBonus = *server.daily_bonus;
    balance->IconsMaxCount = server.icons_max_count;
    balance->RareMatchMultiplier = server.rare_match_multiplier;
    balance->TimesByDifficulty = Copy(server.times_by_difficulty);
    balance->ScoresByDifficulty = Copy(server.scores_by_difficulty);
    Data.Balance = std::move(balance);
    return true;
}
