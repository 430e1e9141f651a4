#pragma once
// The settings tab: the switches (their own components) and the language choice, one option per
// language of LocalizationLanguage, each captioned with the localized "<language>_label" (the
// language's name in lower case) and marked when it is the current language. Choosing an option
// changes the language; every caption on screen follows at once.
//
// Init (when the tab is shown) builds the options and listens to the language change, building
// them again on it; the listening ends when the tab is destroyed.

#include <functional>
#include <string>
#include <vector>

#include "data/LocalizationLanguage.h"
#include "engine/event/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
}
class SimpleButton;

class UISettingsTab : public engine::Component {
  public:
    // Builds one option under the list: its button, its caption text and its "selected" marker.
    using OptionBuilder =
        std::function<SimpleButton&(engine::Node& list, const std::string& caption, bool selected)>;

    void Setup(engine::Node* languageList, OptionBuilder buildOption);
    void Init();
    void RebuildDropdown();

    static const std::vector<LocalizationLanguage>& Languages();
    static std::string LanguageName(LocalizationLanguage language);
    // The option's caption key: "english_label", "russian_label".
    static std::string OptionKey(LocalizationLanguage language);

    engine::Node* LanguageList() const { return _list; }
    std::vector<SimpleButton*> Options() const { return _options; }

  private:
    engine::Node* _list = nullptr;
    OptionBuilder _buildOption;
    std::vector<SimpleButton*> _options;
    engine::Event<>::Subscription _languageChanged;
    bool _listening = false;
};
