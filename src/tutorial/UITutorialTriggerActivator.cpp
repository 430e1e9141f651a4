#include "tutorial/UITutorialTriggerActivator.h"

#include "core/Entry.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"
#include "ui/UIServices.h"

UITutorialTriggerActivator::UITutorialTriggerActivator(TutorialManager& manager, Settings settings)
    : _manager(manager), _settings(settings) {}

UITutorialTriggerActivator::~UITutorialTriggerActivator() {
    if (_pending.IsAlive()) {
        _pending.Kill();
        Lock(false);
    }
}

void UITutorialTriggerActivator::OnAttach() {
    if (_settings.Type == ActivationTriggerType::Created) Act();
}

void UITutorialTriggerActivator::OnEnable() {
    if (_settings.Type == ActivationTriggerType::Enabled) Act();
}

void UITutorialTriggerActivator::OnDisable() {
    // Destroying the object (in a scene it is freed at the end of the frame) cancels the wait.
    if (GetNode().PendingDestroy() && _pending.IsAlive()) {
        _pending.Kill();
        _pending = {};
        Lock(false);
    }
}

void UITutorialTriggerActivator::Lock(bool locked) {
    if (UIManager* ui = Entry::UI()) ui->Lock(locked);
}

bool UITutorialTriggerActivator::CanActivate() const {
    switch (_settings.activationType) {
        case ActivationType::Trigger:
            // The stage may start waiting only after the object appeared: the control that opens
            // a screen runs its own click before the tutorial element ends the stage on the same
            // click. Whether a stage waits is asked when the delay is over.
            return _manager.IsTutorialActive();
        case ActivationType::NextStage:
            return _manager.IsTutorialActive();
        case ActivationType::TutorialStage:
            return false;
    }
    return false;
}

void UITutorialTriggerActivator::Act() {
    if (!CanActivate() || _pending.IsAlive()) return;
    if (!_host)
        if (engine::Scheduler* scheduler = UIServices::Scheduler())
            _host = std::make_unique<engine::RoutineHost>(*scheduler);
    if (!_host) return;
    Lock(true);
    _pending = _host->Delay(
        _settings.delay,
        [this] {
            _pending = {};
            Lock(false);
            Activate();
        },
        engine::TimeStream::Real);
}

void UITutorialTriggerActivator::Activate() {
    const TutorialStageType wanted = _settings.stageToActivate;
    switch (_settings.activationType) {
        case ActivationType::Trigger: {
            const auto& waiting = _manager.NextTriggeredStage();
            if (waiting && (wanted == TutorialStageType::None || wanted == waiting->Id))
                _manager.StartNextTriggeredTutorialStage();
            return;
        }
        case ActivationType::NextStage: {
            const TutorialType tutorial = _settings.activateWhenTutorialActive;
            if (tutorial != TutorialType::None && tutorial != _manager.CurrentTutorialType()) return;
            if (wanted != TutorialStageType::None && wanted != _manager.CurrentStageType()) return;
            _manager.NextTutorialStage();
            return;
        }
        case ActivationType::TutorialStage:
            return;
    }
}
