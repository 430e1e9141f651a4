/*
 * Holds the result of the finished period and two flags about it.
 */
#pragma once
// The finished previous league period.

#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/LeagueBot.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerProfilePreviousLeague {
    std::int32_t score = 0;
    std::int32_t place = 0;
    std::optional<std::vector<LeagueBot>> rivals;
    // Both flags are plain booleans starting as false, so the record has no separate state for
    // unknown.
    bool league_changed = false;
    bool seen = false;
};

void ReadJson(engine::JsonReader& reader, ServerProfilePreviousLeague& record);
void WriteJson(engine::JsonWriter& writer, const ServerProfilePreviousLeague& record);
