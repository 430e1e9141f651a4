#pragma once
// A control that opens a bubble with a localized text: its button plays "tap_click" and shows the
// text of `tooltipId` (formatted with the parameters when there are any) at the button. An empty id
// logs "Tooltip id is null or empty".

#include <string>
#include <vector>

#include "engine/scene/Component.h"

class SimpleButton;

class UITooltipButton : public engine::Component {
  public:
    void Setup(SimpleButton* button);
    void SetTooltipId(std::string id, std::vector<std::string> parameters = {});
    // What the button does when tapped.
    void OpenTooltip();

    const std::string& TooltipId() const { return _tooltipId; }

  private:
    std::string _tooltipId;
    SimpleButton* _button = nullptr;
    std::vector<std::string> _parameters;
};
