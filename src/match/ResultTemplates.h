#pragma once
// The result popup's template, registered under its resource path: the win and the lose scene
// (figures from the atlas "ui_result", their animations from the text resources named in
// ResultTemplates::FIGURES), the stars-and-scores block, the profile icon with the league bonus,
// the rewarded-video offer and the buttons (continue, close, show differences). Also the
// missed-differences view laid over the popup.

namespace engine {
class TemplateRegistry;
}

namespace ResultTemplates {
inline constexpr const char* RESULT_POPUP = "Prefabs/Popups/GameResultPopup";

void Register(engine::TemplateRegistry& registry);
}  // namespace ResultTemplates
