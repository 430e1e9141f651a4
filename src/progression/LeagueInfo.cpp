/*
 * Answers league questions by scanning the content lists and the profile in order, with nothing
 * cached, so a later call sees changed data. Missing lists, null entries and unknown ids end in
 * null, nullopt, 0 or an empty string instead of an error. Leaderboard sorts its own copy of the
 * rivals, so the profile keeps its order.
 */
#include "progression/LeagueInfo.h"

#include <algorithm>

#include "data/Content.h"

namespace LeagueInfo {

std::shared_ptr<LeagueData> League(const Content& content, int leagueId) {
    if (!content.League) return nullptr;
    for (const auto& league : *content.League)
        if (league && league->Id == leagueId) return league;
    return nullptr;
}

int CurrentLeagueId(const ProfileData& profile) {
    return profile.League && profile.League->Current ? profile.League->Current->LeagueId : 0;
}

std::optional<int> FirstStarsBonus(const LeagueData* league) {
    if (!league || !league->StarsBonus || league->StarsBonus->empty()) return std::nullopt;
    return league->StarsBonus->front();
}

std::shared_ptr<VanityData> VanityOf(const Content& content, int leagueId) {
    if (!content.Vanity) return nullptr;
    for (const auto& item : *content.Vanity)
        if (item && item->LeagueToOpen == leagueId) return item;
    return nullptr;
}

std::string IconOf(const VanityData* item) {
    if (!item || !item->Grades) return {};
    const VanityGrade* best = nullptr;
    // The strict comparison keeps the earlier of two equal grades: indexes 1, 3, 3 give the icon
    // of the second entry.
    for (const auto& grade : *item->Grades)
        if (grade && (!best || grade->GradeIndex > best->GradeIndex)) best = grade.get();
    return best ? best->IconResId : std::string{};
}

std::vector<LeagueBot> Leaderboard(const ProfileData& profile, const std::string& youLabel) {
    std::vector<LeagueBot> entries;
    if (profile.League && profile.League->Current && profile.League->Current->Rivals)
        entries = *profile.League->Current->Rivals;
    LeagueBot player;
    player.icon = profile.Icon;
    player.nickname = profile.Nickname.empty() ? youLabel : profile.Nickname;
    player.score = profile.Medals;
    player.is_player = true;
    entries.push_back(player);
    // The player was appended last and the sort is stable: rivals with 50 and 30 and a player with
    // 30 put the player third.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LeagueBot& a, const LeagueBot& b) { return a.score > b.score; });
    return entries;
}

}  // namespace LeagueInfo
