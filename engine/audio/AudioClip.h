#pragma once
// A decoded sound: 16-bit signed samples, interleaved stereo at 44 100 Hz, whatever the source
// file held. Every clip has the same format so that a backend can hand the samples to the device
// as they are. Clips are immutable and shared: players keep a clip alive while they use it.
//
// Decoding reads RIFF/WAVE (any PCM layout SDL understands) and Ogg Vorbis, from a file or from
// bytes in memory (clips packed in asset bundles). A missing, unknown or damaged clip is logged
// on the platform log's error channel with the clip's name and yields null.
//
// Streamed clips: an Ogg Vorbis clip of kStreamAfterSeconds or more (music, ambiences) is not
// decoded when it loads. It keeps its encoded bytes and knows its length from the stream's
// headers; a backend plays it from those bytes, decoding as it goes (SDL_mixer's music stream).
// Samples() decodes such a clip on first use (a backend that cannot stream it) and keeps them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

inline constexpr int kAudioSampleRate = 44100;
inline constexpr int kAudioChannels = 2;
inline constexpr double kStreamAfterSeconds = 4.0;

class AudioClip {
  public:
    // `samples` are interleaved stereo frames at kAudioSampleRate; an odd trailing sample is dropped.
    AudioClip(std::string name, std::vector<std::int16_t> samples);

    const std::string& Name() const { return _name; }
    // A streamed clip of `frames` stereo frames (at kAudioSampleRate) over its Ogg Vorbis bytes.
    AudioClip(std::string name, std::vector<std::uint8_t> encoded, std::size_t frames);

    // Length in seconds.
    double Duration() const { return static_cast<double>(Frames()) / kAudioSampleRate; }
    // Number of stereo frames.
    std::size_t Frames() const { return _frames; }
    // The decoded samples; a streamed clip decodes on the first call (empty if that fails).
    const std::vector<std::int16_t>& Samples() const;

    bool Streamed() const { return !_encoded.empty(); }
    // The Ogg Vorbis bytes of a streamed clip (empty otherwise).
    const std::vector<std::uint8_t>& Encoded() const { return _encoded; }

    // Decodes WAV or OGG bytes; the format is told by the data, not by the name.
    static std::shared_ptr<const AudioClip> FromBytes(std::string name, std::span<const std::uint8_t> bytes);
    // Decodes a file; the clip is named after the file name without its extension.
    static std::shared_ptr<const AudioClip> FromFile(const std::filesystem::path& path);
    // A silent clip of the given length (placeholders, tests).
    static std::shared_ptr<const AudioClip> Silence(std::string name, double seconds);

  private:
    std::string _name;
    std::size_t _frames = 0;
    std::vector<std::uint8_t> _encoded;
    mutable std::once_flag _decodeOnce;
    mutable std::vector<std::int16_t> _samples;
};

}  // namespace engine
