/*
 * Groups the running and the finished league period, each of which may be missing independently of
 * the other.
 */
#pragma once
// League standing.

#include <cstdint>
#include <optional>

#include "protocol/ServerProfileCurrentLeague.h"
#include "protocol/ServerProfilePreviousLeague.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerProfileLeague {
    // Stored in place, so the full type must be included above.
    std::optional<ServerProfileCurrentLeague> current;
    std::optional<ServerProfilePreviousLeague> previous;
};

void ReadJson(engine::JsonReader& reader, ServerProfileLeague& record);
void WriteJson(engine::JsonWriter& writer, const ServerProfileLeague& record);
