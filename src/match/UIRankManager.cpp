/*
 * Collects the score panels of a match and turns their find counts into ranks, with 0 as the best.
 */
#include "match/UIRankManager.h"

#include <algorithm>

#include "engine/scene/LayoutGroup.h"
#include "engine/scene/Node.h"
#include "match/UIScoreElement.h"

void UIRankManager::RegisgerUserView(UIScoreElement& view, bool leagueEnabled) {
    _views.push_back(&view);
    if (auto* layout = GetNode().LayoutComponent())
        layout->spacing = leagueEnabled ? LEAGUE_SPACING : NON_LEAGUE_SPACING;
}

void UIRankManager::UpdateRankings() {
    if (auto* layout = GetNode().LayoutComponent()) layout->SetEnabled(false);
    // Sorts a copy, because _views must keep the registration order that settles ties. Finds of 2,
    // 5 and 2 give the ranks 1, 0 and 2.
    std::vector<UIScoreElement*> ranked = _views;
    std::stable_sort(ranked.begin(), ranked.end(), [](const UIScoreElement* a, const UIScoreElement* b) {
        return a->TotalDifferencesFounded > b->TotalDifferencesFounded;
    });
    for (std::size_t i = 0; i < ranked.size(); ++i) ranked[i]->SetRank(static_cast<int>(i));
}
