#pragma once
// The localization service's contract: texts by key in the current language, and the language
// with its change event.
//
// Get(key): the text of the current language when it has the key, else the English text; a key
// neither has (or an empty key, or a table not loaded yet) logs the warning "Can't find
// localization for key <key>" and gives the key itself. GetDefault: the same with English only.

#include <string>
#include <string_view>

#include "data/LocalizationLanguage.h"
#include "engine/event/Event.h"

class ILocalizationManager {
  public:
    virtual ~ILocalizationManager() = default;

    virtual LocalizationLanguage CurrentLanguage() const = 0;
    // Raised after the language changed.
    virtual engine::Event<>& OnLocalizationLanguageChanged() = 0;
    // Nothing when `language` is current; otherwise it becomes current, is stored and the event is
    // raised.
    virtual void ChangeLocalizationLanguage(LocalizationLanguage language) = 0;
    virtual std::string Get(std::string_view key) = 0;
    virtual std::string GetDefault(std::string_view key) = 0;
};
