#pragma once
// Routines and timers that belong to a node, beside its tweens (TweensOf):
//
//   engine::RoutinesOf(panel, scheduler).Start(Blink(panel));
//   engine::RoutinesOf(panel, scheduler).Delay(2.0, [&panel] { panel.SetActive(false); });
//
// RoutinesOf(node, scheduler) is the routine host of a component on the node, created on first
// use: destroying the node (or removing that component) kills its routines and timers silently,
// so a routine never touches a freed node. A node's routines run on one scheduler, the one given
// first; later calls return the same host whatever scheduler they name.

#include <memory>

#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {

// The component holding a node's routine host.
class NodeRoutineHost : public Component {
  public:
    std::unique_ptr<RoutineHost> host;
};

RoutineHost& RoutinesOf(Node& node, Scheduler& scheduler);
// Kills the node's routines and timers (the host stays for new ones).
void KillRoutines(Node& node);

}  // namespace engine
