/*
 * Plays the lose scene in two stages: StartPlayback runs the opening animations, and OnCupStarted
 * takes over when the cup's one ends, or directly if the cup cannot play it.
 */
#include "match/UILosePanel.h"

#include <random>

#include "core/Entry.h"
#include "engine/scene/Node.h"
#include "match/UISceneFigure.h"
#include "ui/UIServices.h"

void UILosePanel::StartPlayback(std::function<void()> onComplete, const UIGameResultPopupData& data) {
    Prepare(_parts.loseLayout, data);
    // Stored before the cup plays, because the path without a cup animation calls OnCupStarted
    // from inside this method.
    _onComplete = std::move(onComplete);
    if (_parts.lightning) _parts.lightning->GetNode().SetActive(false);
    if (_parts.bg) _parts.bg->Play("start", false);
    std::shared_ptr<engine::TrackEntry> cup = _parts.cup ? _parts.cup->Play("start", false) : nullptr;
    if (!cup) {
        OnCupStarted();
        return;
    }
    _parts.cup->OnEvent = [](const engine::AnimationEvent& event) {
        if (event.name != LIGHTNING_EVENT) return;
        std::uniform_int_distribution<int> pick(1, 4);
        UIServices::PlaySound("lose_window_lightning_" + std::to_string(pick(Entry::Random())));
    };
    cup->OnComplete = [this](engine::TrackEntry&) { OnCupStarted(); };
}

void UILosePanel::OnCupStarted() {
    if (_parts.lightning) _parts.lightning->GetNode().SetActive(true);
    for (UISceneFigure* figure : {_parts.cup, _parts.lightning, _parts.bg})
        if (figure) figure->Play("idle", true);
    SlideIn(_parts.loseLayout);
    // The callback moves to a local, so it stays alive while it runs even if it destroys or
    // restarts this panel. It comes last because nothing here may touch the members afterwards.
    if (auto done = std::move(_onComplete)) done();
}
