#pragma once
// The templates of the player's corner: the profile popup, the avatar and nickname editor, the
// rate-us and feedback forms and the rewarded-video popup, registered under their popup paths.

#include "engine/scene/Templates.h"

namespace ProfileTemplates {
inline constexpr const char* PROFILE_POPUP = "Prefabs/Popups/ProfilePopup";
inline constexpr const char* ICON_CHANGER = "Prefabs/Popups/ProfileIconChanger";
inline constexpr const char* RATE_US_POPUP = "Prefabs/Popups/RateUsPopup";
inline constexpr const char* FEEDBACK_POPUP = "Prefabs/Popups/FeedbackPopup";
inline constexpr const char* ADS_POPUP = "Prefabs/Popups/AdsPopup";

void Register(engine::TemplateRegistry& registry);
}  // namespace ProfileTemplates
