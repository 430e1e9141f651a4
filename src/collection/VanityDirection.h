#pragma once
// The side of a vanity object on which its popup appears.

#include <cstdint>

enum class VanityDirection : std::int32_t { Left = 1, Up = 2, Right = 3, Down = 4 };
