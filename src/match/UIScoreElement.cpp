/*
 * Fills one player's score panel and keeps it up to date during the match. Initialize chooses the
 * league or plain layout and builds one progress row per picture; finds then go to those rows, and
 * SetRank moves the panel by the spacing chosen there, so Initialize has to run first.
 */
#include "match/UIScoreElement.h"

#include <string>

#include "core/Entry.h"
#include "data/Content.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/tween/NodeTweens.h"
#include "match/MatchSprites.h"
#include "match/UIStageProgress.h"
#include "ui/UIServices.h"

namespace {

// A nickname longer than its box is cut, letter by letter, and ends in "…": the panel keeps its
// size and the name its height.
void CutToBox(engine::Text& name) {
    const float width = name.GetNode().Size().x;
    std::string text = name.GetText();
    // The width is measured again with the ellipsis included after each cut. If nothing fits, the
    // loop ends on the empty text and the label holds the ellipsis alone.
    while (!text.empty() && name.PreferredWidth() > width) {
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
        // The loop above drops UTF-8 continuation bytes (10xxxxxx), this the lead byte, so a
        // letter is never split: é (C3 A9) loses A9, then C3.
        if (!text.empty()) text.pop_back();
        name.SetText(text + "…");
    }
}

}  // namespace

void UIScoreElement::Initialize(const std::vector<PictureData>& pictures, const UserData& userData) {
    const ::Content* content = Entry::Content();
    Initialize(pictures, userData, content && content->Profile && content->Profile->LeagueEnabled);
}

void UIScoreElement::Initialize(const std::vector<PictureData>& pictures, const UserData& userData,
                                bool leagueEnabled) {
    _leagueEnabled = leagueEnabled;
    if (_parts.userAvatar) MatchSprites::Apply(*_parts.userAvatar, userData.IconID());
    if (_parts.name) {
        _parts.name->SetText(userData.Nickname());
        CutToBox(*_parts.name);
    }
    OFFSET_BETWEEN_PLACES = leagueEnabled ? LEAGUE_OFFSET : NON_LEAGUE_OFFSET;
    if (_parts.viewWithMedals) _parts.viewWithMedals->SetActive(leagueEnabled);
    if (_parts.viewWithoutMedals) _parts.viewWithoutMedals->SetActive(!leagueEnabled);
    // Old rows are removed first, so a repeated call doesn't stack a second set.
    for (UIStageProgress* row : _stageProgresses) row->GetNode().Destroy();
    _stageProgresses.clear();
    engine::Node* spawn =
        leagueEnabled ? _parts.progressSpawnTransform : _parts.progressSpawnTransformNonLeague;
    if (!spawn || !_parts.stageProgressTemplate) return;
    for (const PictureData& picture : pictures) {
        UIStageProgress& row = _parts.stageProgressTemplate(*spawn);
        row.Initialize(picture.Differences ? static_cast<int>(picture.Differences->size()) : 0);
        _stageProgresses.push_back(&row);
    }
}

void UIScoreElement::ReceiveDifferenceFounded(int, int stageID, int diffID) {
    TotalDifferencesFounded += 1;
    // Stages count from 1 and rows from 0, so stage 1 is Row(0). The find is counted even when
    // there is no row.
    if (UIStageProgress* row = Row(stageID - 1)) row->SetFounded(diffID);
}

void UIScoreElement::SetScore(int score) {
    UserScore = score;
    if (_parts.medalsCount) _parts.medalsCount->SetText(std::to_string(score));
}

void UIScoreElement::SetRank(int rank) {
    _rank = rank;
    engine::Node& node = GetNode();
    // Ends a move still under way, which would otherwise pull the panel towards its old place.
    engine::KillTweens(node);
    engine::TweenAnchoredY(UIServices::Tweens(), node, OFFSET_BETWEEN_PLACES * static_cast<float>(rank),
                           RANK_MOVE_TIME);
}
