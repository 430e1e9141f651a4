#pragma once
// The vanity items of the estate; a VanityData's Id is one of these numbers.

#include <cstdint>

enum class VanityType : std::int32_t {
    None = 0,
    House = 1,
    Transport = 2,
    Walkway = 3,
    Garage = 4,
    Fountain = 5,
    River = 6,
    Bridge = 7,
    Pavilion = 8,
    Pet = 9,
    Pool = 10,
    Hedge = 11,
    Barbecue = 12,
    Statue = 13,
    Garden = 14,
    Mailbox = 15,
};
