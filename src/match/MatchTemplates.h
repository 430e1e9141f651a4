#pragma once
// The templates of the match, registered under their resource paths: the game screen with its
// picture holder, score panels, dots and quest entries; the duel and penalty popups; and the
// result popup (ResultTemplates).
//
// Layout, in reference units of the 1080 x 1920 canvas (y up): the header takes the top
// HEADER_HEIGHT; the picture area below it holds one picture holder of PICTURE_WIDTH x
// 2 PICTURE_HEIGHT, the two copies of a 1000 x 700 picture stacked, each scaled to PICTURE_WIDTH x
// PICTURE_HEIGHT; the rest at the bottom holds the progress row, the score panels, the star bar
// and the hint and quests buttons. Sprites come from the scene's atlases by id; a missing one is
// drawn in its fallback colour.

namespace engine {
class TemplateRegistry;
}

namespace MatchTemplates {
inline constexpr const char* DUEL_POPUP = "Prefabs/Popups/DuelPopup";
inline constexpr const char* PENALTY_POPUP = "Prefabs/Popups/PenaltyPopup";
inline constexpr float HEADER_HEIGHT = 120;
inline constexpr float PICTURE_WIDTH = 1040;
inline constexpr float PICTURE_HEIGHT = 728;
inline constexpr int DUEL_ROWS = 5;

void Register(engine::TemplateRegistry& registry);
}  // namespace MatchTemplates
