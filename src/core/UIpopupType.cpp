/*
 * Expands the popup list into switch cases, so new types need no edit here.
 */
#include "core/UIpopupType.h"

std::string ToString(UIpopupType type) {
    switch (type) {
#define DOVETIDE_POPUP_NAME(name, number) \
    case UIpopupType::name:               \
        return #name;
        DOVETIDE_POPUP_TYPES(DOVETIDE_POPUP_NAME)
#undef DOVETIDE_POPUP_NAME
    }
    // A cast 17 matches no case and gives "17".
    return std::to_string(static_cast<std::int32_t>(type));
}
