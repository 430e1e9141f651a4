/*
 * Plays the win scene in two steps, an opening and a delayed reveal.
 */
#include "match/UIWinPanel.h"

#include "engine/scene/Node.h"
#include "match/UISceneFigure.h"

void UIWinPanel::StartPlayback(std::function<void()> onComplete, const UIGameResultPopupData& data) {
    Prepare(_parts.winLayout, data);
    if (_parts.league) _parts.league->GetNode().SetActive(false);
    for (UISceneFigure* figure : {_parts.cup, _parts.house})
        if (figure) figure->Play("start", false);
    for (UISceneFigure* figure : {_parts.cup, _parts.bg})
        if (figure) figure->Apply();
    engine::RoutineHost* host = Host();
    // `data` is a reference that may be gone when the delay ends, so the league flag is copied;
    // `onComplete` is moved in for the same reason.
    auto reveal = [this, leagues = data.LeagueEnabled, onComplete = std::move(onComplete)] {
        for (UISceneFigure* figure : {_parts.cup, _parts.bg})
            if (figure) figure->Play("idle", true);
        if (leagues && _parts.league) {
            _parts.league->GetNode().SetActive(true);
            _parts.league->Play("start", false);
        }
        SlideIn(_parts.winLayout);
        if (onComplete) onComplete();
    };
    // Without a host nothing can wait, so the reveal and its completion run inside this call.
    if (host)
        host->Delay(REVEAL_DELAY, std::move(reveal), engine::TimeStream::Real);
    else
        reveal();
}
