#pragma once
// What the profile popup is opened with: the tab it shows first.

#include "profile/MenuTab.h"

struct ProfilePopupInfo {
    MenuTab Tab = MenuTab::PROFILE;
};
