#pragma once
// The popup types. ToString gives the member's name (the number itself for values outside the
// enumeration), as log lines show it.

#include <cstdint>
#include <string>

enum class UIpopupType : std::int32_t {
    CONNECTION_LOST = 1,
    PENALTY_POPUP = 2,
    QUESTS = 3,
    PROFILE_ICON_CHANGER = 4,
    GAME_RESULT = 5,
    WAIT_POPUP = 6,
    DUEL_POPUP = 7,
    VANITY_POPUP = 8,
    VANITY_LIST_POPUP = 9,
    PROFILE_POPUP = 10,
    SHOP = 11,
    ADS = 12,
    CHANGE_LEAGUE = 13,
    RATE_US = 14,
    FEEDBACK = 15,
    INFORM = 16,
};

std::string ToString(UIpopupType type);
