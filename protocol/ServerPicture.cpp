/*
 * Maps a picture to and from JSON with a single list of keys, so the reading and writing sides
 * cannot drift apart.
 */
#include "protocol/ServerPicture.h"

#include "engine/data/JsonFields.h"

namespace {
template <class IO, class R>
void Fields(IO& io, R& r) {
    // The string id, unlike the numeric ids of leagues.
    engine::json::Field(io, "id", r.id);
    engine::json::Field(io, "difficulty", r.difficulty);
    engine::json::Field(io, "differences", r.differences);
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerPicture& record) {
    Fields(reader, record);
}

void WriteJson(engine::JsonWriter& writer, const ServerPicture& record) {
    Fields(writer, record);
}
