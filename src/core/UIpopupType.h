#pragma once
// The popup types, with their numbers (stored and logged: a type keeps its number for good). The
// enumeration and ToString come from one list, DOVETIDE_POPUP_TYPES. ToString gives the member's name (the
// number itself for values outside the enumeration), as log lines show it. Which template a type is built
// from is its feature's registration (ui/Composition.h).

#include <cstdint>
#include <string>

// One line a type (kept out of the formatter, so a new type is one added line).
// clang-format off
#define DOVETIDE_POPUP_TYPES(X) \
    X(CONNECTION_LOST, 1) \
    X(PENALTY_POPUP, 2) \
    X(QUESTS, 3) \
    X(PROFILE_ICON_CHANGER, 4) \
    X(GAME_RESULT, 5) \
    X(WAIT_POPUP, 6) \
    X(DUEL_POPUP, 7) \
    X(VANITY_POPUP, 8) \
    X(VANITY_LIST_POPUP, 9) \
    X(PROFILE_POPUP, 10) \
    X(SHOP, 11) \
    X(ADS, 12) \
    X(CHANGE_LEAGUE, 13) \
    X(RATE_US, 14) \
    X(FEEDBACK, 15) \
    X(INFORM, 16) \
    /* a new type: above this line, with the next number */
// clang-format on

enum class UIpopupType : std::int32_t {
#define DOVETIDE_POPUP_MEMBER(name, number) name = number,
    DOVETIDE_POPUP_TYPES(DOVETIDE_POPUP_MEMBER)
#undef DOVETIDE_POPUP_MEMBER
};

std::string ToString(UIpopupType type);
