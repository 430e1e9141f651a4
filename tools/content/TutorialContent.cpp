/*
 * Turns three hand-written tables into the JSON the game loads, plus the matching text rows and
 * the hand's animation. Chains holds the tutorials with their stages, Elements says which node on
 * a screen belongs to a stage, and Triggers says which screen event moves a stage on. The tables
 * are joined by the stage's number alone, and nothing here checks it, so a mistyped number still
 * builds. BuildTutorialDatabase and TutorialTexts walk the same chains and form their text keys
 * with the same helper, which keeps the database and the texts in step.
 */
#include "tools/content/TutorialContent.h"

#include <algorithm>
#include <cctype>

namespace content {
namespace {

using Json = nlohmann::ordered_json;

// Stage kinds and the step views.
constexpr int STEP = 0, ACTION = 1, TRIGGER = 2;
// The doubled backslash is an escape, so the stored string has a single one; the screen paths
// below use forward slashes.
constexpr const char* WITH_BUTTON = "Tutorial\\UITutorialStep";
constexpr const char* NO_BUTTON = "Tutorial\\UITutorialStepNoButton";
constexpr const char* NO_OVERLAY = "Tutorial\\UITutorialStepNoOverlay";

// The screens, by their templates.
constexpr const char* MAIN = "Prefabs/UI/Screens/UIMainScreen";
constexpr const char* GAME = "Prefabs/UI/Screens/UIGameScreen";
constexpr const char* LEAGUE = "Prefabs/UI/Screens/UILeagueScreen";
constexpr const char* VANITY_POPUP = "Prefabs/Popups/VanityPopup";
constexpr const char* RESULT_POPUP = "Prefabs/Popups/GameResultPopup";

// Control kinds, trigger kinds and draw orders.
constexpr int NO_CONTROL = 0, BUTTON = 1, VANITY = 2;
constexpr int CREATED = 0, ENABLED = 1;
constexpr int ACT_TRIGGER = 0, ACT_NEXT_STAGE = 2;
// Written as the CanvasSortingOrder of every element, whatever its stage or screen.
constexpr int LIFT = 1010;

// One step of a tutorial. The rows in Chains fill these fields by position, so adding or moving a
// field means changing every row.
struct Stage {
    // Also the source of the text key, which is lower-cased: two ids that differ only in case
    // would share one text.
    const char* id;
    // The number that Elements and Triggers use to refer to this stage, so it has to be unique
    // across all chains, not just within its own.
    int value;
    int kind;
    const char* view;
    float panelY;
    float offset;
    bool hand;
    const char* en;
    const char* ru;
};

// Every tutorial follows the one before it with no delay: its first stage locks the interface at
// once, so no tap slips in between (a match started there would run under the dimming).
struct Chain {
    const char* title;
    // The number by which another chain's next field, or a trigger's tutorial field, refers to
    // this chain.
    int type;
    int category;
    // The type of the chain to go on with, or 99, which is no chain's type and ends the run. The
    // table forms two runs: 100, 110, 119, 180, then 99; and 120, 130, then 99. No chain names 120
    // as its next.
    int next;
    float delay;
    std::vector<Stage> stages;
};

// Ties a stage to a node inside a screen's template. Stages without a row, such as 990 or 1002,
// simply have no element. The arrow fields have defaults, so a row without an arrow can stop after
// the hand's offset.
struct Element {
    int stage;
    const char* screen;
    const char* path;
    int button;
    float handX, handY;
    bool arrow = false;
    float arrowX = 0, arrowY = 0, arrowRotation = 0;
};

// Links an event on a screen to a stage. With ACT_TRIGGER the stage is the one to start; with
// ACT_NEXT_STAGE it is the one to end, as the result popup's rows show.
struct Trigger {
    const char* screen;
    int stage;
    int type;
    float delay;
    int activation;
    // Either a chain's type, as with 100 for FirstMatch, or 99, which matches no chain.
    int tutorial;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// and the rows' pointers to string literals stay valid. A stage's place in its list becomes its
// Order, so inserting one renumbers those after it.
const std::vector<Chain>& Chains() {
    static const std::vector<Chain> chains = {
        {"FirstMatch",
         100,
         1,
         110,
         0.0f,
         {{"FirstMatch_0_1", 990, STEP, WITH_BUTTON, 0.5f, 0.6f, false,
           "Welcome to your estate! Let's learn how to play.",
           "Добро пожаловать в твоё поместье! Давай научимся играть."},
          {"FirstMatch_0_2", 991, TRIGGER, NO_BUTTON, 0.55f, 0.3f, true,
           "Tap Play to start your first match.", "Нажми «Играть», чтобы начать первый матч."},
          {"FirstMatch_0_3", 992, STEP, WITH_BUTTON, 0.45f, 0.3f, false,
           "Two pictures, almost the same. Find the differences before your rival does!",
           "Две картинки почти одинаковые. Найди отличия раньше соперника!"},
          {"FirstMatch_0_4", 993, STEP, WITH_BUTTON, 0.45f, 0.3f, false,
           "Harder differences bring more medals.", "Чем сложнее отличие, тем больше медалей."},
          {"FirstMatch_0_5", 994, STEP, WITH_BUTTON, 0.45f, 0.3f, false,
           "Careful: too many wrong taps cost coins.",
           "Осторожно: за лишние промахи придётся заплатить монетами."},
          {"FirstMatch_1", 1000, ACTION, NO_BUTTON, 0.08f, 0.3f, false,
           "Tap a place where the pictures differ.", "Нажми туда, где картинки отличаются."},
          {"FirstMatch_2", 1001, ACTION, NO_BUTTON, 0.42f, 0.3f, true,
           "Stuck? Take a hint: this one is free!", "Застрял? Возьми подсказку: сейчас она бесплатна!"},
          {"FirstMatch_3", 1002, TRIGGER, NO_OVERLAY, 0.93f, 0.3f, false, "Find the rest and win the match!",
           "Найди остальные и выиграй матч!"},
          {"FirstMatch_4", 1003, STEP, WITH_BUTTON, 0.5f, 0.3f, false, "Well done! That's how a match goes.",
           "Отлично! Вот так и проходит матч."}}},
        {"Vanity",
         110,
         3,
         119,
         0.0f,
         {{"Vanity_1", 1100, STEP, WITH_BUTTON, 0.3f, 0.3f, false,
           "Stars from your wins make the estate beautiful.", "Звёзды за победы делают поместье красивее."},
          {"Vanity_2", 1101, TRIGGER, NO_BUTTON, 0.8f, 0.3f, true, "Tap the house to improve it.",
           "Нажми на дом, чтобы улучшить его."},
          {"Vanity_3", 1102, ACTION, NO_BUTTON, 0.84f, 0.3f, true, "Tap Upgrade to improve the house.",
           "Нажми «Улучшить», чтобы улучшить дом."},
          {"Vanity_4", 1103, STEP, WITH_BUTTON, 0.3f, 3.5f, false, "Beautiful! Keep improving your estate.",
           "Красота! Продолжай улучшать поместье."}}},
        {"PreLeague",
         119,
         4,
         180,
         0.0f,
         {{"Preleague_0", 1150, STEP, WITH_BUTTON, 0.5f, 0.3f, false,
           "Win a few more matches and the leagues will open!",
           "Выиграй ещё несколько матчей, и откроются лиги!"}}},
        {"FinishTutorial",
         180,
         2,
         99,
         0.0f,
         {{"TutorFinish", 1800, STEP, WITH_BUTTON, 0.5f, 0.3f, false,
           "You know the basics now. Have fun and good luck!",
           "Теперь ты знаешь главное. Приятной игры и удачи!"}}},
        {"League",
         120,
         4,
         130,
         0.0f,
         {{"League_0", 1199, STEP, WITH_BUTTON, 0.5f, 0.3f, false,
           "The leagues are open! Medals from your matches count now.",
           "Лиги открыты! Теперь медали за матчи идут в зачёт."},
          {"League_1", 1200, TRIGGER, NO_BUTTON, 0.5f, 0.3f, true, "Tap the league button.",
           "Нажми на кнопку лиги."},
          {"League_2", 1201, STEP, WITH_BUTTON, 0.45f, 0.3f, false,
           "These are the leagues. Climb as high as you can!", "Это лиги. Поднимайся как можно выше!"},
          {"League_3", 1202, STEP, WITH_BUTTON, 0.45f, 0.3f, false,
           "The best players of a period move up a league.", "Лучшие игроки периода переходят в лигу выше."},
          {"League_4", 1203, STEP, WITH_BUTTON, 0.45f, 0.3f, false,
           "Nobody moves down: a missed period is tried again.",
           "Вниз никто не опускается: неудачный период можно повторить."}}},
        {"LeagueRating",
         130,
         4,
         99,
         0.0f,
         {{"LeagueRating_1", 1300, STEP, WITH_BUTTON, 0.83f, 0.3f, false,
           "This is the rating of your league. Your place is highlighted.",
           "Это рейтинг твоей лиги. Твоё место выделено."},
          {"LeagueRating_2", 1301, STEP, WITH_BUTTON, 0.6f, 0.3f, false,
           "The timer shows when the period ends.", "Таймер показывает, когда закончится период."},
          {"LeagueRating_3", 1302, ACTION, NO_BUTTON, 0.6f, 0.3f, true,
           "Top places earn stars. Close the rating to go on.",
           "Лучшие места приносят звёзды. Закрой рейтинг, чтобы продолжить."}}},
    };
    return chains;
}

// Every stage number here must exist in Chains. Three ladder stages share one node on purpose: the
// rows are looked at per stage, so each step that points at the ladder needs its own.
const std::vector<Element>& Elements() {
    static const std::vector<Element> elements = {
        {991, MAIN, "PlayButton", BUTTON, 170, 110, true, 0, 240, 0},
        {1000, GAME, "Pictures", NO_CONTROL, 0, 0},
        {1001, GAME, "Bottom/Hint", BUTTON, -110, 45, true, -135, 160, 0},
        {1101, MAIN, "Map/Content/Vanity_House", VANITY, 20, 110},
        {1102, VANITY_POPUP, "Body/Upgrade/Buy", BUTTON, 120, -10, true, 0, 100, 0},
        {1200, MAIN, "LeagueButton", BUTTON, 100, 60, true, 180, 75, -90},
        {1201, LEAGUE, "Ladder", NO_CONTROL, 0, 0},
        {1202, LEAGUE, "Ladder", NO_CONTROL, 0, 0},
        {1203, LEAGUE, "Ladder", NO_CONTROL, 0, 0},
        {1300, LEAGUE, "Leaderboard", NO_CONTROL, 0, 0},
        {1301, LEAGUE, "Header/Timer", NO_CONTROL, 0, 0},
        {1302, LEAGUE, "Header/Close", BUTTON, -60, -60},
    };
    return elements;
}

// Each stage of kind TRIGGER is followed by one with an ACT_TRIGGER row here: 991 by 992, 1002 by
// 1003, 1101 by 1102 and 1200 by 1201. Stage 1002 appears twice for the result popup: at 0 for the
// usual case, and at 1.2 as the end of the run 1000, 1001, 1002, whose rows are spaced 0.6 apart.
// Keep that spacing in order when changing a delay.
const std::vector<Trigger>& Triggers() {
    static const std::vector<Trigger> triggers = {
        {GAME, 992, ENABLED, 1.0f, ACT_TRIGGER, 99},
        // The match is over: the result popup ends the in-match stage that is on (normally
        // FirstMatch_3; FirstMatch_1 or FirstMatch_2 when the rival finished first), one after
        // the other, so no dimming stays over the popup and FirstMatch_4 waits for the main screen.
        {RESULT_POPUP, 1002, CREATED, 0.0f, ACT_NEXT_STAGE, 100},
        {RESULT_POPUP, 1000, CREATED, 0.0f, ACT_NEXT_STAGE, 100},
        {RESULT_POPUP, 1001, CREATED, 0.6f, ACT_NEXT_STAGE, 100},
        {RESULT_POPUP, 1002, CREATED, 1.2f, ACT_NEXT_STAGE, 100},
        {MAIN, 1003, ENABLED, 0.0f, ACT_TRIGGER, 99},
        {VANITY_POPUP, 1102, CREATED, 0.4f, ACT_TRIGGER, 99},
        {LEAGUE, 1201, ENABLED, 0.5f, ACT_TRIGGER, 99},
    };
    return triggers;
}

// Gives "FirstMatch_0_1" the key "tutorial_firstmatch_0_1". The lambda takes an unsigned char
// because tolower is undefined for negative values other than EOF, which a plain char may hold.
std::string StageKey(const char* id) {
    std::string key = std::string("tutorial_") + id;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

Json Vec(float x, float y) {
    return {{"x", x}, {"y", y}};
}

}  // namespace

// Flattens the tables into three arrays. The ordered JSON type keeps keys in the order they are
// inserted, so the output follows the source and does not reshuffle when a key is added.
nlohmann::ordered_json BuildTutorialDatabase() {
    Json tutorials = Json::array();
    // Tutorials are numbered from 1 across the whole table, while stages are numbered from 0
    // within their tutorial.
    int order = 1;
    for (const Chain& chain : Chains()) {
        Json stages = Json::array();
        for (std::size_t i = 0; i < chain.stages.size(); ++i) {
            const Stage& s = chain.stages[i];
            // The inner braces around the text key make a one-element array, not a plain string.
            // NextTutorial is 99 on every stage, because the link to the following tutorial is
            // written on the tutorial itself.
            stages.push_back({{"Id", s.value},
                              {"IdName", s.id},
                              {"Order", static_cast<int>(i)},
                              {"CompleteType", s.kind},
                              {"StartStageOffset", s.offset},
                              {"tutorialLocalizationKeys", {StageKey(s.id)}},
                              {"textAppearOffset", 0.2},
                              {"StepTemplate", s.view},
                              {"PanelY", s.panelY},
                              {"NextTutorial", 99},
                              {"NextTutorialDelay", 0},
                              {"IsHandNeeded", s.hand}});
        }
        tutorials.push_back({{"Title", chain.title},
                             {"Order", order++},
                             {"CompletingType", 1},
                             {"Type", chain.type},
                             {"Category", chain.category},
                             {"NextTutorial", chain.next},
                             {"NextTutorialDelay", chain.delay},
                             {"Stages", stages}});
    }
    Json elements = Json::array();
    for (const Element& e : Elements()) {
        Json element = {{"Stage", e.stage},
                        {"Screen", e.screen},
                        {"Path", e.path},
                        {"TriggerButtonType", e.button},
                        {"CanvasSortingOrder", LIFT},
                        {"CanvasNextSortingOrder", -1},
                        {"HandOffset", Vec(e.handX, e.handY)}};
        // The arrow's keys are left out altogether when there is no arrow, so whoever reads an
        // element must take a missing "Arrow" as false.
        if (e.arrow) {
            element["Arrow"] = true;
            element["ArrowOffset"] = Vec(e.arrowX, e.arrowY);
            element["ArrowRotation"] = e.arrowRotation;
        }
        elements.push_back(std::move(element));
    }
    Json triggers = Json::array();
    for (const Trigger& t : Triggers())
        triggers.push_back({{"Screen", t.screen},
                            {"Path", ""},
                            {"StageToActivate", t.stage},
                            {"Type", t.type},
                            {"Delay", t.delay},
                            {"ActivationType", t.activation},
                            {"ActivateWhenTutorialActive", t.tutorial}});
    return {{"Tutorials", tutorials}, {"Elements", elements}, {"Triggers", triggers}};
}

// The button's label comes first because it belongs to no stage; after it comes one row per stage
// in table order, so 23 stages give 24 rows.
std::vector<std::array<std::string, 3>> TutorialTexts() {
    std::vector<std::array<std::string, 3>> texts = {{"tutorial_ok_label", "OK", "Понятно"}};
    for (const Chain& chain : Chains())
        for (const Stage& s : chain.stages) texts.push_back({StageKey(s.id), s.en, s.ru});
    return texts;
}

// Both clips start and end the pointer at (22, -34) with scale 1, so they can repeat or follow
// each other without a jump. In "tap" the pointer arrives at 0.22 and holds until 0.32, shrunk to
// 0.88. The ring appears just before that, peaks at 0.26 and has faded out by 0.7; being invisible
// at both ends hides its leap from scale 1.3 back to 0.2.
nlohmann::json BuildHandAnimation() {
    using J = nlohmann::json;
    auto key = [](double t, J v) { return J{{"time", t}, {"value", std::move(v)}}; };
    // The hand rests a little below and right of the spot, presses it (the ring spreads from the
    // fingertip) and comes back; "idle" sways it gently in place.
    J tap = {{"duration", 0.7},
             {"parts",
              {{"Pointer",
                {{"position",
                  {key(0, J::array({22, -34})), key(0.22, J::array({0, 0})), key(0.32, J::array({0, 0})),
                   key(0.7, J::array({22, -34}))}},
                 {"scale", {key(0, 1.0), key(0.22, 0.88), key(0.32, 0.88), key(0.7, 1.0)}}}},
               {"Ring",
                {{"alpha", {key(0, 0), key(0.2, 0), key(0.26, 0.9), key(0.7, 0)}},
                 {"scale", {key(0, 0.2), key(0.2, 0.2), key(0.7, 1.3)}}}}}}};
    // The ring has a single key with alpha 0, which keeps it hidden while the pointer sways out to
    // (30, -44) and back.
    J idle = {
        {"duration", 1.2},
        {"parts",
         {{"Pointer",
           {{"position",
             {key(0, J::array({22, -34})), key(0.6, J::array({30, -44})), key(1.2, J::array({22, -34}))}},
            {"scale", {key(0, 1.0)}}}},
          {"Ring", {{"alpha", {key(0, 0)}}}}}}};
    return {{"clips", {{"tap", tap}, {"idle", idle}}}};
}

}  // namespace content
