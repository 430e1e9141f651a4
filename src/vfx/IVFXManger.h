#pragma once
// The visual-effects service's contract: effects spawned by resource id from their templates and
// removed on request (removal happens in the next per-frame update).

#include <string_view>

#include "engine/math/Math.h"

class VisualEffect;

class IVFXManger {
  public:
    virtual ~IVFXManger() = default;

    // The new effect, or null when the id has no effect record or its template is missing.
    virtual VisualEffect* SpawnFX(std::string_view key, engine::Vec3 position, engine::Color color) = 0;
    virtual void RemoveEffectByResId(std::string_view resourceId) = 0;
    virtual void RemoveAllEffects() = 0;
    virtual void RemoveEffectByUid(int uid) = 0;
};
