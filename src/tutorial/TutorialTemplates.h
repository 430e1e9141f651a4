#pragma once
// The tutorial's own templates: the step views ("Tutorial\\UITutorialStep" with a button,
// "Tutorial\\UITutorialStepNoButton" without one, both over the dimming overlay, and
// "Tutorial\\UITutorialStepNoOverlay", a text panel the player can play around), the pointing hand
// ("Tutorial\\Hand") and the bouncing arrow ("Tutorial\\Arrow"). Sprites come from the packaged
// atlas ui_common ("tutorial_hand", "tutorial_tap_ring", "tutorial_arrow", the panels and buttons);
// a missing sprite is drawn as its fallback colour.

namespace engine {
class TemplateRegistry;
}

namespace TutorialTemplates {

inline constexpr const char* STEP = "Tutorial\\UITutorialStep";
inline constexpr const char* STEP_NO_BUTTON = "Tutorial\\UITutorialStepNoButton";
inline constexpr const char* STEP_NO_OVERLAY = "Tutorial\\UITutorialStepNoOverlay";
inline constexpr const char* HAND = "Tutorial\\Hand";
inline constexpr const char* ARROW = "Tutorial\\Arrow";

// Draw orders: the overlay, the lifted controls (the data's choice, 1010 by default) and the panel.
inline constexpr int OVERLAY_SORTING_ORDER = 1000;
inline constexpr int PANEL_SORTING_ORDER = 1020;

inline constexpr float ARROW_TIME = 0.6f;
inline constexpr float ARROW_JUMP = 36;

void Register(engine::TemplateRegistry& registry);

}  // namespace TutorialTemplates
