/*
 * Maps popup types to their names through a switch, with the number as the fallback.
 */
#include "core/UIpopupType.h"

std::string ToString(UIpopupType type) {
    // Without a default label, compilers can warn when a new enumerator has no case here; until
    // one is added, that type prints as its number.
    switch (type) {
        case UIpopupType::CONNECTION_LOST:
            return "CONNECTION_LOST";
        case UIpopupType::PENALTY_POPUP:
            return "PENALTY_POPUP";
        case UIpopupType::QUESTS:
            return "QUESTS";
        case UIpopupType::PROFILE_ICON_CHANGER:
            return "PROFILE_ICON_CHANGER";
        case UIpopupType::GAME_RESULT:
            return "GAME_RESULT";
        case UIpopupType::WAIT_POPUP:
            return "WAIT_POPUP";
        case UIpopupType::DUEL_POPUP:
            return "DUEL_POPUP";
        case UIpopupType::VANITY_POPUP:
            return "VANITY_POPUP";
        case UIpopupType::VANITY_LIST_POPUP:
            return "VANITY_LIST_POPUP";
        case UIpopupType::PROFILE_POPUP:
            return "PROFILE_POPUP";
        case UIpopupType::SHOP:
            return "SHOP";
        case UIpopupType::ADS:
            return "ADS";
        case UIpopupType::CHANGE_LEAGUE:
            return "CHANGE_LEAGUE";
        case UIpopupType::RATE_US:
            return "RATE_US";
        case UIpopupType::FEEDBACK:
            return "FEEDBACK";
        case UIpopupType::INFORM:
            return "INFORM";
    }
    // Reached by values cast from outside the enumeration: 17 gives "17", and 0 gives "0".
    return std::to_string(static_cast<std::int32_t>(type));
}
