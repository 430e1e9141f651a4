/*
 * Shows one of two node pairs by a stored flag; Setup applies the flag again, so a SetState made
 * before the nodes were known still counts.
 */
#include "profile/UISettingsTumbler.h"

#include "engine/scene/Node.h"

void UISettingsTumbler::Setup(engine::Node* onImage, engine::Node* offImage, engine::Node* onIcon,
                              engine::Node* offIcon) {
    _on = onImage, _off = offImage, _onIcon = onIcon, _offIcon = offIcon;
    SetState(_state);
}

void UISettingsTumbler::SetState(bool state) {
    _state = state;
    for (engine::Node* n : {_on, _onIcon})
        if (n) n->SetActive(state);
    for (engine::Node* n : {_off, _offIcon})
        if (n) n->SetActive(!state);
}
