/*
 * Declares the league record and its JSON functions; the reader and writer are only
 * forward-declared, which spares includers the JSON headers.
 */
#pragma once
// A rung of the league ladder.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerLeague {
    std::int32_t id = 0;
    std::string title;
    // Without a value differs from an empty list.
    std::optional<std::vector<std::int32_t>> stars_bonus;
    std::int32_t order = 0;
};

void ReadJson(engine::JsonReader& reader, ServerLeague& record);
void WriteJson(engine::JsonWriter& writer, const ServerLeague& record);
