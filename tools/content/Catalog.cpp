/*
 * Builds the game's data as JSON documents and plain text: content tables, texts in two languages,
 * nicknames, client configuration, curtain and effect descriptions, and two resource databases.
 * BuildContent comes first, since BuildLocalization and BuildMainResourceDatabase read titles,
 * sprite names and promo ids back out of its result. Those names are the glue between the parts:
 * MakeArtOptions asks for sprites under the names that BuildContent writes and that the database
 * later looks up in the atlases. A name changed in one place must therefore change in the others.
 * The functions here hold no mutable shared state, and the tables are fixed arrays or statics
 * built once.
 */
#include "tools/content/Catalog.h"

#include <algorithm>
#include <map>
#include <set>

#include "tools/content/ProfileArt.h"
#include "tools/content/ProgressionArt.h"
#include "tools/content/ResultArt.h"
#include "tools/content/Rng.h"
#include "tools/content/TutorialContent.h"
#include "tools/content/VanityArt.h"

namespace content {

namespace {

// Indexed by the vanity item's id. BuildContent numbers items from 1 to 15, so entry 0 is a filler
// that keeps id and index equal. The Russian table below must keep the same order.
const char* kVanityNames[16] = {"None",     "House",  "Transport", "Walkway", "Garage", "Fountain",
                                "River",    "Bridge", "Pavilion",  "Pet",     "Pool",   "Hedge",
                                "Barbecue", "Statue", "Garden",    "Mailbox"};
const char* kVanityRu[16] = {"",        "Дом",    "Транспорт", "Дорожка",      "Гараж",   "Фонтан",
                             "Ручей",   "Мост",   "Беседка",   "Питомец",      "Бассейн", "Живая изгородь",
                             "Барбекю", "Статуя", "Сад",       "Почтовый ящик"};
// Indexed by league id minus one. Both league tables need a name for each league: if LEAGUE_COUNT
// grew without new names, the extra entries would be null pointers and building a string from them
// in BuildLocalization would be undefined behaviour.
const char* kLeagueEn[LEAGUE_COUNT] = {"Bronze League", "Silver League", "Gold League", "Emerald League",
                                       "Diamond League"};
const char* kLeagueRu[LEAGUE_COUNT] = {"Бронзовая лига", "Серебряная лига", "Золотая лига", "Изумрудная лига",
                                       "Алмазная лига"};
// Indexed by goal type, 1 to 8, with an unused entry 0. The {0} goes into the text file as it is,
// so one text serves the three difficulties of a type, whose counts differ.
const char* kGoalEn[9] = {"",
                          "Find {0} differences",
                          "Complete {0} pictures",
                          "Collect {0} medals",
                          "Collect {0} stars",
                          "Complete {0} levels",
                          "Use {0} hints",
                          "Watch {0} videos",
                          "Collect {0} coins"};
// The number stands after a colon, so the Russian noun keeps one form whatever the count is.
const char* kGoalRu[9] = {"",
                          "Найди отличия: {0}",
                          "Пройди картинки: {0}",
                          "Собери медали: {0}",
                          "Собери звёзды: {0}",
                          "Пройди уровни: {0}",
                          "Используй подсказки: {0}",
                          "Посмотри видео: {0}",
                          "Собери монеты: {0}"};

// The one place that spells a vanity sprite's name, used both for ordering the art and for the
// content's res_id fields. Type 3, grade 2 gives "vanity_3_2", and its icon "vanity_3_2_icon".
// Grades count from 1 here, so a caller holding a 0-based grade_index has to add 1.
std::string VanitySprite(int type, int grade, bool icon) {
    return "vanity_" + std::to_string(type) + "_" + std::to_string(grade) + (icon ? "_icon" : "");
}

// Texts the game's code and screens use: key, English, Russian.
const std::vector<std::array<const char*, 3>>& CodeTexts() {
    // Built on the first call and kept. Line breaks inside a text are written as a backslash
    // followed by the letter n, two ordinary characters: a real line break or a tab would split
    // the row in the tab-separated file that BuildLocalization writes.
    static const std::vector<std::array<const char*, 3>> texts = {
        {"ads_is_not_ready", "The video is not ready yet. Try again later.",
         "Видео ещё не готово. Попробуй позже."},
        {"check_internet_connection", "Check your internet connection.", "Проверь подключение к интернету."},
        {"warning", "Warning", "Внимание"},
        {"warning_label", "Warning", "Внимание"},
        {"no_connection_description", "No connection. Please check your network.",
         "Нет соединения. Проверь сеть."},
        {"match_left_unfinished_description", "The last match was left unfinished and counts as lost",
         "Прошлый матч остался незавершённым и засчитан как поражение"},
        {"match_result_not_saved_description",
         "This match's result could not be saved on the server, so the match does not count.",
         "Результат этого матча не удалось сохранить на сервере, поэтому матч не засчитан."},
        {"server_works_in_progress", "Maintenance in progress. We will be back soon!",
         "Идут технические работы. Скоро вернёмся!"},
        {"update_version", "A new version is available. Please update the game.",
         "Доступна новая версия. Обнови игру."},
        {"not_loaded_content_label", "Some pictures could not be loaded: {0}\\nPlayer id: {1}",
         "Не удалось загрузить картинки: {0}\\nИгрок: {1}"},
        {"data_folder_not_writable", "The game cannot save to its data folder. Check its free space.",
         "Игра не может сохранять данные в свою папку. Проверь свободное место."},
        {"continue_for_label", "Continue for", "Продолжить за"},
        {"continue_label", "Continue", "Продолжить"},
        {"retry_label", "Play again", "Сыграть ещё"},
        {"total_score_label", "Total score", "Итого очков"},
        {"picture_label", "Picture", "Картинка"},
        {"none_league_win_label", "You won!\\nWin {0} more to unlock the leagues.",
         "Победа!\\nЕщё побед до открытия лиг: {0}"},
        {"victory_label", "Victory!", "Победа!"},
        {"defeat_label", "Defeat", "Поражение"},
        {"show_differences_label", "Show differences", "Показать отличия"},
        {"watch_video_label", "Watch video", "Смотреть видео"},
        {"none_league_lose_label", "You lost. Try again!", "Поражение. Попробуй ещё раз!"},
        {"leagues_unlocked_label", "Leagues unlocked!", "Лиги открыты!"},
        {"episode_label", "Episode", "Эпизод"},
        {"miss_warning_description", "Too many misses! Take a breath. Warnings left: {0}",
         "Слишком много промахов! Передохни. Осталось предупреждений: {0}"},
        {"miss_penalty_description",
         "No warnings left! Pay {0} coins to play on, or close this window to give up: the match will be "
         "lost.",
         "Предупреждений больше нет! Заплати {0} монет, чтобы играть дальше, или закрой окно и сдайся: матч "
         "будет проигран."},
        {"quit_label", "Quit", "Выход"},
        {"quit_description", "Leave the match? It will count as a loss.",
         "Выйти из матча? Это будет поражение."},
        {"starts_in_label", "Starts in", "Начало через"},
        {"you_label", "You", "Вы"},
        {"league_title", "League", "Лига"},
        {"league_change_success", "Promotion!", "Повышение!"},
        {"league_change_fail", "No promotion", "Без повышения"},
        {"league_change_top", "Top of the ladder", "Вершина лестницы"},
        {"league_change_description_success", "Place {0}! You have moved up to league {1}.",
         "Место {0}! Ты перешёл в лигу {1}."},
        {"league_change_description_fail",
         "Place {0} in league {1}. The top three move up: you were {2} medals short.",
         "Место {0} в лиге {1}. Тройка лучших переходит выше, не хватило медалей: {2}."},
        {"league_change_description_stay", "Place {0} in league {1}. The top three move up: try again!",
         "Место {0} в лиге {1}. Тройка лучших переходит выше: попробуй снова!"},
        {"league_change_description_top", "Place {0} in league {1}, the highest league. Stay on top!",
         "Место {0} в лиге {1}, самой высокой. Держись на вершине!"},
        {"day", "Day", "День"},
        {"play", "Play", "Играть"},
        {"login_facebook", "Social sign-in", "Через соцсеть"},
        {"vanity_locked", "Matches left to unlock: {0}", "Матчей до открытия: {0}"},
        {"vanity_not_available", "Opens in league {0}", "Откроется в лиге {0}"},
        {"level_label", "level", "уровень"},
        {"vanity_level_format", "Level {0}", "Уровень {0}"},
        {"rate_me", "Do you enjoy the game? Rate us!", "Нравится игра? Оцени нас!"},
        {"rate_me_bad", "What can we do better? Tell us.", "Что нам улучшить? Напиши нам."},
        {"english_label", "English", "English"},
        {"russian_label", "Русский", "Русский"},
        {"sounds_label", "Sounds", "Звуки"},
        {"music_label", "Music", "Музыка"},
        {"notifications_label", "Notifications", "Уведомления"},
        {"leave_game_label", "Leave game", "Выйти из игры"},
        {"play_label", "Play", "Играть"},
        {"shop_label", "Shop", "Магазин"},
        {"quests_label", "Daily quests", "Задания дня"},
        {"profile_label", "Profile", "Профиль"},
        {"settings_label", "Settings", "Настройки"},
        {"free_label", "Free", "Бесплатно"},
        {"buy_label", "Buy", "Купить"},
        {"upgrade_label", "Upgrade", "Улучшить"},
        {"select_label", "Select", "Выбрать"},
        {"take_label", "Take", "Забрать"},
        {"loading_label", "Loading", "Загрузка"},
    };
    return texts;
}

// Eleven lines for the keys loading_label_0 to loading_label_10. BuildLocalization loops over
// exactly these indices, so a line added here needs that loop changed too, and the update file
// rewrites the text of number 10.
const char* kLoadingEn[11] = {
    "Loading pictures",     "Hiding the differences", "Painting the houses", "Feeding the sheep",
    "Planting the flowers", "Washing the cars",       "Chasing the clouds",  "Polishing the medals",
    "Counting the coins",   "Waking up the sun",      "Almost there"};
const char* kLoadingRu[11] = {"Загружаем картинки", "Прячем отличия", "Красим домики",    "Кормим овечек",
                              "Сажаем цветы",       "Моем машины",    "Разгоняем облака", "Начищаем медали",
                              "Считаем монеты",     "Будим солнце",   "Почти готово"};

// The first text added for a key wins, because emplace leaves an existing entry alone and reports
// nothing here. For example buy_label is offered by CodeTexts and again by BuildLocalization, and
// the CodeTexts wording is the one kept. To change a text, edit its earliest source.
void AddText(std::map<std::string, std::pair<std::string, std::string>>& texts, const std::string& key,
             std::string en, std::string ru) {
    texts.emplace(key, std::pair(std::move(en), std::move(ru)));
}

}  // namespace

// Each row starts with a key from CodeTexts, so renaming a key there means renaming it here. The
// sums are left written out: 160 * 0.4 is 64 and 84 + 16 is 100. The list is built once and
// returned by reference.
const std::vector<CaptionFit>& Captions() {
    static const std::vector<CaptionFit> captions = {
        {"play", 520, 150, 56, false, 0, "", false},  // the splash's two buttons
        {"login_facebook", 520, 150, 56, false, 0, "", false},
        {"play_label", 640, 210, 84, true, 0, "", false},                   // the main screen's Play
        {"level_label", 250, 160 * 0.4, 38, true, 0, "", true},             // the level badge's caption
        {"continue_for_label", 700, 170, 46, true, 84 + 16, " 30", false},  // the wait popup's purchase
        {"warning", 660, 120, 54, true, 0, "", false},                      // popup header ribbons
        {"warning_label", 660, 120, 54, true, 0, "", false},
        {"starts_in_label", 660, 120, 54, true, 0, "", false},
    };
    return captions;
}

// Lists the sprites that the content refers to by name. The loops and limits repeat those of
// BuildContent, so a new item, grade, league or discount has to reach both, or the content would
// name a sprite that was not asked for here.
ArtOptions MakeArtOptions() {
    ArtOptions o;
    o.iconsMaxCount = ICONS_MAX_COUNT;
    // The distinct non-zero values of the discounts table in BuildContent. A new percentage in a
    // shop pack needs its entry here as well.
    o.discounts = {10, 20, 30, 50};
    for (int i = 1; i <= LEAGUE_COUNT; ++i) o.leagues.push_back("league_" + std::to_string(i));
    // Types start at 1 as in BuildContent, and each grade gives two sprites, the picture and its
    // icon, so there are 15 * VANITY_GRADES * 2 names in all.
    for (int t = 1; t <= 15; ++t)
        for (int g = 1; g <= VANITY_GRADES; ++g) {
            o.vanitySprites.push_back(VanitySprite(t, g, false));
            o.vanitySprites.push_back(VanitySprite(t, g, true));
        }
    // The names double_coins and discount, with their promo_ prefix, are also the ids of the two
    // promotions in BuildContent. The resource database compares sprite names with those ids to
    // fill its Promos section.
    o.promoSprites = {"promo_double_coins", "promo_discount", "promo_new_pack"};
    return o;
}

Json PictureEntry(const PictureSummary& p) {
    return {{"id", p.id},       {"difficulty", p.difficulty}, {"differences", p.differences},
            {"grade", p.grade}, {"theme", p.theme},           {"seed", p.seed},
            {"batch", p.batch}};
}

// Apart from the picture list, everything here is fixed, so equal summaries give equal content.
// The field names are a contract with the functions that read the result back: vanity_items,
// quest_goals and promo are looked up by these exact keys.
Json BuildContent(const std::vector<PictureSummary>& pictures) {
    Json c;
    Json daily = Json::object();
    // The bonus grows by 25 coins a day: 50 on day 1, 75 on day 2, up to 200 on day 7. The days
    // are string keys of an object, not positions in an array.
    for (int d = 1; d <= 7; ++d) daily[std::to_string(d)] = {{"coins", 25 * d + 25}};
    // The two by_difficulty lists run in parallel with three entries each, matching the
    // difficulties 0 to 2 used for quest goals: as the time drops from 120 to 80, the score rises
    // from 10 to 35.
    c["balance"] = {{"time_between_matches", 30},
                    {"coins_for_video_ads_rewards", 25},
                    // With the first win's 3 stars, a new player can pay the house's first grade
                    // (5), the upgrade the tutorial leads to right after the first match.
                    {"initial_resources", {{"coins", 500}, {"stars", 2}, {"medals", 0}}},
                    {"miss_penalty", {{"coins", 20}}},
                    {"reset_next_match_timer_cost", {{"coins", 30}}},
                    {"open_hint_cost", {{"coins", 40}}},
                    {"daily_bonus", daily},
                    {"icons_max_count", ICONS_MAX_COUNT},
                    {"rare_match_multiplier", 2},
                    {"times_by_difficulty", {120, 100, 80}},
                    {"scores_by_difficulty", {10, 20, 35}}};
    Json vanity = Json::array();
    // Ids must stay within 1 to 15, because BuildLocalization uses them directly as indices into
    // the two name tables.
    for (int t = 1; t <= 15; ++t) {
        Json grades = Json::array();
        for (int g = 0; g < VANITY_GRADES; ++g) {
            Json costs = Json::array();
            // The first grade gets an explicit row of cost zero, so upgrade_costs is never an
            // empty list.
            if (g == 0) {
                costs.push_back({{"upgrade_cost_type", 0}, {"upgrade_cost_value", 0}, {"parameters", ""}});
            } else {
                // The price grows with the grade and, through integer division, in steps over the
                // item ids: the factor 1 + t / 5 is 1 for items 1 to 4, 2 for 5 to 9, 3 for 10 to
                // 14 and 4 for 15. Item 7 at grade index 2 costs 5 * 2 * 2 = 20. Item 1 at index 1
                // costs 5, the sum the starting stars above are balanced against, so the two must
                // change together.
                costs.push_back({{"upgrade_cost_type", 1},
                                 {"upgrade_cost_value", 5 * g * (1 + t / 5)},
                                 {"parameters", ""}});
                // The third grade (index 2) carries a second cost row next to the first, except
                // for item 1, whose upgrades have a single cost throughout.
                if (g == 2 && t != 1)
                    costs.push_back(
                        {{"upgrade_cost_type", 3}, {"upgrade_cost_value", 2}, {"parameters", "1"}});
            }
            // Two numberings meet here: grade_index counts from 0, while the title key and the
            // sprite names count from 1. Item 4 at index 0 has the title key
            // "vanity_4_grade_1_title" and the sprite "vanity_4_1".
            grades.push_back(
                {{"title", "vanity_" + std::to_string(t) + "_grade_" + std::to_string(g + 1) + "_title"},
                 {"grade_index", g},
                 {"res_id", VanitySprite(t, g + 1, false)},
                 {"icon_res_id", VanitySprite(t, g + 1, true)},
                 {"upgrade_costs", costs}});
        }
        // Integer division puts five items in each league: 1 to 5 open in league 1, 6 to 10 in
        // league 2 and 11 to 15 in league 3. These steps do not line up with the price steps
        // above: item 5 still belongs to league 1 but already has the price factor 2.
        vanity.push_back({{"title", "vanity_" + std::to_string(t) + "_title"},
                          {"id", t},
                          {"league_to_open_id", 1 + (t - 1) / 5},
                          {"grades", grades}});
    }
    c["vanity_items"] = vanity;
    Json quests = Json::array();
    // Rewards rise by 25 a day, from 75 on day 1 to 225 on day 7.
    for (int d = 1; d <= 7; ++d) quests.push_back({{"day", d}, {"reward", 50 + 25 * d}});
    c["quests"] = quests;
    Json goals = Json::array();
    // Rows are goal types and columns difficulties, with a zero row so that the type indexes
    // directly. The row order must follow kGoalEn: row 3 holds the medal counts, so type 3 at
    // difficulty 1 asks for 150 medals.
    const int counts[9][3] = {{0, 0, 0}, {10, 25, 50}, {3, 8, 15}, {50, 150, 300}, {5, 10, 20},
                              {1, 3, 5}, {1, 3, 5},    {1, 2, 3},  {100, 250, 500}};
    // Ids run from 1 to 24 in loop order, that is (type - 1) * 3 + diff + 1: type 3 at difficulty
    // 1 gets id 8. A type inserted in the middle would shift the ids of those after it, while one
    // added at the end leaves the existing ids alone.
    int goalId = 1;
    for (int type = 1; type <= 8; ++type)
        for (int diff = 0; diff < 3; ++diff)
            goals.push_back({{"id", goalId++},
                             {"description", "quest_goal_" + std::to_string(type) + "_description"},
                             {"difficulty", diff},
                             {"type", type},
                             {"group", diff},
                             {"max_count", counts[type][diff]},
                             {"parameters", ""}});
    c["quest_goals"] = goals;
    // Starting from an explicit array makes an empty picture list come out as [] rather than null.
    // The order of the summaries is kept.
    Json pics = Json::array();
    for (const auto& p : pictures) pics.push_back(PictureEntry(p));
    c["pictures"] = pics;
    Json packs = Json::array();
    // The two arrays run in parallel, and a pack's id is its index plus 1. Pack 7 holds 2400
    // coins, twice the 1200 of pack 2, whose place it takes in the double-coins promotion: change
    // one and the other has to follow.
    const int coins[] = {500, 1200, 2500, 6500, 14000, 30000, 2400};
    const int discounts[] = {0, 10, 20, 30, 50, 50, 0};
    // The profit is the discount as a multiplier: pack 4 with 30 percent gets 1.0 + 0.3 = 1.3.
    // Dividing by 100.0 keeps the fraction that integer division would drop. Pack 4 (index 3) is
    // the only one marked popular.
    for (int i = 0; i < 7; ++i)
        packs.push_back({{"id", i + 1},
                         {"profit", 1.0 + discounts[i] / 100.0},
                         {"shop_items", {{{"type", 1}, {"count", coins[i]}, {"parameters", ""}}}},
                         {"discount_percent", discounts[i]},
                         {"popular", i == 3}});
    c["shop_packs"] = packs;
    // The shop shows the packs its promotion lists, so each promotion lists a whole shelf: the
    // double-coins one puts pack 7 where pack 2 stood, the discount one drops pack 5 for 6.
    const auto shelf = [](std::initializer_list<std::pair<int, int>> positions) {
        // Each pair is the pack to show and the pack it replaces. Pack ids start at 1, so 0 means
        // that nothing is hidden: {7, 2} shows pack 7 in place of pack 2, while {1, 0} just shows
        // pack 1.
        Json list = Json::array();
        for (const auto& [pack, hides] : positions)
            list.push_back({{"shop_pack", pack}, {"shop_pack_to_hide", hides}});
        return list;
    };
    // A promotion's id is also the name of its sprite, and its title and description keys are
    // written out again in BuildLocalization, so a rename touches all three places.
    c["promo"] = Json::array({{{"id", "promo_double_coins"},
                               {"type", 1},
                               {"duration", 86400},
                               {"title", "promo_double_coins_title"},
                               {"description", "promo_double_coins_description"},
                               {"promo_positions", shelf({{1, 0}, {7, 2}, {3, 0}, {4, 0}, {5, 0}, {6, 0}})}},
                              {{"id", "promo_discount"},
                               {"type", 2},
                               {"duration", 172800},
                               {"title", "promo_discount_title"},
                               {"description", "promo_discount_description"},
                               {"promo_positions", shelf({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {6, 5}})}}});
    Json leagues = Json::array();
    // The three bonuses scale with the league: 5, 3 and 1 stars in league 1, and 10, 6 and 2 in
    // league 2. Id and order are the same number, and the title key is built the same way again in
    // BuildLocalization.
    for (int i = 1; i <= LEAGUE_COUNT; ++i)
        leagues.push_back({{"id", i},
                           {"title", "league_" + std::to_string(i) + "_title"},
                           {"stars_bonus", {5 * i, 3 * i, i}},
                           {"order", i}});
    c["league"] = leagues;
    return c;
}

// Takes no input: the result is the same on each call except where the bundle name constants
// change.
Json BuildMainConfig() {
    auto group = [](const char* name, std::vector<std::string> bundles) {
        return Json{{"GroupName", name}, {"EnabledInBuild", true}, {"Bundles", bundles}};
    };
    Json order;
    // Json::array states that this is a list even though it holds a single group; plain braces
    // around one value are easily read as the value itself. The two lists below are written as
    // empty arrays so that their keys exist.
    order["BundlesForDownloadMain"] = Json::array({group("Main", {MAIN_BUNDLE, UI_BUNDLE, SOUNDS_BUNDLE})});
    order["BundlesForDownloadBackground"] = Json::array();
    order["DungeonEvents"] = Json::array();
    // The production and test URLs of both platforms all point at the local machine, so a client
    // with this configuration talks to a server running beside it. LoggingType is a bit mask: the
    // five flags add up to 115, with bits 4 and 8 left off.
    return {{"ServerType", 0},
            {"AndroidProductionServerURL", "http://127.0.0.1:8080/"},
            {"AndroidTestServerURL", "http://127.0.0.1:8080/"},
            {"IOsProductionServerURL", "http://127.0.0.1:8080/"},
            {"IOsTestServerURL", "http://127.0.0.1:8080/"},
            {"AndroidProductionBundleURL", "http://127.0.0.1:8080/bundles/"},
            {"AndroidTestBundleURL", "http://127.0.0.1:8080/bundles/"},
            {"IOsProductionBundleURL", "http://127.0.0.1:8080/bundles/"},
            {"IOsTestBundleURL", "http://127.0.0.1:8080/bundles/"},
            {"BundlesDownloadingOrder", order},
            {"isServerWorksInProgress", false},
            {"LoggingType", 1 | 2 | 16 | 32 | 64},
            {"EnableErrorPopups", false},
            {"EnableAllOutfits", false}};
}

// Expects the result of BuildContent: the keys read below must exist, since looking up a missing
// key in a const Json is undefined behaviour, and the ids and goal types must fit the name tables.
// With update set, the output has the same keys and differs in one row.
std::string BuildLocalization(const Json& content, const Json& tutorials, bool update) {
    // Being a sorted map, it writes the rows in key order whatever the order of the sources, so
    // moving a text between tables does not change the file. The order of the AddText calls
    // matters only when two sources share a key.
    std::map<std::string, std::pair<std::string, std::string>> texts;
    for (const auto& t : CodeTexts()) AddText(texts, t[0], t[1], t[2]);
    for (const auto& t : VanityTexts()) AddText(texts, t[0], t[1], t[2]);
    for (const auto& t : ProfileTexts()) AddText(texts, t[0], t[1], t[2]);
    for (const auto& t : ProgressionTexts()) AddText(texts, t[0], t[1], t[2]);
    for (int i = 0; i <= 10; ++i)
        AddText(texts, "loading_label_" + std::to_string(i), kLoadingEn[i], kLoadingRu[i]);
    // The keys are taken from the content itself, so they cannot drift from the titles it uses.
    // Item 4 at grade index 1 gets the text "Garage, level 2".
    for (const auto& item : content["vanity_items"]) {
        int id = item["id"].get<int>();
        AddText(texts, item["title"].get<std::string>(), kVanityNames[id], kVanityRu[id]);
        for (const auto& g : item["grades"]) {
            int n = g["grade_index"].get<int>() + 1;
            AddText(texts, g["title"].get<std::string>(),
                    std::string(kVanityNames[id]) + ", level " + std::to_string(n),
                    std::string(kVanityRu[id]) + ", уровень " + std::to_string(n));
        }
    }
    // The three difficulties of a type share one description key. The 24 goals therefore give 8
    // rows, as AddText ignores the repeats.
    for (const auto& goal : content["quest_goals"]) {
        int type = goal["type"].get<int>();
        AddText(texts, goal["description"].get<std::string>(), kGoalEn[type], kGoalRu[type]);
    }
    AddText(texts, "promo_double_coins_title", "Double coins!", "Двойные монеты!");
    AddText(texts, "daily_bonus_label", "Daily bonus", "Ежедневный бонус");
    AddText(texts, "quests_today_label", "Today's tasks", "Задания на сегодня");
    AddText(texts, "buy_label", "Buy", "Купить");
    AddText(texts, "shop_discount_badge", "+{0}%\\ncoins", "+{0}%\\nмонет");
    AddText(texts, "purchase_confirm_title", "Buy coins?", "Купить монеты?");
    AddText(texts, "purchase_confirm_message", "{0} coins will be added to your balance.",
            "На счёт поступит монет: {0}.");
    AddText(texts, "users_choice_label", "Popular", "Популярный");
    AddText(texts, "league_tooltip",
            "Win matches to earn medals. The top three of the period move up a league.",
            "Побеждай в матчах и собирай медали. Тройка лучших за период переходит в лигу выше.");
    AddText(texts, "purchases_not_available", "Purchases are not available in this version.",
            "Покупки недоступны в этой версии.");
    AddText(texts, "promo_double_coins_description", "Twice the coins for the same price.",
            "Вдвое больше монет за ту же цену.");
    AddText(texts, "promo_discount_title", "Big sale!", "Большая распродажа!");
    AddText(texts, "promo_discount_description", "The best pack at half price.", "Лучший набор за полцены.");
    for (int i = 1; i <= LEAGUE_COUNT; ++i)
        AddText(texts, "league_" + std::to_string(i) + "_title", kLeagueEn[i - 1], kLeagueRu[i - 1]);
    // Added last, so a tutorial text cannot replace one already entered under the same key.
    for (const auto& t : TutorialTexts()) AddText(texts, t[0], t[1], t[2]);
    (void)tutorials;
    // The header row names the columns, separated by tabs. Nothing is escaped below, so a text
    // must not contain a tab or a real line break.
    std::string out = "KEY\tEN\tRU\n";
    for (const auto& [key, value] : texts) {
        // Copies, because the map's values are const in this loop and the update may replace them.
        std::string en = value.first, ru = value.second;
        // The update file refreshes a few texts, as a later release of the texts would.
        if (update && key == "loading_label_10")
            en = "Almost there, hold on", ru = "Почти готово, ещё чуть-чуть";
        out += key + "\t" + en + "\t" + ru + "\n";
    }
    return out;
}

// The generator is derived from the seed and a fixed label, so the same seed and count give the
// same names in the same order. Adding a syllable or changing the order of the draws changes the
// whole list. The count must stay well below the number of different names the tables can form,
// since the loop ends only when enough have been found; zero gives an empty string.
std::string BuildNicknames(std::uint64_t seed, int count) {
    Rng rng = Rng::Derive(seed, "nicknames");
    static const std::vector<std::string> first = {"ka", "mi", "to", "ra", "lu", "ze", "no",
                                                   "vi", "sa", "po", "da", "fe", "ri", "yo",
                                                   "be", "la", "mo", "ti", "gu", "ne"};
    static const std::vector<std::string> second = {"ra", "no", "li", "ko", "sha", "ma", "ta", "vi", "ro",
                                                    "ne", "ka", "zu", "mi", "do",  "le", "ny", "sa", "te"};
    // The empty string fills three of the ten places, which raises the share of names without an
    // ending.
    static const std::vector<std::string> endings = {"", "", "", "x", "n", "s", "o", "y", "ka", "ik"};
    // The set only detects repeats; the vector keeps the names in the order they were drawn, which
    // the set would sort.
    std::set<std::string> seen;
    std::vector<std::string> names;
    while (static_cast<int>(names.size()) < count) {
        // One name traced through: "ka" and "no" give "kano", the optional third syllable "li"
        // gives "kanoli", the ending "x" gives "kanolix", the capital makes it "Kanolix", and an
        // optional number from 1 to 99 may follow, as in "Kanolix42".
        std::string n = rng.Pick(first) + rng.Pick(second);
        if (rng.Chance(0.4)) n += rng.Pick(second);
        n += rng.Pick(endings);
        // Indexing the first letter is valid because each opening syllable has two letters. The
        // cast to unsigned char is needed since toupper is undefined for negative values.
        n[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
        if (rng.Chance(0.25)) n += std::to_string(rng.Int(1, 99));
        // The finished name is compared, capital and number included, so "Kano" and "Kano7" count
        // as different. A repeat is dropped and the loop draws again.
        if (seen.insert(n).second) names.push_back(n);
    }
    std::string out;
    // Line breaks go between names and not after the last, so splitting the text at them gives no
    // empty name at the end.
    for (std::size_t i = 0; i < names.size(); ++i) out += names[i] + (i + 1 < names.size() ? "\n" : "");
    return out;
}

// Three clips that join without a jump: "in" ends with the panels at -270 and 270 and the logo
// opaque at scale 1, "idle" holds that pose, and "out" starts from it and returns the panels to
// -1100 and 1100. Moving the closed position means changing it in all three. The "closed" event
// fires at 0.45, when the panels meet, while the logo goes on appearing until 0.6.
Json BuildCurtainAnimation() {
    // The curve field is written only when a name is given, so a key without one has no such field
    // rather than a null.
    auto key = [](double t, Json v, const char* curve = nullptr) {
        Json k = {{"time", t}, {"value", v}};
        if (curve) k["curve"] = curve;
        return k;
    };
    // Two panels close from the sides over the screen, the logo pops in; parts are named after
    // the curtain's sprites. Positions are reference pixels from the screen centre.
    Json in = {
        {"duration", 0.6},
        {"parts",
         {{"curtain_left",
           {{"sprite", {key(0, "curtain_panel")}}, {"position", {key(0, {-1100, 0}), key(0.45, {-270, 0})}}}},
          {"curtain_right",
           {{"sprite", {key(0, "curtain_panel")}}, {"position", {key(0, {1100, 0}), key(0.45, {270, 0})}}}},
          {"logo",
           {{"sprite", {key(0, "logo")}},
            {"alpha", {key(0, 0), key(0.35, 0), key(0.6, 1)}},
            {"scale", {key(0.35, 0.6), key(0.6, 1.0)}}}}}},
        {"events", {{{"time", 0.45}, {"name", "closed"}, {"int", 0}, {"float", 0}, {"string", ""}}}}};
    // The logo's scale starts and ends at 1.0, so the clip can repeat without a visible step. The
    // panels have a single key each, which states their place without moving them.
    Json idle = {
        {"duration", 1.2},
        {"parts",
         {{"curtain_left", {{"position", {key(0, {-270, 0})}}}},
          {"curtain_right", {{"position", {key(0, {270, 0})}}}},
          {"logo", {{"alpha", {key(0, 1)}}, {"scale", {key(0, 1.0), key(0.6, 1.06), key(1.2, 1.0)}}}}}}};
    // The logo is gone by 0.2 while the panels slide until 0.5. The "opening" event comes at 0.1,
    // shortly after the movement begins.
    Json out = {{"duration", 0.5},
                {"parts",
                 {{"curtain_left", {{"position", {key(0, {-270, 0}), key(0.5, {-1100, 0})}}}},
                  {"curtain_right", {{"position", {key(0, {270, 0}), key(0.5, {1100, 0})}}}},
                  {"logo", {{"alpha", {key(0, 1), key(0.2, 0)}}}}}},
                {"events", {{{"time", 0.1}, {"name", "opening"}, {"int", 0}, {"float", 0}, {"string", ""}}}}};
    return {{"clips", {{"in", in}, {"idle", idle}, {"out", out}}}};
}

// Returns id and document pairs. The same five ids stand in the durations table of
// BuildMainResourceDatabase, so a new effect needs an entry in both to get its record.
std::vector<std::pair<std::string, Json>> BuildEffectTemplates() {
    // A null sprite leaves out both sprite fields, which makes an effect of particles alone, as
    // for the hint. The particles are taken by value, so one description can be passed to two
    // effects and each gets its own copy.
    auto fx = [](const char* id, const char* sprite, Json size, Json particles) {
        Json doc = {
            {"format", "dovetide-effect"}, {"id", id}, {"size", size}, {"particles", std::move(particles)}};
        if (sprite) {
            doc["sprite"] = sprite;
            doc["sprite_size"] = size;
        }
        return std::pair<std::string, Json>(id, std::move(doc));
    };
    // Two colour keys, at the start and the end of a particle's life. The calls below go from
    // opaque white to white with alpha 0, which changes the transparency and leaves the hue alone.
    auto fade = [](Json from, Json to) {
        return Json::array({{{"time", 0}, {"color", from}}, {{"time", 1}, {"color", to}}});
    };
    const Json gold = {1, 0.85, 0.3, 1}, white = {1, 1, 1, 1};
    // A trail of golden sparkles wherever the hint marker goes.
    Json hint = {{"rate", 40},
                 {"lifetime", Json::array({0.5, 0.9})},
                 {"speed", Json::array({10, 40})},
                 {"size", Json::array({10, 22})},
                 {"size_end", 0.2},
                 {"rotation", Json::array({0, 360})},
                 {"start_color", gold},
                 {"color_over_life", fade(white, {1, 1, 1, 0})},
                 {"shape", {{"type", "circle"}, {"radius", 16}}},
                 {"sprite", "sparkle"}};
    // A puff of grey dust around the missed tap.
    Json miss = {{"rate", 0},
                 {"burst", 10},
                 {"lifetime", 0.45},
                 {"speed", Json::array({120, 220})},
                 {"size", Json::array({10, 18})},
                 {"size_end", 0.3},
                 {"start_color", {0.95, 0.95, 0.95, 1}},
                 {"color_over_life", fade(white, {1, 1, 1, 0})},
                 {"shape", {{"type", "circle_edge"}, {"radius", 20}}}};
    // A burst where a medal pops, then a faint trail behind it.
    Json medal = {{"rate", 24},
                  {"burst", 14},
                  {"lifetime", Json::array({0.4, 0.8})},
                  {"speed", Json::array({40, 160})},
                  {"size", Json::array({8, 18})},
                  {"size_end", 0.1},
                  {"start_color", gold},
                  {"color_over_life", fade(white, {1, 1, 1, 0})},
                  {"shape", {{"type", "circle"}, {"radius", 12}}},
                  {"sprite", "sparkle"}};
    // A steady trail without a burst. The shape and rotation fields that other effects set are
    // simply absent here.
    Json coin = {{"rate", 16},
                 {"lifetime", 0.5},
                 {"speed", Json::array({10, 30})},
                 {"size", Json::array({8, 14})},
                 {"size_end", 0.2},
                 {"start_color", gold},
                 {"color_over_life", fade(white, {1, 1, 1, 0})},
                 {"sprite", "sparkle"}};
    // The two medal effects differ only in their id. They are separate because the database gives
    // them different durations: one ends by itself, the other stays until its owner removes it.
    return {fx("coin_effect", "coin", {96, 96}, coin), fx("hint_effect", nullptr, {80, 80}, hint),
            fx("medal_conversion_effect", "icon_medal", {200, 120}, medal),
            fx("medal_effect", "icon_medal", {200, 120}, medal),
            fx("miss_effect", "icon_close", {90, 90}, miss)};
}

namespace {

// The fields shared by all resource records. Sprites are written with type 1 and an atlas name,
// sounds with type 3; records outside an atlas pass an empty name. Paths use a single backslash,
// doubled in the source only as an escape.
Json Record(const std::string& id, const std::string& path, const std::string& bundle,
            const std::string& atlas, int type) {
    return {{"Id", id}, {"Path", path}, {"Bundle", bundle}, {"AtlasName", atlas}, {"Type", type}};
}

// A loop is written with Duration 0, PlayMode 1 and a fade of 0.5, whatever length its spec gives;
// a one-shot sound keeps its own duration and has no fade. SoundType is the numeric value of
// SoundCategory, so renumbering that enum changes the data.
Json SoundRecord(const SoundSpec& s, const std::string& bundle, const std::string& folder) {
    Json r = Record(s.id, folder + "\\" + s.id, bundle, "", 3);
    r["Volume"] = s.volume;
    r["Duration"] = s.loop ? 0.0 : s.duration;
    r["SoundType"] = static_cast<int>(s.type);
    r["PlayMode"] = s.loop ? 1 : 0;
    r["Offset"] = 0.0;
    r["FadeTime"] = s.loop ? 0.5 : 0.0;
    r["Position"] = {{"x", 0}, {"y", 0}, {"z", 0}};
    return r;
}

// Both databases start from this shape, so a section with no records is still present as an empty
// array.
Json EmptyDatabase() {
    return {{"BaseResources", Json::array()}, {"SoundsGroups", Json::array()}, {"Pictures", Json::array()},
            {"Promos", Json::array()},        {"Vanity", Json::array()},       {"League", Json::array()},
            {"Quests", Json::array()},        {"VisualEffects", Json::array()}};
}

}  // namespace

// The content, atlases, sounds and pictures pointers are followed without a check and must be set.
// The content has to come from BuildContent, as sprites are sorted by the names found in it.
Json BuildMainResourceDatabase(const DatabaseInputs& in) {
    Json db = EmptyDatabase();
    Json texts = Json::array(
        {Record("main_resource_database", "Databases\\main_resource_database", MAIN_BUNDLE, "", 5),
         Record("localization", "Localization\\localization", MAIN_BUNDLE, "", 2),
         Record("nickname_database", "Texts\\nickname_database", MAIN_BUNDLE, "", 2)});
    db["BaseResources"].push_back({{"GroupTitle", "Texts"}, {"Resources", texts}});
    Json templates =
        Json::array({Record("loading_curtain", "Animations\\loading_curtain", MAIN_BUNDLE, "", 0),
                     Record("estate_map", "Maps\\estate_map", MAIN_BUNDLE, "", 0)});
    // The animations are built just for their ids; the documents themselves are not used here. A
    // new animation in either builder thus gets its record without a change in this function.
    for (const auto& [id, doc] : BuildResultAnimations())
        templates.push_back(Record(id, "Animations\\" + id, MAIN_BUNDLE, "", 2));
    for (const auto& [id, doc] : BuildVanityAnimations())
        templates.push_back(Record(id, "Animations\\" + id, MAIN_BUNDLE, "", 2));
    db["BaseResources"].push_back({{"GroupTitle", "Animations"}, {"Resources", templates}});

    // These sets decide which section a sprite goes to. They hold names only: a record is made
    // from an atlas sprite, so a name without a sprite in some atlas gets none.
    std::set<std::string> vanity, leagues, quests, promos;
    for (const auto& item : (*in.content)["vanity_items"])
        for (const auto& g : item["grades"]) {
            vanity.insert(g["res_id"].get<std::string>());
            vanity.insert(g["icon_res_id"].get<std::string>());
        }
    for (int i = 1; i <= LEAGUE_COUNT; ++i) leagues.insert("league_" + std::to_string(i));
    // One icon for each of the eight goal types, in the order of kGoalEn. The names are matched as
    // plain strings, so a sprite spelled differently would end up in its atlas's general group.
    for (const char* q :
         {"find_differences_icon", "complete_pictures_icon", "collect_medals_icon", "collect_stars_icon",
          "complete_levels_icon", "use_hints_icon", "watch_video_ads_icon", "collect_coins_icon"})
        quests.insert(q);
    for (const auto& p : (*in.content)["promo"]) promos.insert(p["id"].get<std::string>());

    // Each sprite gets one record in one place, and the first matching set wins. "vanity_3_2_icon"
    // goes to Vanity and "league_2" to League, while a sprite in none of the sets stays in the
    // group named after its atlas. The record is the same in all cases, atlas name included.
    for (const auto& atlas : *in.atlases) {
        Json group = Json::array();
        for (const auto& s : atlas.atlas.sprites) {
            Json r = Record(s.name, "Sprites\\" + s.name, UI_BUNDLE, atlas.name, 1);
            if (vanity.count(s.name))
                db["Vanity"].push_back(r);
            else if (leagues.count(s.name))
                db["League"].push_back(r);
            else if (quests.count(s.name))
                db["Quests"].push_back(r);
            else if (promos.count(s.name))
                db["Promos"].push_back(r);
            else
                group.push_back(r);
        }
        db["BaseResources"].push_back({{"GroupTitle", "Sprites " + atlas.name}, {"Resources", group}});
    }
    // Groups come out in the numeric order of the categories, and a category without sounds gets
    // no group. A new entry starts as null, which push_back turns into an array.
    std::map<int, Json> soundGroups;
    for (const auto& s : *in.sounds)
        soundGroups[static_cast<int>(s.type)].push_back(SoundRecord(s, SOUNDS_BUNDLE, "Sounds"));
    // Indexed by the value of SoundCategory, so a new category needs a title here or the lookup
    // would run past the end.
    const char* titles[] = {"SFX", "Music", "Ambient", "Replicas"};
    for (auto& [type, list] : soundGroups)
        db["SoundsGroups"].push_back({{"GroupTitle", titles[type]}, {"SoundResources", list}});
    // Each picture has a bundle of its own, named after its id, so the id appears as both record
    // id and bundle.
    for (const auto& p : *in.pictures)
        db["Pictures"].push_back(Record(p.id, "Pictures\\" + p.id, p.id, "", 0));
    // How long the effects service keeps each effect: a little past its whole motion (0: until
    // its owner removes it). The coin appears (0.3 s), waits (0.5 s) and flies (1 s); the medal
    // appears and waits (0.95 s) and flies (1 s); the miss pop grows (0.2 s), shakes (0.35 s)
    // and fades (0.3 s).
    const std::map<std::string, double> durations = {{"coin_effect", 1.9},
                                                     {"hint_effect", 0},
                                                     {"medal_conversion_effect", 0},
                                                     {"medal_effect", 2.6},
                                                     {"miss_effect", 0.95}};
    // The keys must be the ids from BuildEffectTemplates. For the coin, 0.3 + 0.5 + 1 makes 1.8
    // seconds of motion, kept for 1.9; for the miss, 0.2 + 0.35 + 0.3 makes 0.85, kept for 0.95. A
    // longer motion needs a longer value here.
    for (const auto& [id, d] : durations) {
        Json r = Record(id, "Effects\\" + id, MAIN_BUNDLE, "", 0);
        r["Duration"] = d;
        db["VisualEffects"].push_back(r);
    }
    return db;
}

// A small database of the same shape, whose records mostly name no bundle; the exception is the
// main database's own record, which points into the main bundle. Only the atlases and sounds of
// the input are read.
Json BuildPackagedResourceDatabase(const DatabaseInputs& in) {
    Json db = EmptyDatabase();
    Json base = Json::array(
        {Record("main_resource_database", "Databases\\main_resource_database", MAIN_BUNDLE, "", 5),
         Record("loading_curtain", "Animations\\loading_curtain", "", "", 0),
         Record("TutorialDatabase", "TutorialDatabase", "", "", 2),
         Record("tutorial_hand_animation", "Animations\\tutorial_hand_animation", "", "", 2)});
    db["BaseResources"].push_back({{"GroupTitle", "Packaged"}, {"Resources", base}});
    // Takes the sprites of the ui_common atlas alone, under "Atlases\" paths instead of the
    // "Sprites\" paths of the main database. Without an atlas of that name, no sprite group is
    // added.
    for (const auto& atlas : *in.atlases) {
        if (atlas.name != "ui_common") continue;
        Json group = Json::array();
        for (const auto& s : atlas.atlas.sprites)
            group.push_back(Record(s.name, "Atlases\\" + s.name, "", atlas.name, 1));
        db["BaseResources"].push_back({{"GroupTitle", "Packaged sprites"}, {"Resources", group}});
    }
    // The two sounds are picked by id, so they must keep these ids in the sound list; one that is
    // absent is skipped silently. They share one group here, and the category stays readable in
    // each record's SoundType.
    Json sounds = Json::array();
    for (const auto& s : *in.sounds)
        if (s.id == "loading_theme" || s.id == "tap_click") sounds.push_back(SoundRecord(s, "", "Sounds"));
    db["SoundsGroups"].push_back({{"GroupTitle", "Packaged"}, {"SoundResources", sounds}});
    return db;
}

}  // namespace content
