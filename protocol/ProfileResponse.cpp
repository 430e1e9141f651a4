/*
 * Hands both directions to BaseResponse, since this record adds no members. The casts keep each
 * function from calling itself.
 */
#include "protocol/ProfileResponse.h"

#include "engine/data/JsonFields.h"

void ReadJson(engine::JsonReader& reader, ProfileResponse& record) {
    ReadJson(reader, static_cast<BaseResponse&>(record));
}

void WriteJson(engine::JsonWriter& writer, const ProfileResponse& record) {
    WriteJson(writer, static_cast<const BaseResponse&>(record));
}
