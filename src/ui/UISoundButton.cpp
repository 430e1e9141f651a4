/*
 * Ties a click on the node to a sound; the id is read at click time, so SetSoundId also affects
 * later clicks.
 */
#include "ui/UISoundButton.h"

#include "engine/log/PlatformLog.h"
#include "engine/scene/Node.h"
#include "engine/scene/Pointer.h"
#include "ui/UIServices.h"

void UISoundButton::OnAttach() {
    auto& button = GetNode().GetOrAddComponent<engine::PointerHandlers>();
    button.onClick = [this](const engine::PointerEvent&) {
        engine::PlatformLog::Info("Play sound " + _soundId);
        UIServices::PlaySound(_soundId);
    };
}
