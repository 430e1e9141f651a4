#pragma once
// A pack a promotion shows, and the pack it replaces.

#include <cstdint>

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ServerPromoPosition {
    std::int32_t shop_pack = 0;
    std::int32_t shop_pack_to_hide = 0;
};

void ReadJson(engine::JsonReader& reader, ServerPromoPosition& record);
void WriteJson(engine::JsonWriter& writer, const ServerPromoPosition& record);
