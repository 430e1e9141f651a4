#pragma once
// The game content the server plays by: the content folder's catalogue (the wire's content record)
// and configuration template, with the look-up tables the rules need.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "protocol/ServerContent.h"

namespace gameserver {

struct PictureInfo {
    std::string id;
    int difficulty = 0;
    std::vector<int> differences;  // difficulty of each difference
    std::vector<int> scores;       // medals of each difference (multiplier 1)
    int seconds = 0;               // the picture's timer: the most seconds of time bonus
    int medalBound = 0;            // the most medals one finish of this picture can give (multiplier 1)
};

class ContentCatalog {
  public:
    // Reads DIR/server/content.json and DIR/server/main_config.json. False with `error` set when a
    // file is missing or damaged, or the catalogue has no playable picture.
    bool Load(const std::filesystem::path& contentDir, std::string& error);

    const ServerContent& Wire() const { return _wire; }
    const nlohmann::json& ConfigTemplate() const { return _config; }
    const std::filesystem::path& BundlesRoot() const { return _bundles; }
    std::int64_t Version() const { return _version; }

    const ServerBalance& Balance() const { return _balance; }
    int HintCost() const;
    int MissPenaltyCost() const;
    int ResetTimerCost() const;
    int RareMultiplier() const {
        return _balance.rare_match_multiplier > 0 ? _balance.rare_match_multiplier : 1;
    }

    const PictureInfo* Picture(const std::string& id) const;
    // The rounds of level `level` (1-based): one round of two or three catalogue pictures.
    std::vector<std::vector<std::string>> LevelRounds(int level) const;
    int LevelMedalBound(int level, bool special) const;
    int AverageLevelMedalBound() const;

    // Leagues in ladder order (by `order`).
    const std::vector<ServerLeague>& Leagues() const { return _leagues; }
    const ServerLeague* League(int id) const;
    // The league after `id` on the ladder, or null at the top.
    const ServerLeague* NextLeague(int id) const;
    int LeagueIndex(int id) const;  // position on the ladder, -1 when unknown

    // Quest calendar in day order, and the goals by id.
    const std::vector<ServerQuest>& QuestDays() const { return _questDays; }
    const ServerQuestGoal* Goal(int id) const;
    // Today's goals for the calendar's `dayIndex`-th day since the player's start.
    std::vector<int> GoalsForDay(std::int64_t dayIndex) const;

    // Daily bonus days in key order.
    const std::vector<std::pair<int, int>>& DailyBonus() const { return _dailyBonus; }

    const ServerVanityItem* Vanity(int id) const;
    std::string DefaultPromo() const;

  private:
    ServerContent _wire;
    ServerBalance _balance;
    nlohmann::json _config;
    std::filesystem::path _bundles;
    std::int64_t _version = 0;
    std::vector<PictureInfo> _pictures;
    std::map<std::string, std::size_t> _pictureIndex;
    std::vector<ServerLeague> _leagues;
    std::vector<ServerQuest> _questDays;
    std::map<int, ServerQuestGoal> _goals;
    std::vector<std::pair<int, int>> _dailyBonus;
    std::map<int, ServerVanityItem> _vanity;
};

}  // namespace gameserver
