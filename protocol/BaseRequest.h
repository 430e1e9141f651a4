#pragma once
// The request record with no fields (sent as an empty object).

#include <cstdint>

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct BaseRequest {};

void ReadJson(engine::JsonReader& reader, BaseRequest& record);
void WriteJson(engine::JsonWriter& writer, const BaseRequest& record);
