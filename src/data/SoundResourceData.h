#pragma once
// A resource record for a sound: how loud, how long, on which channel, looping or not, with which
// start delay and where. The clip itself is the record's audio resource.
//
// Volume 0..1; Duration in seconds (0 or less: the clip's length); Offset: the start delay in
// seconds (0 or less: none); FadeTime is carried but not used.

#include <memory>

#include "data/BaseResourceData.h"
#include "data/SoundPlaymode.h"
#include "data/SoundType.h"
#include "engine/math/Math.h"

class SoundResourceData : public BaseResourceData {
  public:
    float Volume = 1;
    float Duration = 0;
    ::SoundType SoundType = ::SoundType::SFX;
    SoundPlaymode PlayMode = SoundPlaymode::Single;
    float Offset = 0;
    float FadeTime = 0;
    engine::Vec3 Position;

    // A new record with the id, path, kind, bundle and every sound field (not the atlas name).
    std::shared_ptr<SoundResourceData> Copy() const;
};
