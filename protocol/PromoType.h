#pragma once
// The kind of a promotion. Carried on the wire as its number; a number outside the named members is kept as
// it is.

#include <cstdint>

enum class PromoType : std::int32_t {
    None = 0,
    Double = 1,
    Discount = 2,
    NewPack = 3,
};
