/*
 * Turns a ServerURL into text; unlisted values leave the switch for the numeric fallback.
 */
#include "server/ServerURL.h"

std::string ToString(ServerURL type) {
    switch (type) {
        case ServerURL::Production:
            return "Production";
        case ServerURL::Test:
            return "Test";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}
