/*
 * Keeps a popup's data and answer callbacks while showing and hiding merely toggle its node, until
 * Remove destroys that node.
 */
#include "ui/UIBasePopup.h"

#include "engine/scene/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/routine/NodeRoutines.h"
#include "ui/UIServices.h"

UIBasePopup::~UIBasePopup() = default;

engine::RoutineHost* UIBasePopup::Host() {
    engine::Scheduler* scheduler = UIServices::Scheduler();
    return scheduler ? &engine::RoutinesOf(GetNode(), *scheduler) : nullptr;
}

void UIBasePopup::Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
                       int orderInLayer) {
    _weight = weight;
    _data = std::move(data);
    _confirmCallback = std::move(confirmCallback);
    _cancelCallback = std::move(cancelCallback);
    // An order of 0 or less, including the default, adds no canvas and leaves the order of an
    // existing one unchanged.
    if (orderInLayer > 0) GetNode().GetOrAddComponent<engine::Canvas>().SetSortingOrder(orderInLayer);
}

void UIBasePopup::Show() {
    GetNode().SetActive(true);
}

void UIBasePopup::Hide() {
    GetNode().SetActive(false);
}

void UIBasePopup::OnConfirm() {
    // A copy: the callback may end this popup's life.
    if (auto callback = _confirmCallback) callback(this);
}

void UIBasePopup::OnCancel() {
    // Copied for the same reason as in OnConfirm; with no callback installed, cancelling leaves
    // the popup as it is.
    if (auto callback = _cancelCallback) callback(this);
}

void UIBasePopup::Remove() {
    GetNode().Destroy();
}
