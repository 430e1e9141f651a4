#pragma once
// What a message popup shows: its panel and the localization keys of its title and message (an
// empty key leaves the template's text). A message that is already localized (a formatted text)
// goes into `messageText` and is shown as given, in place of `messageKey`.

#include <string>

#include "core/InformPanel.h"

struct InformPopupData {
    InformPanel panelType = InformPanel::Warning;
    std::string titleKey;
    std::string messageKey;
    std::string messageText;
};
