/*
 * Declares a request made of the BaseRequest fields plus one item id that defaults to 0, and its
 * JSON functions.
 */
#pragma once
// Body of "/api/upgrade_vanity_item/".

#include <cstdint>

#include "protocol/BaseRequest.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct UpgradeVanityRequest : BaseRequest {
    std::int32_t id = 0;  // VanityType value
};

void ReadJson(engine::JsonReader& reader, UpgradeVanityRequest& record);
void WriteJson(engine::JsonWriter& writer, const UpgradeVanityRequest& record);
