#pragma once
// The message popup: panels by InformPanel type, a confirm, a cancel and a shadow button. Warning
// shows the first Warning panel and the confirm button; Choice shows the first Choice or Inform
// panel and both buttons; Inform shows that panel and the confirm button. The shadow (the dimmed
// background) cancels. Titles and messages come from the localization.

#include <optional>
#include <vector>

#include "core/InformPopupData.h"
#include "ui/InformPopupPanel.h"
#include "ui/UIBasePopup.h"

class SimpleButton;

class UIInformPopup : public UIBasePopup {
  public:
    void Setup(std::vector<InformPopupPanel> panels, SimpleButton* confirmButton, SimpleButton* cancelButton,
               SimpleButton* shadowButton);
    void Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
              int orderInLayer = 0) override;

    const std::vector<InformPopupPanel>& Panels() const { return _panels; }
    SimpleButton* ConfirmButton() const { return _confirmButton; }
    SimpleButton* CancelButton() const { return _cancelButton; }
    SimpleButton* ShadowButton() const { return _shadowButton; }

  private:
    void SetPanels(InformPanel panelType);

    std::vector<InformPopupPanel> _panels;
    SimpleButton* _confirmButton = nullptr;
    SimpleButton* _cancelButton = nullptr;
    SimpleButton* _shadowButton = nullptr;
    std::optional<InformPopupData> _informData;
};
