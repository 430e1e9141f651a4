#pragma once
// The size class of a vanity object; it names the builders' animation set ("in_small", ...).

#include <cstdint>

enum class VanitySize : std::int32_t { SMALL = 0, MEDIUM = 1, BIG = 2 };
