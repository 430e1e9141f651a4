/*
 * Links a button to the tooltip manager: a tap runs OpenTooltip, which looks the text up at that
 * moment, so it is in the language then in use.
 */
#include "ui/UITooltipButton.h"

#include "core/Entry.h"
#include "ui/ITooltipManager.h"
#include "ui/SimpleButton.h"
#include "ui/UIServices.h"

void UITooltipButton::Setup(SimpleButton* button) {
    _button = button;
    if (_button)
        _button->Initialize([this] {
            UIServices::PlaySound("tap_click");
            OpenTooltip();
        });
}

void UITooltipButton::SetTooltipId(std::string id, std::vector<std::string> parameters) {
    _tooltipId = std::move(id);
    _parameters = std::move(parameters);
}

void UITooltipButton::OpenTooltip() {
    if (_tooltipId.empty()) {
        Entry::Log(LogErrorType::NotCriticalError, "Tooltip id is null or empty");
        return;
    }
    std::string text = UIServices::Localize(_tooltipId);
    // Without parameters the text skips Format, so a placeholder such as {0} would stay as
    // written.
    if (!_parameters.empty()) text = UIServices::Format(text, _parameters);
    // The bubble is anchored to the button, or to this component's own node if Setup got none.
    if (ITooltipManager* tooltips = Entry::Tooltips())
        tooltips->ShowTooltip(text, _button ? _button->GetNode() : GetNode(), {});
}
