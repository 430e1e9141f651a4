#include "gameserver/ContentCatalog.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/data/JsonFields.h"

namespace gameserver {

namespace {

// The list of an optional list field, empty when absent (a reference that outlives loops over it).
template <class T>
const std::vector<T>& ListOf(const std::optional<std::vector<T>>& list) {
    static const std::vector<T> kEmpty;
    return list ? *list : kEmpty;
}
bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

int At(const std::optional<std::vector<std::int32_t>>& list, int index) {
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return 0;
    return (*list)[static_cast<std::size_t>(index)];
}
}  // namespace

bool ContentCatalog::Load(const std::filesystem::path& contentDir, std::string& error) {
    const auto contentPath = contentDir / "server" / "content.json";
    const auto configPath = contentDir / "server" / "main_config.json";
    std::string text;
    if (!ReadFile(contentPath, text)) {
        error = "cannot read " + contentPath.string();
        return false;
    }
    {
        engine::JsonReader reader(text);
        if (!engine::json::ReadDocument(reader, _wire)) {
            error = contentPath.string() + ": " + reader.Error();
            return false;
        }
    }
    _version = static_cast<std::int64_t>(std::hash<std::string>{}(text)&0x7fffffffffffULL);
    std::string configText;
    if (!ReadFile(configPath, configText)) {
        error = "cannot read " + configPath.string();
        return false;
    }
    _config = nlohmann::json::parse(configText, nullptr, false);
    if (!_config.is_object()) {
        error = configPath.string() + ": not a JSON object";
        return false;
    }
    _bundles = contentDir / "bundles";

    if (!_wire.balance) {
        error = "the catalogue has no balance";
        return false;
    }
    _balance = *_wire.balance;

    for (const auto& picture : ListOf(_wire.pictures)) {
        if (!picture.differences || picture.differences->empty() || picture.id.empty()) continue;
        PictureInfo info{picture.id, picture.difficulty, {}, {}, 0, 0};
        for (int d : *picture.differences) {
            info.differences.push_back(d);
            info.scores.push_back(std::max(0, At(_balance.scores_by_difficulty, d)));
            info.medalBound += info.scores.back();
        }
        info.seconds = std::max(0, At(_balance.times_by_difficulty, picture.difficulty));
        info.medalBound += info.seconds;
        _pictureIndex.emplace(info.id, _pictures.size());
        _pictures.push_back(std::move(info));
    }
    if (_pictures.empty()) {
        error = "the catalogue has no playable picture";
        return false;
    }

    _leagues = ListOf(_wire.league);
    std::stable_sort(_leagues.begin(), _leagues.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
    _questDays = ListOf(_wire.quests);
    std::stable_sort(_questDays.begin(), _questDays.end(),
                     [](const auto& a, const auto& b) { return a.day < b.day; });
    for (const auto& goal : ListOf(_wire.quest_goals)) {
        if (goal.max_count > 0) _goals.emplace(goal.id, goal);
    }
    if (_balance.daily_bonus) {
        for (const auto& [day, costs] : *_balance.daily_bonus) _dailyBonus.emplace_back(day, costs.coins);
    }
    for (const auto& item : ListOf(_wire.vanity_items)) _vanity.emplace(item.id, item);
    return true;
}

int ContentCatalog::HintCost() const {
    return _balance.open_hint_cost ? _balance.open_hint_cost->coins : 0;
}
int ContentCatalog::MissPenaltyCost() const {
    return _balance.miss_penalty ? _balance.miss_penalty->coins : 0;
}
int ContentCatalog::ResetTimerCost() const {
    return _balance.reset_next_match_timer_cost ? _balance.reset_next_match_timer_cost->coins : 0;
}

const PictureInfo* ContentCatalog::Picture(const std::string& id) const {
    const auto it = _pictureIndex.find(id);
    return it == _pictureIndex.end() ? nullptr : &_pictures[it->second];
}

std::vector<std::vector<std::string>> ContentCatalog::LevelRounds(int level) const {
    const int count = static_cast<int>(_pictures.size());
    const int n = std::min(count, level <= 1 ? 2 : 2 + level % 2);
    const int start = (std::max(level, 1) - 1) * 5 % count;
    std::vector<std::string> round;
    for (int i = 0; i < n; ++i) round.push_back(_pictures[static_cast<std::size_t>((start + i) % count)].id);
    return {round};
}

int ContentCatalog::LevelMedalBound(int level, bool special) const {
    int bound = 0;
    for (const auto& round : LevelRounds(level)) {
        for (const auto& id : round) bound += Picture(id)->medalBound;
    }
    return special ? bound * RareMultiplier() : bound;
}

int ContentCatalog::AverageLevelMedalBound() const {
    int sum = 0;
    for (int level = 2; level < 12; ++level) sum += LevelMedalBound(level, false);
    return std::max(1, sum / 10);
}

const ServerLeague* ContentCatalog::League(int id) const {
    const int index = LeagueIndex(id);
    return index < 0 ? nullptr : &_leagues[static_cast<std::size_t>(index)];
}

const ServerLeague* ContentCatalog::NextLeague(int id) const {
    const int index = LeagueIndex(id);
    if (index < 0 || index + 1 >= static_cast<int>(_leagues.size())) return nullptr;
    return &_leagues[static_cast<std::size_t>(index + 1)];
}

int ContentCatalog::LeagueIndex(int id) const {
    for (std::size_t i = 0; i < _leagues.size(); ++i) {
        if (_leagues[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

const ServerQuestGoal* ContentCatalog::Goal(int id) const {
    const auto it = _goals.find(id);
    return it == _goals.end() ? nullptr : &it->second;
}

std::vector<int> ContentCatalog::GoalsForDay(std::int64_t dayIndex) const {
    // One goal of each difficulty, rotating through the goals of that difficulty day by day.
    std::vector<int> goals;
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        std::vector<int> ids;
        for (const auto& [id, goal] : _goals) {
            if (static_cast<int>(goal.difficulty) == difficulty) ids.push_back(id);
        }
        if (!ids.empty())
            goals.push_back(ids[static_cast<std::size_t>(dayIndex % static_cast<std::int64_t>(ids.size()))]);
    }
    if (goals.empty() && !_goals.empty()) {
        std::vector<int> ids;
        for (const auto& [id, goal] : _goals) ids.push_back(id);
        for (std::size_t i = 0; i < std::min<std::size_t>(3, ids.size()); ++i) {
            goals.push_back(ids[(static_cast<std::size_t>(dayIndex) + i) % ids.size()]);
        }
    }
    return goals;
}

const ServerVanityItem* ContentCatalog::Vanity(int id) const {
    const auto it = _vanity.find(id);
    return it == _vanity.end() ? nullptr : &it->second;
}

std::string ContentCatalog::DefaultPromo() const {
    if (_wire.promo && !_wire.promo->empty()) return _wire.promo->front().id;
    return {};
}

}  // namespace gameserver
