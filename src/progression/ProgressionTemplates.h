#pragma once
// The templates of the daily quests and the daily bonus, registered under their resource paths:
// the quests popup (calendar of days, today's goals, timer, balance, Play), the league screen
// (ladder, leaderboard, period timer), the league-change popup with its two reward cards, and one day of the
// daily-bonus calendar (IDailyRewardItem::TEMPLATE_PATH), which the shop's calendar instantiates.
// Sprites come from the scene's atlases by id; a missing one is drawn in its fallback colour.

namespace engine {
class TemplateRegistry;
}

namespace ProgressionTemplates {
inline constexpr const char* QUESTS_POPUP = "Prefabs/Popups/QuestsPopup";
inline constexpr const char* LEAGUE_CHANGE_POPUP = "Prefabs/Popups/LeagueChangePopup";

void Register(engine::TemplateRegistry& registry);
}  // namespace ProgressionTemplates
