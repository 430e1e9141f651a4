#pragma once
// One entry of the popup registry: the type it serves and the template its popup is built from.

#include <string>

#include "core/UIpopupType.h"

struct UIPopupInfo {
    static constexpr const char* DEFAULT_TEMPLATE_PATH = "Prefabs/Popups";

    std::string Name;
    UIpopupType Type = UIpopupType::INFORM;
    std::string templatePath = DEFAULT_TEMPLATE_PATH;
};
