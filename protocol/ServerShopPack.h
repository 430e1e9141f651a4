/*
 * Declares a plain record with defaults and the pair of functions that carry it to and from JSON.
 */
#pragma once
// A shop pack.

#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/ServerShopItem.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerShopPack {
    std::int32_t id = 0;
    float profit = 0;
    // Optional keeps an absent list distinct from an empty one.
    std::optional<std::vector<ServerShopItem>> shop_items;
    std::int32_t discount_percent = 0;
    bool popular = false;
};

void ReadJson(engine::JsonReader& reader, ServerShopPack& record);
void WriteJson(engine::JsonWriter& writer, const ServerShopPack& record);
