/*
 * Describes what a shop pack contains, one kind and count per record.
 */
#pragma once
// One item of a shop pack.

#include <cstdint>
#include <string>

#include "protocol/ServerShopItemType.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerShopItem {
    // Starts as None, the enum's zero member.
    ServerShopItemType type{};
    std::int32_t count = 0;
    std::string parameters;
};

void ReadJson(engine::JsonReader& reader, ServerShopItem& record);
void WriteJson(engine::JsonWriter& writer, const ServerShopItem& record);
