#pragma once
// An entry of a league leaderboard (also the model record of one).

#include <cstdint>
#include <string>

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct LeagueBot {
    std::string nickname;    // display name
    std::int32_t score = 0;  // score in the period
    std::string icon;        // icon id
    bool is_player = false;  // this entry is the local player
};

void ReadJson(engine::JsonReader& reader, LeagueBot& record);
void WriteJson(engine::JsonWriter& writer, const LeagueBot& record);
