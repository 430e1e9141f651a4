#pragma once
// Synthesized sounds: short effect clips and looped themes, written as WAV (RIFF, 16-bit PCM,
// mono, 22050 Hz) by our own small writer.

#include <string>
#include <vector>

#include "tools/content/Raster.h"
#include "tools/content/Rng.h"

namespace content {

constexpr int SAMPLE_RATE = 22050;

enum class SoundCategory { SFX = 0, Music = 1, Ambient = 2, Replica = 3 };

struct SoundSpec {
    std::string id;
    SoundCategory type = SoundCategory::SFX;
    double volume = 0.8;
    double duration = 0.3;  // seconds
    bool loop = false;
};

// Every sound the game plays by id, with its record values.
std::vector<SoundSpec> SoundList();
Bytes WriteWav(const std::vector<float>& samples);
// Deterministic from the id and the seed.
Bytes SynthesizeSound(const SoundSpec& sound, std::uint64_t seed);

}  // namespace content
