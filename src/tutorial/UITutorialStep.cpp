/*
 * Runs the view of one tutorial stage from its setup to its destruction. Setup must come before
 * Init, which reads the text, button and group it stores. The view ends through Close, reached
 * from a tap on the button or from the manager's stage-ended event, whichever comes first. A view
 * without a button may also be hidden and shown by a repeating timer that asks the manager about
 * the stage's control.
 */
#include "tutorial/UITutorialStep.h"

#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/tween/NodeTweens.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialStage.h"
#include "ui/SimpleButton.h"
#include "ui/UIServices.h"

void UITutorialStep::Setup(engine::Text* text, SimpleButton* button, engine::CanvasGroup* group) {
    _text = text;
    _button = button;
    _group = group;
}

void UITutorialStep::Init(const TutorialStage& stage, TutorialManager& manager) {
    _manager = &manager;
    engine::Node& node = GetNode();
    node.SetActive(false);
    _stage = stage.Id;
    // A stage without keys gives an empty key, and the text then keeps what the template put
    // there.
    _key = stage.tutorialLocalizationKeys.empty() ? std::string() : stage.tutorialLocalizationKeys.front();
    if (_text && !_key.empty()) UIServices::Localized(*_text, _key);
    if (engine::Node* panel = node.Find("Panel")) {
        const engine::Vec2 canvas = node.Size();
        const bool finding = stage.Id == TutorialStageType::FirstMatch_1 ||
                             stage.Id == TutorialStageType::FirstMatch_2 ||
                             stage.Id == TutorialStageType::FirstMatch_3;
        // Decided once, from the size at Init. For FirstMatch_2, a 1920 by 1080 canvas gives 0.08,
        // while 1080 by 1920 or a square one gives the stage's PanelY.
        const float y = finding && canvas.x > canvas.y ? LANDSCAPE_FINDING_PANEL_Y : stage.PanelY;
        panel->SetAnchors({0.5f, y}, {0.5f, y});
    }
    if (_button) {
        const bool endsByTap = stage.CompleteType == TutorialStageCompleteType::Step;
        _button->Initialize([this, &manager, endsByTap] {
            UIServices::PlaySound("tap_click");
            if (!endsByTap) return;
            // Ending the stage can already close this view through `_ended`, so the reference is
            // checked before any member is used again.
            engine::NodeRef self = GetNode().Ref();
            manager.NextTutorialStage();
            if (self && !self->PendingDestroy()) Close();
        });
    }
    _ended = manager.OnTutorialStageEnded().Subscribe([this](TutorialStageType ended) {
        if (ended == _stage) Close();
    });
    node.SetActive(true);
    if (_group) {
        _group->SetAlpha(0);
        engine::TweenAlpha(UIServices::Tweens(), *_group, 1.0f, FADE_TIME)
            .SetUpdate(engine::TimeStream::Real);
    }
    if (!_button && manager.StageHasControl(_stage)) {
        // The first check is made at once, so the view does not flash up for an interval when its
        // control is hidden. The timer runs on the shared scheduler, because it has to bring back
        // a node that it has itself made inactive.
        FollowControl();
        if (engine::Scheduler* scheduler = UIServices::Scheduler()) {
            _host = std::make_unique<engine::RoutineHost>(*scheduler);
            _follow = _host->Repeat(
                CHECK_INTERVAL, [this] { FollowControl(); }, engine::TimeStream::Real);
        }
    }
}

void UITutorialStep::FollowControl() {
    engine::Node& node = GetNode();
    // The timer may still tick between Close and the moment the node is freed.
    if (node.PendingDestroy()) return;
    const bool shown = _manager->IsStageControlShown(_stage);
    if (node.ActiveSelf() != shown) node.SetActive(shown);
}

bool UITutorialStep::IsShown() const {
    return GetNode().ActiveInHierarchy();
}

void UITutorialStep::Close() {
    _ended.Reset();
    if (!GetNode().PendingDestroy()) GetNode().Destroy();
}
