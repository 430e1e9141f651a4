#pragma once
// Sound files made in memory for the tests: PCM WAV and Ogg Vorbis of a sine tone.

#include <cstdint>
#include <vector>

namespace audiotest {

// A RIFF/WAVE file with `bits` 8 or 16, `channels` 1 or 2.
std::vector<std::uint8_t> MakeWav(int rate, int channels, int bits, double seconds);
// An Ogg Vorbis file, mono.
std::vector<std::uint8_t> MakeOgg(int rate, double seconds);

}  // namespace audiotest
