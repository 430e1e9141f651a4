/*
 * Finds or lazily makes the routine host that a node keeps in a component, and empties it on
 * request.
 */
#include "engine/scene/routine/NodeRoutines.h"

namespace engine {

RoutineHost& RoutinesOf(Node& node, Scheduler& scheduler) {
    auto& owner = node.GetOrAddComponent<NodeRoutineHost>();
    if (!owner.host) owner.host = std::make_unique<RoutineHost>(scheduler);
    return *owner.host;
}

void KillRoutines(Node& node) {
    // Looks the component up without adding one, so a node that never had routines stays
    // unchanged.
    if (auto* owner = node.GetComponent<NodeRoutineHost>(); owner && owner->host) owner->host->KillAll();
}

}  // namespace engine
