#pragma once
// The misclick lock: an overlay over the pictures that swallows their taps for a number of
// seconds, showing the warnings left ("miss_warning_description" formatted with them) and the
// seconds left as "mm:ss", from `time` down to 00:01 a second apart; then it hides itself.

#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

class UIGameplayLock : public engine::Component {
  public:
    void Setup(engine::Node* blur, engine::Text* timerLabel, engine::Text* triesLeftLabel);
    void Lock(int time, int warningsLeft);
    void Unlock();
    bool IsLocked() const;

  private:
    engine::Routine Countdown(int time);

    engine::Node* _blur = nullptr;
    engine::Text* _timerLabel = nullptr;
    engine::Text* _triesLeftLabel = nullptr;
    engine::OwnedRoutine _routine;
    std::unique_ptr<engine::RoutineHost> _host;
};
