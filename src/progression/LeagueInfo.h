#pragma once
// Lookups the league screens share, all on the content and profile as they stand (the client does
// no league arithmetic of its own).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/LeagueData.h"
#include "data/VanityData.h"
#include "protocol/LeagueBot.h"

class Content;
class ProfileData;

namespace LeagueInfo {
// The league of that id, or null.
std::shared_ptr<LeagueData> League(const Content& content, int leagueId);
// The player's current league id (0 without a current period).
int CurrentLeagueId(const ProfileData& profile);
// The first entry of the league's star bonus list, when the league and the entry exist.
std::optional<int> FirstStarsBonus(const LeagueData* league);
// The vanity item the league unlocks (LeagueToOpen), or null.
std::shared_ptr<VanityData> VanityOf(const Content& content, int leagueId);
// The icon resource of the item's highest grade; empty without one.
std::string IconOf(const VanityData* item);
// The leaderboard: the current period's rivals followed by the player (icon, nickname or
// `youLabel` when it is empty, the profile's medals), ordered by score, highest first; equal
// scores keep their order, so the player comes after rivals of the same score.
std::vector<LeagueBot> Leaderboard(const ProfileData& profile, const std::string& youLabel);
}  // namespace LeagueInfo
