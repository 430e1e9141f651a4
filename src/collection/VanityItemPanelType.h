#pragma once
// The states of a card of the vanity list.

#include <cstdint>

enum class VanityItemPanelType : std::int32_t { Open = 1, Lock = 2, Select = 3 };
