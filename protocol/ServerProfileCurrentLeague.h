/*
 * Holds the player's standing in the running period, together with the rivals.
 */
#pragma once
// The running league period.

#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/LeagueBot.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerProfileCurrentLeague {
    std::int32_t league_id = 0;
    std::int32_t score = 0;
    std::int32_t place = 0;
    std::int32_t modifier = 0;
    // A remaining duration and not a point in time, so a stored value ages from the moment it was
    // produced.
    std::int32_t remain_seconds = 0;  // seconds until the period ends
    std::optional<std::vector<LeagueBot>> rivals;
};

void ReadJson(engine::JsonReader& reader, ServerProfileCurrentLeague& record);
void WriteJson(engine::JsonWriter& writer, const ServerProfileCurrentLeague& record);
