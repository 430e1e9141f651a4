/*
 * Builds a fresh league object from the optional current and previous periods and swaps it into
 * the profile whole, so a period the record lacks doesn't keep its earlier value.
 */
#include "data/ProfileLeagueParser.h"

#include "data/Content.h"

namespace {
// A missing list gives null while an empty one gives an empty list, so readers can tell the two
// apart.
DataList<LeagueBot> Rivals(const std::optional<std::vector<LeagueBot>>& rivals) {
    return rivals ? std::make_shared<std::vector<LeagueBot>>(*rivals) : nullptr;
}
}  // namespace

bool ProfileLeagueParser::Parse(const ServerProfile& data, std::string&) {
    if (!data.league) return true;
    ProfileData& profile = *Data.Profile;
    auto league = std::make_shared<::League>();
    if (const auto& server = data.league->current) {
        // This parser just switches the flag on; a later record without a current period leaves it
        // as it was.
        profile.LeagueEnabled = true;
        auto current = std::make_shared<CurrentLeague>();
        current->LeagueId = server->league_id;
        current->Score = server->score;
        current->Place = server->place;
        current->StarsBonus = server->modifier;
        current->SeconsToEnd = server->remain_seconds;
        current->Rivals = Rivals(server->rivals);
        league->Current = std::move(current);
    }
    if (const auto& server = data.league->previous) {
        auto previous = std::make_shared<PreviousLeague>();
        previous->Score = server->score;
        previous->Place = server->place;
        previous->LeagueChanged = server->league_changed;
        previous->Seen = server->seen;
        previous->Rivals = Rivals(server->rivals);
        league->Previous = std::move(previous);
    }
    profile.League = std::move(league);
    return true;
}
