#include "protocol/LeagueBot.h"

#include "engine/data/JsonFields.h"

namespace {
// Listed in name order, the order the members are written in.
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "icon", r.icon);
    engine::json::Field(io, "is_player", r.is_player);
    engine::json::Field(io, "nickname", r.nickname);
    engine::json::Field(io, "score", r.score);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, LeagueBot& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const LeagueBot& record) {
    Fields(writer, record);
}
