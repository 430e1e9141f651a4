#pragma once
// The two outcomes the league-change popup shows.

#include <cstdint>

enum class LeagueChangePanelType : std::int32_t {
    ChangeSuccess = 1,
    ChangeFail = 2,
};
