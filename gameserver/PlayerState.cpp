#include "gameserver/PlayerState.h"

#include <nlohmann/json.hpp>

#include "gameserver/JsonText.h"

namespace gameserver {

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RewardPosition, type, value, parameters)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Reward, id, type, quest, positions)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Rival, nickname, icon, finalScore, delay)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LeaguePeriod, leagueId, start, end, rivals)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RivalScore, nickname, icon, score)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PreviousPeriod, score, place, rivals, changed, seen)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ActiveMatch, id, level, special, finishedPictures)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(QuestGoalProgress, id, progress)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(VanityState, current, maxOpen)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PlayerState, id, nickname, icon, coins, stars, medals,
                                                testUser, timeModifier, level, winCount, winstreak,
                                                lastMatchTime, gamesToUnlockLeagues, allowRateUs,
                                                gamesToShowRateUs, activePromo, tutorSteps, lastDailyBonus,
                                                dailyBonusDay, adsLeft, adsDay, questStartDay, questDay,
                                                questFinished, goals, vanity, rewards, nextRewardId,
                                                hasLeague, league, hasPrevious, previous, hasMatch, match)

std::string SaveState(const PlayerState& state) {
    return StateText(state);
}

std::string SaveFrequentPart(const PlayerState& state) {
    return StateText(state, StatePart::Frequent);
}

std::string SaveRarePart(const PlayerState& state) {
    return StateText(state, StatePart::Rare);
}

bool SameRarePart(const PlayerState& a, const PlayerState& b) {
    return a.hasLeague == b.hasLeague && a.league == b.league && a.hasPrevious == b.hasPrevious &&
           a.previous == b.previous && a.rewards == b.rewards && a.tutorSteps == b.tutorSteps &&
           a.vanity == b.vanity;
}

bool LoadState(const std::string& text, PlayerState& state) {
    return LoadState(text, nullptr, state);
}

bool LoadState(const std::string& text, const std::string* rare, PlayerState& state) {
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("id")) return false;
    if (rare) {
        const auto part = nlohmann::json::parse(*rare, nullptr, false);
        if (!part.is_object()) return false;
        json.update(part);
    }
    try {
        state = json.get<PlayerState>();
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    return true;
}

}  // namespace gameserver
