#pragma once
// One sound of the loading curtain.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "ui/LoadingSoundType.h"

struct LoadingSoundsData {
    LoadingSoundType soundType = LoadingSoundType::Show;
    std::shared_ptr<const engine::AudioClip> sound;
};
