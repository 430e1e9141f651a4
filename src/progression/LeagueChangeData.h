#pragma once
// The league-change popup's data: which outcome it shows.

#include "progression/LeagueChangePanelType.h"

struct LeagueChangeData {
    LeagueChangePanelType panelType = LeagueChangePanelType::ChangeFail;
};
