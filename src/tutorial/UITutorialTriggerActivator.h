#pragma once
// A trigger object on a screen: it acts once when it is created (`Created`) or each time it is
// enabled (`Enabled`). Acting locks the interface, waits `delay` seconds of real time, unlocks it
// and then:
// - Trigger: starts the stage waiting for its trigger, if `stageToActivate` is None or that stage;
// - NextStage: ends the current stage, if `activateWhenTutorialActive` is None or the running
//   tutorial, and `stageToActivate` is None or the current stage;
// - TutorialStage: nothing.
// An object that could not act on anything when it would start (no stage waiting for a Trigger, no
// tutorial running for NextStage, or the kind TutorialStage) skips the lock and the wait. Destroying
// the object cancels a pending wait and gives the interface back.

#include <memory>

#include "core/TutorialStageType.h"
#include "core/TutorialType.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"
#include "tutorial/ActivationTriggerType.h"
#include "tutorial/ActivationType.h"

class TutorialManager;

class UITutorialTriggerActivator : public engine::Component {
  public:
    struct Settings {
        TutorialStageType stageToActivate = TutorialStageType::None;
        ActivationTriggerType Type = ActivationTriggerType::Created;
        float delay = 0;
        ActivationType activationType = ActivationType::Trigger;
        TutorialType activateWhenTutorialActive = TutorialType::None;
    };

    UITutorialTriggerActivator(TutorialManager& manager, Settings settings);
    ~UITutorialTriggerActivator() override;

    const Settings& GetSettings() const { return _settings; }
    bool IsWaiting() const { return _pending.IsAlive(); }

  protected:
    void OnAttach() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Act();
    bool CanActivate() const;
    void Activate();
    void Lock(bool locked);

    TutorialManager& _manager;
    Settings _settings;
    std::unique_ptr<engine::RoutineHost> _host;
    engine::TimerHandle _pending;
};
