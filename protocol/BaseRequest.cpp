/*
 * Gives derived requests a base step that reads and writes nothing.
 */
#include "protocol/BaseRequest.h"

#include "engine/data/JsonFields.h"

void ReadJson(engine::JsonReader&, BaseRequest&) {}

void WriteJson(engine::JsonWriter&, const BaseRequest&) {}
