/*
 * Names a vanity item and one of its grades. Both numbers default to 0, so a caller has to set
 * them.
 */
#pragma once
// Body of "/api/select_vanity_item/".

#include <cstdint>

#include "protocol/BaseRequest.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct SelectVanityRequest : BaseRequest {
    std::int32_t id = 0;  // VanityType value
    std::int32_t grade_index = 0;
};

void ReadJson(engine::JsonReader& reader, SelectVanityRequest& record);
void WriteJson(engine::JsonWriter& writer, const SelectVanityRequest& record);
