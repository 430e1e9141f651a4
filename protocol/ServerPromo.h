/*
 * Describes a promotion with its texts and the shop packs it affects.
 */
#pragma once
// A promotion.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/PromoType.h"
#include "protocol/ServerPromoPosition.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerPromo {
    std::string id;
    // The braces zero the enum, so a fresh record has a defined type even before anything is read.
    PromoType type{};
    std::int32_t duration = 0;
    std::string title;
    std::string description;
    std::optional<std::vector<ServerPromoPosition>> promo_positions;
};

void ReadJson(engine::JsonReader& reader, ServerPromo& record);
void WriteJson(engine::JsonWriter& writer, const ServerPromo& record);
