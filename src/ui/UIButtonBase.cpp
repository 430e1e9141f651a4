/*
 * Runs the subclass hook before the subscribed handlers, and neither when disabled.
 */
#include "ui/UIButtonBase.h"

void UIButtonBase::OnPointerClick(const engine::PointerEvent&) {
    if (!_interactable) return;
    OnClick();
    OnClickEvent.Invoke();
}
