/*
 * Supplies the shared entrance of the result scenes: Prepare lifts the layouts, SlideIn brings
 * them down by the same distance, and Host lends the timers.
 */
#include "match/UIResultPanel.h"

#include "engine/scene/Node.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UIServices.h"

UIResultPanel::~UIResultPanel() {
    _host.reset();
}

// Made on first use; null when there is no scheduler, so callers must check.
engine::RoutineHost* UIResultPanel::Host() {
    if (!_host)
        if (engine::Scheduler* scheduler = UIServices::Scheduler())
            _host = std::make_unique<engine::RoutineHost>(*scheduler);
    return _host.get();
}

void UIResultPanel::Prepare(engine::Node* layout, const UIGameResultPopupData& data) {
    if (_totalScoreBg) _totalScoreBg->SetActive(data.LeagueEnabled);
    for (engine::Node* node : {layout, _scoresLayout})
        if (node) node->SetAnchoredPosition(node->AnchoredPosition() + engine::Vec2{0, SCREEN_HEIGHT});
}

// The target is relative to the current position, so each call needs one Prepare before it: y 100
// is lifted to 2020 and slides back to 100.
void UIResultPanel::SlideIn(engine::Node* layout) {
    for (engine::Node* node : {layout, _scoresLayout})
        if (node)
            engine::TweenAnchoredY(UIServices::Tweens(), *node, node->AnchoredPosition().y - SCREEN_HEIGHT,
                                   SLIDE_TIME)
                .SetEase(engine::Ease::InOutBack)
                .SetUpdate(engine::TimeStream::Real);
}
