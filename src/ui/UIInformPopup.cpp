/*
 * Wires and fills a message popup in a single Init: the base class takes the data and callbacks,
 * the buttons get their handlers, and then the data picks the panel and the captions. Setup has to
 * run before Init, which works on the panels and buttons stored there. Each button may be null.
 */
#include "ui/UIInformPopup.h"

#include "data/LocalizedText.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "ui/SimpleButton.h"
#include "ui/UIServices.h"

void UIInformPopup::Setup(std::vector<InformPopupPanel> panels, SimpleButton* confirmButton,
                          SimpleButton* cancelButton, SimpleButton* shadowButton) {
    _panels = std::move(panels);
    _confirmButton = confirmButton;
    _cancelButton = cancelButton;
    _shadowButton = shadowButton;
}

void UIInformPopup::Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
                         int orderInLayer) {
    UIBasePopup::Init(weight, std::move(data), std::move(confirmCallback), std::move(cancelCallback),
                      orderInLayer);
    // Read after the base Init, which has taken over `data`. The popup keeps its own copy.
    if (const auto* informData = DataAs<InformPopupData>()) _informData = *informData;

    auto cancel = [this] {
        UIServices::PlaySound("tap_click");
        OnCancel();
    };
    if (_confirmButton)
        _confirmButton->Initialize([this] {
            UIServices::PlaySound("tap_click");
            OnConfirm();
        });
    if (_cancelButton) _cancelButton->Initialize(cancel);
    if (_shadowButton) _shadowButton->Initialize(cancel);

    // Without data the buttons already work, but the panels and captions stay as they were built.
    if (!_informData) return;
    SetPanels(_informData->panelType);
    // Captions with a LocalizedText take the key and follow language changes; plain texts get
    // the text of the current language.
    const auto show = [](engine::Text* text, const std::string& key) {
        // An empty key leaves the caption as it is instead of blanking it.
        if (!text || key.empty()) return;
        if (auto* localized = text->GetNode().GetComponent<LocalizedText>())
            localized->SetLocalizationKey(key);
        else
            text->SetText(UIServices::Localize(key));
    };
    // Captions go to all panels, not just the active one, so this does not depend on which panel
    // SetPanels chose.
    for (InformPopupPanel& panel : _panels) {
        show(panel.title, _informData->titleKey);
        // A ready text wins over the key when both are given.
        if (!_informData->messageText.empty() && panel.description) {
            // A text already localized (and formatted) stands as given: no key to follow.
            if (auto* localized = panel.description->GetNode().GetComponent<LocalizedText>())
                localized->localizationKey.clear();
            panel.description->SetText(_informData->messageText);
        } else {
            show(panel.description, _informData->messageKey);
        }
    }
}

// Hides all panels and both buttons first, so a case below only has to turn on what it needs and
// nothing remains from an earlier type. The shadow button is not touched, so it can cancel even
// where no cancel button is shown.
void UIInformPopup::SetPanels(InformPanel panelType) {
    for (InformPopupPanel& panel : _panels)
        if (panel.panel) panel.panel->SetActive(false);
    auto show = [](SimpleButton* button, bool on) {
        if (button) button->GetNode().SetActive(on);
    };
    show(_confirmButton, false);
    show(_cancelButton, false);
    // Stops at the first entry of a matching type, even if its panel is null, so at most one entry
    // is activated.
    auto activateFirst = [this](auto matches) {
        for (InformPopupPanel& panel : _panels)
            if (matches(panel.type)) {
                if (panel.panel) panel.panel->SetActive(true);
                return;
            }
    };
    // The order in `_panels` decides, not the exact type: with Warning, Inform, Choice in the
    // list, both requests show the Inform panel.
    const auto choiceOrInform = [](InformPanel t) {
        return t == InformPanel::Choice || t == InformPanel::Inform;
    };
    switch (panelType) {
        case InformPanel::Warning:
            activateFirst([](InformPanel t) { return t == InformPanel::Warning; });
            show(_confirmButton, true);
            break;
        case InformPanel::Choice:
            activateFirst(choiceOrInform);
            show(_confirmButton, true);
            show(_cancelButton, true);
            break;
        // Differs from Choice only in leaving the cancel button hidden.
        case InformPanel::Inform:
            activateFirst(choiceOrInform);
            show(_confirmButton, true);
            break;
    }
}
