#pragma once
// The visual-effects service. An effect is spawned from the template of its record (resolved by
// the resource manager) as a node under the manager's parent node, numbered with a uid unique to
// the manager (1, 2, 3, ...; 0 is never given out, it stands for "no effect") and kept in `effects` until it
// is removed.
//
// Removal is deferred: RemoveEffectByUid, RemoveEffectByResId and RemoveAllEffects queue the
// matching live effects, and the next per-frame update destroys them. That update also queues
// every effect with a positive duration whose spawn time + duration has been reached (game time),
// so such an effect is destroyed one update after its time is up. An effect whose node was
// destroyed by someone else is dropped from the lists. Main thread only.

#include <string_view>
#include <vector>

#include "data/VisualEffectResourceData.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Node.h"
#include "vfx/IVFXManger.h"
#include "vfx/VisualEffect.h"

namespace engine {
class Runtime;
}

class VisualEffectManager : public IVFXManger {
  public:
    // Effects are created under `parent`; `runtime` and `parent` must outlive the manager.
    VisualEffectManager(engine::Runtime& runtime, engine::Node& parent);
    ~VisualEffectManager() override;
    VisualEffectManager(const VisualEffectManager&) = delete;
    VisualEffectManager& operator=(const VisualEffectManager&) = delete;

    // Once: empty lists, uid counter 0.
    void Init();

    VisualEffect* SpawnFX(std::string_view key, engine::Vec3 position, engine::Color color) override;
    VisualEffect* SpawnFX(std::string_view key, engine::Color color);
    VisualEffect* SpawnFX(std::string_view key, engine::Vec3 position, float angle, engine::Color color);
    VisualEffect* SpawnFX(std::shared_ptr<const VisualEffectResourceData> data, engine::Vec3 position,
                          engine::Color color, float angle);

    void RemoveEffectByResId(std::string_view resourceId) override;
    void RemoveAllEffects() override;
    void RemoveEffectByUid(int uid) override;

    // The next uid: the counter raised by one, so the first is 1.
    int GetNewEffectUid() { return ++currentEffectIndex; }

    // The live effects, in spawn order.
    std::vector<VisualEffect*> Effects() const;
    std::size_t QueuedForRemoval() const { return effectsToRemove.size(); }

    // The per-frame update (also run by the frame loop).
    void Update();

  private:
    struct Live {
        engine::NodeRef node;
        VisualEffect* effect = nullptr;
        bool Alive() const { return static_cast<bool>(node); }
    };
    void Queue(const Live& live);

    engine::Runtime& _runtime;
    engine::Node& _parent;
    std::vector<Live> effects;
    std::vector<Live> effectsToRemove;
    int currentEffectIndex = 0;
    int currentEffectCount = 0;
    bool isInited = false;
    engine::FrameSubscription _update;
};
