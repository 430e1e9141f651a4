/*
 * Keeps a plain pointer to its confirm button; Setup must deliver it before Init, which does the
 * wiring.
 */
#pragma once
// The connection popup: one confirm button.

#include "ui/UIBasePopup.h"

class SimpleButton;

class UINoConnectionPopup : public UIBasePopup {
  public:
    void Setup(SimpleButton* confirmButton) { _confirmButton = confirmButton; }
    void Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
              int orderInLayer = 0) override;

  private:
    SimpleButton* _confirmButton = nullptr;
};
