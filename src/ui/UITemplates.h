#pragma once
// The templates of the interface framework, registered under their resource paths: the message,
// wait and connection popups, the three tooltips and the loading curtain's graphics. Their look is
// the UILook they are registered with.

#include "ui/UILook.h"

namespace engine {
class TemplateRegistry;
}

namespace UITemplates {

inline constexpr const char* INFORM_POPUP = "Prefabs/Popups/InformPopup";
inline constexpr const char* WAIT_POPUP = "Prefabs/Popups/WaitPopup";
inline constexpr const char* NO_CONNECTION_POPUP = "Prefabs/Popups/NoConnectionPopup";
inline constexpr const char* LOADING_SCREEN = "Prefabs/UI/LoadingScreen";

// Registers every template above and the three tooltip templates of TooltipManager.
void Register(engine::TemplateRegistry& registry, const UILook& look = UILook::Default());

}  // namespace UITemplates
