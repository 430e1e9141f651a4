#pragma once
// The progression's part of the composition: the league screen (its window and controller), the
// quests and league change popups, the daily reward item, and the quest manager
// (`Entry::QuestManager()`, made ready when loading completes).

class Composition;

namespace ProgressionFeature {

void Register(Composition& composition);

}  // namespace ProgressionFeature
