#pragma once
// The kind of an item inside a shop pack. Carried on the wire as its number; a number outside the named
// members is kept as it is.

#include <cstdint>

enum class ServerShopItemType : std::int32_t {
    None = 0,
    Coins = 1,
};
