/*
 * Plays the medal list at the end of a match as one coroutine on real time. Setup hides the parts,
 * Initialize starts Show, and Show ends either with the league message or with the lines and their
 * total. The routine works on its own copy of the popup data, since it outlives the call that
 * started it.
 */
#include "match/UIResultScoreView.h"

#include "core/Entry.h"
#include "data/Content.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/tween/NodeTweens.h"
#include "match/UIResultScoreElement.h"
#include "ui/UIServices.h"

namespace {

// Without content or a profile the count is 0, which makes a win read as leagues unlocked.
int GamesToUnlockLeagues() {
    const ::Content* content = Entry::Content();
    return content && content->Profile ? content->Profile->GamesToUnlockLeagues : 0;
}

// Grows from 0.4 to 1 with an out-back ease while fading in, both over 0.3 s.
void PopIn(engine::Graphic& graphic) {
    engine::TweenManager& tweens = UIServices::Tweens();
    engine::Node& node = graphic.GetNode();
    node.SetActive(true);
    // The start values are set before the tweens, so the text doesn't flash at full size first.
    node.SetLocalScale(0.4f);
    graphic.SetAlpha(0);
    engine::TweenScale(tweens, node, 1.0f, 0.3)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(engine::TimeStream::Real);
    engine::TweenAlpha(tweens, graphic, 1.0f, 0.3).SetUpdate(engine::TimeStream::Real);
}

}  // namespace

UIResultScoreView::UIResultScoreView() = default;

UIResultScoreView::~UIResultScoreView() {
    // The routine is stopped before the host that runs it goes away.
    _routine.Kill();
    _host.reset();
}

void UIResultScoreView::Setup(Parts parts) {
    _parts = std::move(parts);
    for (UIResultScoreElement* element : _parts.elements)
        if (element) element->GetNode().SetActive(false);
    if (_parts.totalScore) _parts.totalScore->SetActive(false);
    if (_parts.leagueNotEnabledText) _parts.leagueNotEnabledText->GetNode().SetActive(false);
}

std::string UIResultScoreView::LeagueMessage(bool isWin, int gamesToUnlockLeagues) {
    // The outcome is tested first, so a loss gets its label whatever the count; only a win looks
    // at the games left, for example 2 picks the win label and 0 the unlocked one.
    const char* key = !isWin                     ? "none_league_lose_label"
                      : gamesToUnlockLeagues > 0 ? "none_league_win_label"
                                                 : "leagues_unlocked_label";
    std::string text = UIServices::Localize(key);
    // The two characters backslash and n shrink to one line break, so the next search starts one
    // further on, just past it.
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return UIServices::Format(text, {std::to_string(gamesToUnlockLeagues)});
}

void UIResultScoreView::Initialize(const UIGameResultPopupData& resultPopupData,
                                   std::function<void()> onComplete) {
    if (!_host)
        if (engine::Scheduler* scheduler = UIServices::Scheduler())
            _host = std::make_unique<engine::RoutineHost>(*scheduler);
    if (!_host) return;
    // A second call replaces a list still playing, so two routines never fill the same lines.
    _routine.Kill();
    _routine = _host->Start(Show(resultPopupData), std::move(onComplete), "ResultScores");
}

engine::Routine UIResultScoreView::Show(UIGameResultPopupData data) {
    co_await engine::Wait::RealSeconds(1);
    if (!data.LeagueEnabled) {
        if (engine::Text* text = _parts.leagueNotEnabledText) {
            text->SetText(LeagueMessage(data.IsWin, GamesToUnlockLeagues()));
            PopIn(*text);
        }
        co_return;
    }
    int total = 0;
    std::size_t line = 0;
    // The scores are copied after the first wait, so changes made until then count, while later
    // ones can't disturb the loop across its waits. The map's order puts the lines by ascending
    // picture order.
    const std::map<int, int> scores = data.Scores ? *data.Scores : std::map<int, int>{};
    for (const auto& [order, score] : scores) {
        // A score without a line to show it is still added to the total below: with 3 lines and
        // scores 5, 7, 4 and 2 the total is 18.
        if (line < _parts.elements.size() && _parts.elements[line]) {
            _parts.elements[line]->Initialize(
                UIServices::Format("{0} {1}: ",
                                   {UIServices::Localize("picture_label"), std::to_string(order)}),
                score);
        }
        ++line;
        total += score;
        co_await engine::Wait::RealSeconds(ANIMATION_TIME);
    }
    Entry::LogFormat(LogErrorType::Info, "The result shows {0} medals", {std::to_string(total)});
    if (_parts.totalScoreLabel)
        _parts.totalScoreLabel->SetText(UIServices::Localize("total_score_label") + ": " +
                                        std::to_string(total));
    if (_parts.totalScore) _parts.totalScore->SetActive(true);
}
