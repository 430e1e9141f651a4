#pragma once
// Body of "/api/grant_shop_pack/": the desktop's test store asks for the coins of a shop pack. The
// server grants them to test users only.

#include <cstdint>

#include "protocol/BaseRequest.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct GrantShopPackRequest : BaseRequest {
    std::int32_t pack_id = 0;  // id of a pack of the content's shop_packs
};

void ReadJson(engine::JsonReader& reader, GrantShopPackRequest& record);
void WriteJson(engine::JsonWriter& writer, const GrantShopPackRequest& record);
