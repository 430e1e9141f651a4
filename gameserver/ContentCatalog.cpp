/*
 * Loads the game's content list and configuration template from disk, checks them, and answers
 * look-ups from tables built once per load. Load hashes the list's text and, when it is new, has
 * Read fill a fresh snapshot, which one atomic store then makes the served one. Look-ups go
 * through Current() and take no lock, since a served snapshot is not written again and stays in
 * memory as long as the catalogue does. Level contents, medal bounds and a day's goals are
 * computed from those tables on request.
 */
#include "gameserver/ContentCatalog.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/data/JsonFields.h"

namespace gameserver {

namespace {

// The list of an optional list field, empty when absent (a reference that outlives loops over it).
template <class T>
const std::vector<T>& ListOf(const std::optional<std::vector<T>>& list) {
    static const std::vector<T> kEmpty;
    // Both arms are const references to the same type, so the caller gets the list itself and
    // nothing is copied.
    return list ? *list : kEmpty;
}
// Binary mode keeps the bytes as they are on disk, which the version hash in Load relies on. `out`
// is set only on success, and an empty file succeeds with an empty text.
bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// An absent table, a negative index or one past the end gives 0, so a difficulty the balance does
// not list is worth no medals or seconds instead of failing the load.
int At(const std::optional<std::vector<std::int32_t>>& list, int index) {
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return 0;
    return (*list)[static_cast<std::size_t>(index)];
}
}  // namespace

// An empty snapshot is served from the start, so Current() has something to point at before the
// first Load. It is also why Load compares versions only once _served holds more than one entry.
ContentCatalog::ContentCatalog() {
    _served.push_back(std::make_unique<Snapshot>());
    _current.store(_served.back().get(), std::memory_order_release);
}

ContentCatalog::~ContentCatalog() = default;

bool ContentCatalog::Load(const std::filesystem::path& contentDir, std::string& error, bool* changed) {
    // Cleared before anything can fail, so true reaches the caller only when a new snapshot was
    // put in place.
    if (changed) *changed = false;
    std::lock_guard lock(_loadMutex);
    const auto contentPath = contentDir / "server" / "content.json";
    std::string text;
    if (!ReadFile(contentPath, text)) {
        error = "cannot read " + contentPath.string();
        return false;
    }
    // The version is a hash of the list's text alone, masked so that it stays non-negative as a
    // signed number. The text of main_config.json takes no part in it.
    const auto version = static_cast<std::int64_t>(std::hash<std::string>{}(text)&0x7fffffffffffULL);
    // The list the server has (the configuration template is read with it, at start).
    if (_served.size() > 1 && Current().version == version) return true;
    auto next = std::make_unique<Snapshot>();
    next->version = version;
    if (!Read(contentDir, text, *next, error)) return false;
    // The snapshot joins _served before its address is published, and the unique_ptr keeps that
    // address fixed when the vector grows. The release store pairs with the acquire in Current(),
    // so a thread that sees the new pointer also sees the finished tables.
    _served.push_back(std::move(next));
    _current.store(_served.back().get(), std::memory_order_release);
    if (changed) *changed = true;
    return true;
}

// Fills `s` from both files. On false it may be half filled, and Load drops it. The balance,
// grades and batches have to be ready before the pictures, whose medals and grades are worked out
// from them.
bool ContentCatalog::Read(const std::filesystem::path& contentDir, const std::string& text, Snapshot& s,
                          std::string& error) {
    const auto contentPath = contentDir / "server" / "content.json";
    const auto configPath = contentDir / "server" / "main_config.json";
    {
        engine::JsonReader reader(text);
        if (!engine::json::ReadDocument(reader, s.wire)) {
            error = contentPath.string() + ": " + reader.Error();
            return false;
        }
    }
    std::string configText;
    if (!ReadFile(configPath, configText)) {
        error = "cannot read " + configPath.string();
        return false;
    }
    // Exceptions are off: damaged text yields a discarded value, which is not an object either, so
    // one test covers both cases.
    s.config = nlohmann::json::parse(configText, nullptr, false);
    if (!s.config.is_object()) {
        error = configPath.string() + ": not a JSON object";
        return false;
    }
    s.bundles = contentDir / "bundles";

    if (!s.wire.balance) {
        error = "the catalogue has no balance";
        return false;
    }
    s.balance = *s.wire.balance;

    // The pictures' grades are an optional field the wire's record does not carry: read from the
    // list's own text (already known to be valid JSON).
    std::map<std::string, int> grades;
    std::map<std::string, int> batches;
    {
        const auto document = nlohmann::json::parse(text, nullptr, false);
        const auto list = document.is_object() ? document.find("pictures") : document.end();
        if (list != document.end() && list->is_array()) {
            for (const auto& entry : *list) {
                // Entries without a text id are passed over. A wrong batch or grade on an entry
                // that has one fails the whole load, even if that picture is left out as
                // unplayable below.
                if (!entry.is_object()) continue;
                const auto id = entry.find("id");
                if (id == entry.end() || !id->is_string()) continue;
                if (const auto batch = entry.find("batch"); batch != entry.end()) {
                    if (!batch->is_number_integer() || batch->get<std::int64_t>() < 0 ||
                        batch->get<std::int64_t>() > 1'000'000) {
                        error = contentPath.string() + ": picture " + id->get<std::string>() +
                                ": batch is not a whole number from 0";
                        return false;
                    }
                    batches[id->get<std::string>()] = batch->get<int>();
                }
                const auto grade = entry.find("grade");
                if (grade == entry.end()) continue;
                if (!grade->is_number_integer() || grade->get<std::int64_t>() < 1 ||
                    grade->get<std::int64_t>() > 100) {
                    error = contentPath.string() + ": picture " + id->get<std::string>() +
                            ": grade is not a whole number from 1 to 100";
                    return false;
                }
                grades[id->get<std::string>()] = grade->get<int>();
            }
        }
    }

    for (const auto& picture : ListOf(s.wire.pictures)) {
        // A picture without an id or differences is left out. This comes before the duplicate
        // check, so only playable pictures can count as listed twice.
        if (!picture.differences || picture.differences->empty() || picture.id.empty()) continue;
        if (s.pictureIndex.count(picture.id)) {
            error = contentPath.string() + ": picture " + picture.id + " is listed twice";
            return false;
        }
        PictureInfo info{picture.id, picture.difficulty, {}, {}, 0, 0, 0, 0};
        double hardness = 0;
        // With scores 10, 20, 30 and times 60, 45, 30, a picture of difficulty 1 with differences
        // 0, 0, 2 gets scores 10, 10, 30 and 45 seconds, so its medalBound is 95 and its hardness
        // 1.
        for (int d : *picture.differences) {
            info.differences.push_back(d);
            info.scores.push_back(std::max(0, At(s.balance.scores_by_difficulty, d)));
            info.medalBound += info.scores.back();
            hardness += std::clamp(d, 0, 2) / 2.0;
        }
        info.seconds = std::max(0, At(s.balance.times_by_difficulty, picture.difficulty));
        info.medalBound += info.seconds;
        if (const auto grade = grades.find(picture.id); grade != grades.end()) {
            info.grade = grade->second;
        } else {
            // On the list's scale: harder differences, and more of them, make a harder picture.
            const double count = static_cast<double>(info.differences.size());
            // Five differences or fewer add nothing for their number, nine or more add the full
            // share. Five of difficulty 1 give 1 + 99 * 0.425, rounded to 43; nine of difficulty 2
            // give 100.
            const double more = std::clamp((count - 5.0) / 4.0, 0.0, 1.0);
            info.grade = static_cast<int>(std::lround(1 + 99 * (0.85 * hardness / count + 0.15 * more)));
        }
        if (const auto batch = batches.find(picture.id); batch != batches.end()) info.batch = batch->second;
        s.latestBatch = std::max(s.latestBatch, info.batch);
        // The index is taken before the push, when the size is still the new picture's position,
        // and the id is read before `info` is moved from.
        s.pictureIndex.emplace(info.id, s.pictures.size());
        s.pictures.push_back(std::move(info));
    }
    if (s.pictures.empty()) {
        error = "the catalogue has no playable picture";
        return false;
    }
    // The pointers are taken only once `pictures` is complete, because a later push_back could
    // move its elements and leave them dangling.
    for (const auto& picture : s.pictures) s.byGrade.push_back(&picture);
    // Ids are unique here, so breaking ties by id leaves one possible order, the same in every
    // process.
    std::sort(s.byGrade.begin(), s.byGrade.end(), [](const PictureInfo* a, const PictureInfo* b) {
        return a->grade != b->grade ? a->grade < b->grade : a->id < b->id;
    });

    s.leagues = ListOf(s.wire.league);
    // The stable sorts keep the list's own order between leagues of equal `order`, and likewise
    // between quest entries of the same day.
    std::stable_sort(s.leagues.begin(), s.leagues.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
    s.questDays = ListOf(s.wire.quests);
    std::stable_sort(s.questDays.begin(), s.questDays.end(),
                     [](const auto& a, const auto& b) { return a.day < b.day; });
    // Goals that ask for nothing are dropped. Of two goals with the same id the first stays, since
    // emplace does not replace; the same holds for vanity items.
    for (const auto& goal : ListOf(s.wire.quest_goals)) {
        if (goal.max_count > 0) s.goals.emplace(goal.id, goal);
    }
    if (s.balance.daily_bonus) {
        for (const auto& [day, costs] : *s.balance.daily_bonus) s.dailyBonus.emplace_back(day, costs.coins);
    }
    for (const auto& item : ListOf(s.wire.vanity_items)) s.vanity.emplace(item.id, item);
    // Written from the record and not copied from the file, so fields the record does not carry,
    // such as the pictures' grades, stay out of the text.
    engine::JsonWriter writer;
    writer.Reserve(text.size());
    engine::json::WriteValue(writer, s.wire);
    s.wireText = writer.Take();
    return true;
}

// A price missing from the balance counts as 0, here and in the two costs below.
int ContentCatalog::HintCost() const {
    const auto& balance = Balance();
    return balance.open_hint_cost ? balance.open_hint_cost->coins : 0;
}
int ContentCatalog::MissPenaltyCost() const {
    const auto& balance = Balance();
    return balance.miss_penalty ? balance.miss_penalty->coins : 0;
}
int ContentCatalog::ResetTimerCost() const {
    const auto& balance = Balance();
    return balance.reset_next_match_timer_cost ? balance.reset_next_match_timer_cost->coins : 0;
}

const PictureInfo* ContentCatalog::Picture(const std::string& id) const {
    // One snapshot is taken for both steps, so the index and the vector it points into belong
    // together even if a Load happens in between.
    const auto& s = Current();
    const auto it = s.pictureIndex.find(id);
    return it == s.pictureIndex.end() ? nullptr : &s.pictures[it->second];
}

int ContentCatalog::LevelPictureCount(int level) const {
    return std::min(static_cast<int>(Current().pictures.size()), level <= 1 ? 2 : 2 + level % 2);
}

std::vector<std::vector<std::string>> ContentCatalog::LevelRounds(int level) const {
    const auto& pictures = Current().pictures;
    const int count = static_cast<int>(pictures.size());
    if (count == 0) return {{}};
    const int n = LevelPictureCount(level);
    // Each level starts five pictures after the one before, wrapping round. With 12 pictures,
    // level 4 starts at 15 % 12 = 3 and plays 3 and 4; level 5 starts at 8 and plays 8, 9 and 10.
    const int start = (std::max(level, 1) - 1) * 5 % count;
    std::vector<std::string> round;
    for (int i = 0; i < n; ++i) round.push_back(pictures[static_cast<std::size_t>((start + i) % count)].id);
    return {round};
}

// Sums the bounds of the level's fixed pictures. An empty catalogue gives one empty round, hence
// 0, and a special level multiplies the whole sum.
int ContentCatalog::LevelMedalBound(int level, bool special) const {
    int bound = 0;
    for (const auto& round : LevelRounds(level)) {
        for (const auto& id : round) bound += Picture(id)->medalBound;
    }
    return special ? bound * RareMultiplier() : bound;
}

int ContentCatalog::AverageLevelMedalBound() const {
    // Averages the ten levels 2 to 11 by whole division; the floor of 1 keeps the result usable as
    // a divisor.
    int sum = 0;
    for (int level = 2; level < 12; ++level) sum += LevelMedalBound(level, false);
    return std::max(1, sum / 10);
}

const ServerLeague* ContentCatalog::League(int id) const {
    const auto& leagues = Leagues();
    const int index = LeagueIndex(id);
    return index < 0 ? nullptr : &leagues[static_cast<std::size_t>(index)];
}

const ServerLeague* ContentCatalog::NextLeague(int id) const {
    const auto& leagues = Leagues();
    const int index = LeagueIndex(id);
    // An unknown id and the last league both give null, so the caller cannot tell them apart here.
    if (index < 0 || index + 1 >= static_cast<int>(leagues.size())) return nullptr;
    return &leagues[static_cast<std::size_t>(index + 1)];
}

int ContentCatalog::LeagueIndex(int id) const {
    const auto& leagues = Leagues();
    for (std::size_t i = 0; i < leagues.size(); ++i) {
        if (leagues[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

const ServerQuestGoal* ContentCatalog::Goal(int id) const {
    const auto& goals = Current().goals;
    const auto it = goals.find(id);
    return it == goals.end() ? nullptr : &it->second;
}

std::vector<int> ContentCatalog::GoalsForDay(std::int64_t dayIndex) const {
    // One goal of each difficulty, rotating through the goals of that difficulty day by day.
    const auto& all = Current().goals;
    std::vector<int> goals;
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        // The map yields ids in ascending order, so the rotation is fixed: with ids 1, 4 and 7,
        // day 5 picks index 5 % 3 = 2, which is goal 7.
        std::vector<int> ids;
        for (const auto& [id, goal] : all) {
            if (static_cast<int>(goal.difficulty) == difficulty) ids.push_back(id);
        }
        if (!ids.empty())
            goals.push_back(ids[static_cast<std::size_t>(dayIndex % static_cast<std::int64_t>(ids.size()))]);
    }
    // Reached when goals exist but none has difficulty 0, 1 or 2. Up to three neighbours are
    // taken, without repeats: with five ids, day 4 takes indexes 4, 0 and 1.
    if (goals.empty() && !all.empty()) {
        std::vector<int> ids;
        for (const auto& [id, goal] : all) ids.push_back(id);
        for (std::size_t i = 0; i < std::min<std::size_t>(3, ids.size()); ++i) {
            goals.push_back(ids[(static_cast<std::size_t>(dayIndex) + i) % ids.size()]);
        }
    }
    return goals;
}

const ServerVanityItem* ContentCatalog::Vanity(int id) const {
    const auto& vanity = Current().vanity;
    const auto it = vanity.find(id);
    return it == vanity.end() ? nullptr : &it->second;
}

std::string ContentCatalog::DefaultPromo() const {
    const auto& wire = Wire();
    if (wire.promo && !wire.promo->empty()) return wire.promo->front().id;
    return {};
}

}  // namespace gameserver
