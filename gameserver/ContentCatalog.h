#pragma once
// The game content the server plays by: the content folder's catalogue (the wire's content record)
// and configuration template, with the look-up tables the rules need.
//
// The catalogue may be read again while the server runs (a content folder that grew): Load makes
// a new catalogue beside the one served and puts it in its place only when it is whole, so a
// damaged list leaves the served one as it was. Every catalogue served is kept until the object
// goes, so what a request holds of the one before stays valid; a catalogue is made only when the
// list's text changed, so they are few.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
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
    // How hard the picture is, 1 (easiest) to 100: the list's `grade`, or for a picture listed
    // without one, the same scale made from its differences' difficulties and their number.
    int grade = 0;
    // Which batch of pictures made ahead brought it: the list's `batch` (0 for the folder's own
    // pictures and for a list without the field). Batches only grow, the same in every process.
    int batch = 0;
};

class ContentCatalog {
  public:
    ContentCatalog();
    ~ContentCatalog();
    ContentCatalog(const ContentCatalog&) = delete;
    ContentCatalog& operator=(const ContentCatalog&) = delete;

    // Reads DIR/server/content.json and DIR/server/main_config.json and serves them from then on.
    // False with `error` set when a file is missing or damaged, or the catalogue has no playable
    // picture: the catalogue served before (if any) is kept. `changed` (when given) says whether
    // the served catalogue was replaced: a list whose text is the served one's is not read again.
    bool Load(const std::filesystem::path& contentDir, std::string& error, bool* changed = nullptr);

    const ServerContent& Wire() const { return Current().wire; }
    // The catalogue as the wire writes it (the content answer's record), made once per catalogue.
    const std::string& WireText() const { return Current().wireText; }
    const nlohmann::json& ConfigTemplate() const { return Current().config; }
    const std::filesystem::path& BundlesRoot() const { return Current().bundles; }
    std::int64_t Version() const { return Current().version; }

    const ServerBalance& Balance() const { return Current().balance; }
    int HintCost() const;
    int MissPenaltyCost() const;
    int ResetTimerCost() const;
    int RareMultiplier() const {
        const auto& balance = Balance();
        return balance.rare_match_multiplier > 0 ? balance.rare_match_multiplier : 1;
    }

    const PictureInfo* Picture(const std::string& id) const;
    // The playable pictures, easiest first (by grade, then by id).
    const std::vector<const PictureInfo*>& PicturesByGrade() const { return Current().byGrade; }
    // The newest batch the served list holds (0 when it has only the folder's own pictures).
    int LatestBatch() const { return Current().latestBatch; }
    // How many pictures level `level` (1-based) plays: two at level 1, then 2 + level % 2 (never
    // more than the catalogue holds).
    int LevelPictureCount(int level) const;
    // The fixed rounds of level `level` (1-based): one round of two or three catalogue pictures,
    // the same for every player. What a match recorded before pictures were dealt per player plays.
    std::vector<std::vector<std::string>> LevelRounds(int level) const;
    int LevelMedalBound(int level, bool special) const;
    int AverageLevelMedalBound() const;

    // Leagues in ladder order (by `order`).
    const std::vector<ServerLeague>& Leagues() const { return Current().leagues; }
    const ServerLeague* League(int id) const;
    // The league after `id` on the ladder, or null at the top.
    const ServerLeague* NextLeague(int id) const;
    int LeagueIndex(int id) const;  // position on the ladder, -1 when unknown

    // Quest calendar in day order, and the goals by id.
    const std::vector<ServerQuest>& QuestDays() const { return Current().questDays; }
    const ServerQuestGoal* Goal(int id) const;
    // Today's goals for the calendar's `dayIndex`-th day since the player's start.
    std::vector<int> GoalsForDay(std::int64_t dayIndex) const;

    // Daily bonus days in key order.
    const std::vector<std::pair<int, int>>& DailyBonus() const { return Current().dailyBonus; }

    const ServerVanityItem* Vanity(int id) const;
    std::string DefaultPromo() const;

  private:
    struct Snapshot {
        ServerContent wire;
        std::string wireText;
        ServerBalance balance;
        nlohmann::json config;
        std::filesystem::path bundles;
        std::int64_t version = 0;
        std::vector<PictureInfo> pictures;
        std::map<std::string, std::size_t> pictureIndex;
        std::vector<const PictureInfo*> byGrade;
        int latestBatch = 0;
        std::vector<ServerLeague> leagues;
        std::vector<ServerQuest> questDays;
        std::map<int, ServerQuestGoal> goals;
        std::vector<std::pair<int, int>> dailyBonus;
        std::map<int, ServerVanityItem> vanity;
    };
    static bool Read(const std::filesystem::path& contentDir, const std::string& text, Snapshot& s,
                     std::string& error);
    const Snapshot& Current() const { return *_current.load(std::memory_order_acquire); }

    std::atomic<const Snapshot*> _current;
    std::mutex _loadMutex;  // one Load at a time
    std::vector<std::unique_ptr<const Snapshot>> _served;
};

}  // namespace gameserver
