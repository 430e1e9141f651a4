#pragma once
// What the avatar and nickname editor is opened with.

#include <string>

struct IconChangerPopupData {
    std::string Nickname;
    std::string CurrentIconId;  // an avatar resource id, "icon_element_{n}"
};
