/*
 * Builds a new league list in server order and swaps it in once complete. An absent or empty
 * section counts as no update, so it cannot clear the ladder.
 */
#include "data/ContentLeagueParser.h"

#include "data/Content.h"

bool ContentLeagueParser::Parse(const ServerContent& data, std::string&) {
    if (!data.league || data.league->empty()) return true;
    auto leagues = MakeDataList<std::shared_ptr<LeagueData>>();
    for (const ServerLeague& server : *data.league) {
        auto league = std::make_shared<LeagueData>();
        league->Id = server.id;
        league->Title = server.title;
        // Without a bonus list StarsBonus keeps its LeagueData default.
        if (server.stars_bonus)
            league->StarsBonus = std::make_shared<std::vector<std::int32_t>>(*server.stars_bonus);
        league->Order = server.order;
        leagues->push_back(std::move(league));
    }
    Data.League = std::move(leagues);
    return true;
}
