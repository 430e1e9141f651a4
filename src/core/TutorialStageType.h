#pragma once
// The stages of the tutorials, by the tutorial whose stages they name, and how a stage ends.

#include <cstdint>

enum class TutorialStageType : std::int32_t {
    None = 99,
    FirstMatch_0_1 = 990,
    FirstMatch_0_2 = 991,
    FirstMatch_0_3 = 992,
    FirstMatch_0_4 = 993,
    FirstMatch_0_5 = 994,
    FirstMatch_0_1_1 = 995,
    FirstMatch_0_1_2 = 996,
    FirstMatch_1 = 1000,
    FirstMatch_2 = 1001,  // the match's hint is free while this stage runs
    FirstMatch_3 = 1002,
    FirstMatch_4 = 1003,
    Vanity_1 = 1100,
    Vanity_2 = 1101,
    Vanity_3 = 1102,
    Vanity_4 = 1103,
    Vanity_5 = 1104,
    Preleague_0 = 1150,
    League_0 = 1199,
    League_1 = 1200,
    League_2 = 1201,
    League_3 = 1202,
    League_4 = 1203,
    League_5 = 1204,
    LeagueRating_1 = 1300,
    LeagueRating_2 = 1301,
    LeagueRating_3 = 1302,
    LeagueRating_4 = 1303,
    LeagueRating_5 = 1304,
    TutorFinish = 1800,
};

// Step: the player's tap on the step view's button ends the stage. Action: game code ends it
// (`NextTutorialStage`). Trigger: when it ends, the next stage waits for a trigger object.
enum class TutorialStageCompleteType : std::int32_t {
    Step = 0,
    Action = 1,
    Trigger = 2,
};
