#pragma once
// Synthesized sounds: short effect clips and looped themes, mono at 22050 Hz, written as Ogg
// Vorbis (libvorbisenc) or WAV (RIFF, 16-bit PCM, our own small writer):
// - loops and every sound longer than OGG_REQUIRED_AFTER_SECONDS are Ogg Vorbis, a fraction of the
//   size; the game streams the long ones and decodes an effect in far less than a frame;
// - effects longer than OGG_AFTER_SECONDS are Ogg Vorbis when the decoded file keeps their level
//   (a hiss loses the highs the codec drops, and stays WAV);
// - the shortest clicks stay WAV: the codec's headers alone would outweigh their samples.

#include <cstdint>
#include <optional>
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

constexpr double OGG_REQUIRED_AFTER_SECONDS = 1.0;
constexpr double OGG_AFTER_SECONDS = 0.25;
// Vorbis VBR quality (-0.1 to 1): about 45 kbit/s for these mono 22050 Hz themes.
constexpr float OGG_QUALITY = 0.1f;
// What the encoding may change: the RMS level, in dB, and the seam of a loop (below).
constexpr double MAX_LEVEL_CHANGE_DB = 0.5;

// Every sound the game plays by id, with its record values.
std::vector<SoundSpec> SoundList();
Bytes WriteWav(const std::vector<float>& samples);
// Mono Ogg Vorbis at SAMPLE_RATE; the stream's serial number is `serial` (the bytes depend only on
// the samples and it).
Bytes WriteOgg(const std::vector<float>& samples, std::uint32_t serial);
// The samples of a mono Ogg Vorbis stream (-1 to 1), nothing when it does not decode.
std::optional<std::vector<float>> ReadOgg(const Bytes& ogg);

// The samples of a sound; deterministic from the id and the seed.
std::vector<float> SynthesizeSamples(const SoundSpec& sound, std::uint64_t seed);

// A sound as it goes into the bundle: its entry name ("<id>.ogg" or "<id>.wav") and bytes.
struct SoundFile {
    std::string name;
    Bytes bytes;
};
// Loops and long sounds: Ogg Vorbis whatever the encoding does (CheckEncodedSound must pass).
bool MustBeOgg(const SoundSpec& sound);
SoundFile EncodeSound(const SoundSpec& sound, const std::vector<float>& samples);
// Synthesizes and encodes.
SoundFile SynthesizeSound(const SoundSpec& sound, std::uint64_t seed);

// A loop's seam: the step from its last sample to its first, and the largest step between
// neighbouring samples inside it. A seam that clicks steps further than the loop ever does.
struct LoopSeam {
    double seamStep = 0;
    double largestStep = 0;
    bool Clicks() const { return seamStep > largestStep; }
};
LoopSeam MeasureLoopSeam(const std::vector<float>& samples);
// RMS level in dB relative to full scale (-200 for silence).
double RmsDb(const std::vector<float>& samples);
// What the encoding broke, checked on the decoded file: its length, its level against the drawn
// samples, and for a loop its seam. Empty when nothing.
std::vector<std::string> CheckEncodedSound(const SoundSpec& sound, const std::vector<float>& drawn,
                                           const SoundFile& file);

}  // namespace content
