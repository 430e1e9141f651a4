/*
 * Builds one button per supported language and rebuilds them all when the language changes. A tap
 * only asks the localization manager for the change; the new captions and selected marker come
 * from its event, which calls RebuildDropdown. Setup must run before Init, because without a list
 * and a builder nothing is built.
 */
#include "profile/UISettingsTab.h"

#include "core/Entry.h"
#include "data/ILocalizationManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "ui/SimpleButton.h"
#include "ui/UIServices.h"

const std::vector<LocalizationLanguage>& UISettingsTab::Languages() {
    static const std::vector<LocalizationLanguage> all = {LocalizationLanguage::English,
                                                          LocalizationLanguage::Russian};
    return all;
}

std::string UISettingsTab::LanguageName(LocalizationLanguage language) {
    switch (language) {
        case LocalizationLanguage::English:
            return "English";
        case LocalizationLanguage::Russian:
            return "Russian";
    }
    // A value without a case becomes its number, so 7 would give the caption key "7_label".
    return std::to_string(static_cast<int>(language));
}

std::string UISettingsTab::OptionKey(LocalizationLanguage language) {
    return engine::ToLowerCase(LanguageName(language)) + "_label";
}

void UISettingsTab::Setup(engine::Node* languageList, OptionBuilder buildOption) {
    _list = languageList;
    _buildOption = std::move(buildOption);
}

void UISettingsTab::Init() {
    // Init runs whenever the tab is shown, so the flag keeps it to one subscription. Without a
    // manager the flag stays false and the next Init tries again.
    if (ILocalizationManager* locale = Entry::Locale(); locale && !_listening) {
        _languageChanged = locale->OnLocalizationLanguageChanged().Subscribe([this] { RebuildDropdown(); });
        _listening = true;
    }
    RebuildDropdown();
}

void UISettingsTab::RebuildDropdown() {
    if (!_list || !_buildOption) return;
    _list->DestroyChildren();
    // Cleared together with the children, as these pointers refer to the buttons just destroyed.
    _options.clear();
    ILocalizationManager* locale = Entry::Locale();
    const LocalizationLanguage current = locale ? locale->CurrentLanguage() : LocalizationLanguage::English;
    for (LocalizationLanguage language : Languages()) {
        SimpleButton& option =
            _buildOption(*_list, UIServices::Localize(OptionKey(language)), language == current);
        option.Initialize([language] {
            UIServices::PlaySound("tap_click");
            if (ILocalizationManager* l = Entry::Locale()) l->ChangeLocalizationLanguage(language);
        });
        _options.push_back(&option);
    }
}
