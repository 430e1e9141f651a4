/*
 * Loads sounds and brings them to the one clip format. FromFile reads a whole file and passes it
 * to FromBytes, which picks a decoder by the leading bytes; both decoders end in
 * ConvertToClipFormat. An Ogg stream is measured first, and a long one keeps its bytes, to be
 * decoded by the same code when Samples() is first called. The helpers hand back an error text,
 * which Fail() turns into a log line and a null clip.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/log/PlatformLog.h"

namespace engine {

namespace {

// Converts PCM of any layout SDL knows into the clips' format. Returns false with `error` set.
bool ConvertToClipFormat(const std::uint8_t* data, std::size_t size, SDL_AudioFormat format, int channels,
                         int rate, std::vector<std::int16_t>& out, std::string& error) {
    SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                                 kAudioChannels, kAudioSampleRate);
    if (!stream) {
        error = std::string("unsupported sample layout: ") + SDL_GetError();
        return false;
    }
    // SDL's resampler keeps back the tail of the input even after a flush, so a stretch of silence
    // goes in after the data and the output is cut to the length the input gives.
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    // Rounds down to whole frames, so a partial frame at the end is left out: 10 bytes of 16-bit
    // stereo, at 4 bytes a frame, give 2 frames and only 8 bytes go in.
    const std::size_t inFrames = size / static_cast<std::size_t>(frameBytes);
    const auto outFrames =
        static_cast<std::size_t>(std::llround(static_cast<double>(inFrames) * kAudioSampleRate / rate));
    std::vector<std::uint8_t> silence(static_cast<std::size_t>(frameBytes) * 4096, 0);
    // Silence in an unsigned format is the midpoint, not zero: 0x80 for 8-bit samples, 0x8000 for
    // 16-bit ones. Of a 16-bit sample only the high byte gets 0x80, which comes first in
    // big-endian data and second in little-endian.
    if (!SDL_AUDIO_ISSIGNED(format) && !SDL_AUDIO_ISFLOAT(format)) {
        const bool wide = SDL_AUDIO_BITSIZE(format) == 16;
        for (std::size_t i = 0; i < silence.size(); ++i) {
            const bool high = !wide || (SDL_AUDIO_ISBIGENDIAN(format) ? i % 2 == 0 : i % 2 == 1);
            silence[i] = high ? 0x80 : 0x00;
        }
    }
    bool ok = SDL_AudioStreamPut(stream, data, static_cast<int>(inFrames * frameBytes)) == 0 &&
              SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    out.clear();
    std::int16_t chunk[4096];
    while (ok) {
        const int got = SDL_AudioStreamGet(stream, chunk, sizeof chunk);
        if (got < 0) ok = false;
        if (got <= 0) break;
        out.insert(out.end(), chunk, chunk + static_cast<std::size_t>(got) / sizeof(std::int16_t));
    }
    // Cuts off what the added silence produced, or pads with zeros if the output fell short. This
    // also runs after a failure, so `out` means nothing unless the result is true.
    out.resize(outFrames * kAudioChannels, 0);
    if (!ok) error = std::string("sample conversion failed: ") + SDL_GetError();
    SDL_FreeAudioStream(stream);
    return ok;
}

bool DecodeWav(std::span<const std::uint8_t> bytes, std::vector<std::int16_t>& out, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close `rw` itself, on failure too. The buffer is allocated by SDL and goes
    // back through SDL_FreeWAV once the conversion has read it.
    if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) {
        error = std::string("damaged WAV: ") + SDL_GetError();
        return false;
    }
    const bool ok =
        ConvertToClipFormat(buffer, length, wavFormat.format, wavFormat.channels, wavFormat.freq, out, error);
    SDL_FreeWAV(buffer);
    return ok;
}

// Ogg Vorbis read from memory through vorbisfile's callbacks.
struct MemoryReader {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;

    // Works like fread: it copies whole items only and returns their number. With 10 bytes left
    // and items of 4, it copies 8 bytes and returns 2.
    static size_t Read(void* ptr, size_t size, size_t count, void* source) {
        auto* self = static_cast<MemoryReader*>(source);
        if (size == 0) return 0;
        const std::size_t left = self->bytes.size() - self->position;
        const std::size_t items = std::min(count, left / size);
        std::memcpy(ptr, self->bytes.data() + self->position, items * size);
        self->position += items * size;
        return items;
    }
    // Works like fseek. A target equal to the size is allowed because vorbisfile seeks to the end
    // to find the length; a refused seek leaves the position as it was.
    static int Seek(void* source, ogg_int64_t offset, int whence) {
        auto* self = static_cast<MemoryReader*>(source);
        ogg_int64_t base = 0;
        if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(self->position);
        if (whence == SEEK_END) base = static_cast<ogg_int64_t>(self->bytes.size());
        const ogg_int64_t target = base + offset;
        if (target < 0 || target > static_cast<ogg_int64_t>(self->bytes.size())) return -1;
        self->position = static_cast<std::size_t>(target);
        return 0;
    }
    static long Tell(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->position); }
};

// An Ogg Vorbis stream opened over bytes in memory; the reader must outlive it.
struct OggStream {
    MemoryReader reader;
    OggVorbis_File file{};
    bool open = false;
    int channels = 0;
    int rate = 0;

    explicit OggStream(std::span<const std::uint8_t> bytes) : reader{bytes} {}
    // vorbisfile holds the address of `reader`, so a copy would read through the old object, and
    // both would clear the same decoder state.
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;
    ~OggStream() {
        if (open) ov_clear(&file);
    }
    bool Open(std::string& error) {
        ov_callbacks callbacks{&MemoryReader::Read, &MemoryReader::Seek, nullptr, &MemoryReader::Tell};
        if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) {
            error = "damaged Ogg Vorbis stream";
            return false;
        }
        // Set before the header checks, so that the destructor clears the file when they fail too;
        // a failed open leaves nothing to clear.
        open = true;
        const vorbis_info* info = ov_info(&file, -1);
        channels = info ? info->channels : 0;
        rate = info ? static_cast<int>(info->rate) : 0;
        if (channels <= 0 || rate <= 0) {
            error = "Ogg Vorbis stream without a valid header";
            return false;
        }
        return true;
    }
};

bool DecodeOgg(std::span<const std::uint8_t> bytes, std::vector<std::int16_t>& out, std::string& error) {
    OggStream stream(bytes);
    if (!stream.Open(error)) return false;
    std::vector<std::uint8_t> pcm;
    char chunk[8192];
    int section = 0;
    for (;;) {
        // Asks for signed 16-bit samples in the machine's byte order, to match AUDIO_S16SYS below.
        // The result is a byte count, 0 at the end and negative for damage; a gap in the data also
        // fails the whole decode.
        const long got = ov_read(&stream.file, chunk, sizeof chunk, SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0,
                                 2, 1, &section);
        if (got == 0) break;
        if (got < 0) {
            error = "damaged Ogg Vorbis data (code " + std::to_string(got) + ")";
            return false;
        }
        // A chained file can change layout between links, while `pcm` is converted as one block,
        // so each chunk is checked against the layout read at opening.
        const vorbis_info* link = ov_info(&stream.file, section);
        if (!link || link->channels != stream.channels || link->rate != stream.rate) {
            error = "Ogg Vorbis links with different layouts are not supported";
            return false;
        }
        pcm.insert(pcm.end(), chunk, chunk + got);
    }
    return ConvertToClipFormat(pcm.data(), pcm.size(), AUDIO_S16SYS, stream.channels, stream.rate, out,
                               error);
}

// The length of an Ogg Vorbis stream in clip frames, read from its headers and its last page
// (nothing is decoded); 0 with `error` set when the stream is damaged or not one layout.
std::size_t OggFrames(std::span<const std::uint8_t> bytes, std::string& error) {
    OggStream stream(bytes);
    if (!stream.Open(error)) return 0;
    if (ov_streams(&stream.file) != 1) {
        error = "Ogg Vorbis links with different layouts are not supported";
        return 0;
    }
    // Counts frames at the stream's own rate; the scaling below uses the same formula as
    // ConvertToClipFormat. At 48000 Hz, 480000 frames become 441000, which is 10 seconds.
    const ogg_int64_t total = ov_pcm_total(&stream.file, -1);
    if (total <= 0) {
        error = "Ogg Vorbis stream without a length";
        return 0;
    }
    return static_cast<std::size_t>(
        std::llround(static_cast<double>(total) * kAudioSampleRate / stream.rate));
}

std::shared_ptr<const AudioClip> Fail(const std::string& name, const std::string& reason) {
    PlatformLog::Error("Audio clip '" + name + "' not loaded: " + reason);
    return nullptr;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples)
    : _name(std::move(name)), _samples(std::move(samples)) {
    if (_samples.size() % kAudioChannels != 0) _samples.pop_back();
    _frames = _samples.size() / kAudioChannels;
}

AudioClip::AudioClip(std::string name, std::vector<std::uint8_t> encoded, std::size_t frames)
    : _name(std::move(name)), _frames(frames), _encoded(std::move(encoded)) {}

const std::vector<std::int16_t>& AudioClip::Samples() const {
    if (!Streamed()) return _samples;
    // Threads that call at the same time wait here for a single decode, and later calls skip it.
    std::call_once(_decodeOnce, [this] {
        std::string error;
        if (!DecodeOgg(_encoded, _samples, error)) {
            PlatformLog::Error("Audio clip '" + _name + "' not decoded: " + error);
            _samples.clear();
        }
        // Forces the length given by _frames, from which SdlVoice computes how many bytes to play.
        // A decode of another length is cut or padded, and a failed one leaves silence of the full
        // length.
        _samples.resize(_frames * kAudioChannels, 0);
    });
    return _samples;
}

std::shared_ptr<const AudioClip> AudioClip::FromBytes(std::string name, std::span<const std::uint8_t> bytes) {
    auto starts = [&](const char* magic, std::size_t at = 0) {
        const std::size_t n = std::strlen(magic);
        return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
    };
    std::vector<std::int16_t> samples;
    std::string error;
    bool ok = false;
    if (bytes.empty()) return Fail(name, "no data");
    if (starts("RIFF") && starts("WAVE", 8)) {
        ok = DecodeWav(bytes, samples, error);
    } else if (starts("OggS")) {
        const std::size_t frames = OggFrames(bytes, error);
        if (frames == 0) return Fail(name, error);
        // The limit works out at 176400 frames, and a clip of exactly that length is streamed. The
        // bytes are copied because the span belongs to the caller.
        if (static_cast<double>(frames) >= kStreamAfterSeconds * kAudioSampleRate)
            return std::make_shared<const AudioClip>(
                std::move(name), std::vector<std::uint8_t>(bytes.begin(), bytes.end()), frames);
        ok = DecodeOgg(bytes, samples, error);
    } else {
        return Fail(name, "neither WAV nor Ogg Vorbis data");
    }
    if (!ok) return Fail(name, error);
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::FromFile(const std::filesystem::path& path) {
    const std::string name = path.stem().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(name, "cannot open " + path.string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Fail(name, "cannot read " + path.string());
    return FromBytes(name, bytes);
}

std::shared_ptr<const AudioClip> AudioClip::Silence(std::string name, double seconds) {
    // A negative length or NaN counts as 0, because std::max then returns its first argument. Half
    // a second gives 22050 frames, so 44100 samples.
    const auto frames = static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kAudioSampleRate));
    return std::make_shared<const AudioClip>(std::move(name),
                                             std::vector<std::int16_t>(frames * kAudioChannels));
}

}  // namespace engine
