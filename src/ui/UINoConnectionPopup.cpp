/*
 * Lets the base popup take the weight, data and callbacks first, then wires the confirm button, if
 * there is one, to a tap sound followed by OnConfirm.
 */
#include "ui/UINoConnectionPopup.h"

#include "ui/SimpleButton.h"
#include "ui/UIServices.h"

void UINoConnectionPopup::Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
                               int orderInLayer) {
    UIBasePopup::Init(weight, std::move(data), std::move(confirmCallback), std::move(cancelCallback),
                      orderInLayer);
    if (_confirmButton)
        _confirmButton->Initialize([this] {
            UIServices::PlaySound("tap_click");
            OnConfirm();
        });
}
