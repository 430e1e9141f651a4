/*
 * Passes reading and writing straight to the BaseResponse overloads, as the type adds nothing
 * itself.
 */
#include "protocol/VoidResponse.h"

#include "engine/data/JsonFields.h"

void ReadJson(engine::JsonReader& reader, VoidResponse& record) {
    ReadJson(reader, static_cast<BaseResponse&>(record));
}

void WriteJson(engine::JsonWriter& writer, const VoidResponse& record) {
    WriteJson(writer, static_cast<const BaseResponse&>(record));
}
