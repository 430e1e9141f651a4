/*
 * Copies a server profile onto the shared ProfileData, testing most fields for presence so that a
 * partial record leaves earlier values standing. An active promotion also decides which shop packs
 * are available, so the promotions and packs must be loaded before such a record is parsed. Parse
 * always returns true and leaves the error text untouched.
 */
#include "data/MainProfileParser.h"

#include "core/Entry.h"
#include "data/Content.h"
#include "engine/runtime/Runtime.h"

bool MainProfileParser::Parse(const ServerProfile& data, std::string&) {
    ProfileData& profile = *Data.Profile;
    if (data.user_id) profile.UserId = *data.user_id;
    if (!data.nickname.empty()) profile.Nickname = data.nickname;
    // An icon name without "element" is replaced by the default icon; an empty one keeps the
    // current icon.
    if (!data.icon.empty())
        profile.Icon =
            data.icon.find("element") != std::string::npos ? data.icon : std::string("icon_element_1");
    if (data.resources) {
        if (data.resources->coins) profile.Coins = *data.resources->coins;
        if (data.resources->medals) profile.Medals = *data.resources->medals;
        if (data.resources->stars) profile.Stars = *data.resources->stars;
    }
    if (data.reward_ads_count) profile.RewardedAdsCount = *data.reward_ads_count;
    // A repeated server time is skipped because the device clock has moved on since. With server
    // time 1000 and clock 1005 the deviation is 5; parsing the same record at 1065 would make it
    // 65.
    if (data.server_time && *data.server_time != _lastServerTime) {
        if (auto* entry = Entry::Instance()) {
            _lastServerTime = *data.server_time;
            // Positive when the device clock is ahead of the server's.
            profile.ServerTimeDeviation = entry->Runtime().GetClock().UnixNow() - *data.server_time;
        } else {
            Entry::Log(LogErrorType::Warning, "No clock to compare the server time with");
        }
    }
    if (!data.active_promo.empty()) profile.CurrentPromoID = data.active_promo;
    if (data.last_match_time) profile.LastMatchTime = *data.last_match_time;
    if (data.games_to_unlock_leagues) profile.GamesToUnlockLeagues = *data.games_to_unlock_leagues;
    // Runs after reward_ads_count, so this value wins when the record has both.
    if (data.rewarded_ads_count) profile.RewardedAdsCount = *data.rewarded_ads_count;
    if (data.current_level) profile.CurrentLevelID = *data.current_level;
    if (data.win_count) profile.WinCount = *data.win_count;
    if (data.winstreak_count) profile.WinstreakCount = *data.winstreak_count;
    if (data.is_test_user) profile.IsTestUser = *data.is_test_user;
    if (data.time_modifier) profile.TimeModifier = *data.time_modifier;
    if (data.last_daily_bonus) profile.LastDailyBonus = *data.last_daily_bonus;
    profile.AllowWhowRateUs = data.allow_show_rate_us;
    if (data.games_to_show_rate_us) profile.GamesToShowRateUs = *data.games_to_show_rate_us;

    if (!data.active_promo.empty()) {
        profile.ActivePromo = data.active_promo;
        const auto promo = Data.GetPromo(data.active_promo);
        // Every pack is set anew, so packs of an earlier promotion lose their offer. If the
        // promotion is not found or has no positions, all packs become unavailable.
        for (const auto& pack : *Data.ShopPacks) {
            bool offered = false;
            if (promo && promo->promo_positions)
                for (const auto& position : *promo->promo_positions)
                    if (position && position->Pack == pack->Id) offered = true;
            pack->Available = offered;
        }
    }
    return true;
}
