#include "tools/content/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace content {

namespace {

constexpr double PI = 3.14159265358979323846;

// Little-endian writes into a buffer sized up front.
void Put16(Bytes& out, std::size_t& at, std::uint16_t v) {
    out[at++] = static_cast<std::uint8_t>(v & 255);
    out[at++] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& out, std::size_t& at, std::uint32_t v) {
    Put16(out, at, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, at, static_cast<std::uint16_t>(v >> 16));
}
void PutTag(Bytes& out, std::size_t& at, const char* tag) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(tag[i]);
}

double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A plucked, slightly bell-like tone.
void Tone(std::vector<float>& buf, double start, double length, double freq, double amp, double decay = 6,
          double bright = 0.3) {
    auto s0 = static_cast<std::size_t>(start * SAMPLE_RATE);
    auto n = static_cast<std::size_t>(length * SAMPLE_RATE);
    for (std::size_t i = 0; i < n && s0 + i < buf.size(); ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double attack = std::min(1.0, t / 0.005);
        double release = std::min(1.0, (length - t) / 0.02);
        double env = attack * std::exp(-decay * t) * std::max(0.0, release);
        double v = std::sin(2 * PI * freq * t) + bright * std::sin(4 * PI * freq * t) +
                   bright * 0.4 * std::sin(6 * PI * freq * t);
        buf[s0 + i] += static_cast<float>(amp * env * v / (1 + 1.4 * bright));
    }
}

void Sweep(std::vector<float>& buf, double start, double length, double f0, double f1, double amp) {
    auto s0 = static_cast<std::size_t>(start * SAMPLE_RATE);
    auto n = static_cast<std::size_t>(length * SAMPLE_RATE);
    double phase = 0;
    for (std::size_t i = 0; i < n && s0 + i < buf.size(); ++i) {
        double k = static_cast<double>(i) / static_cast<double>(n);
        double f = f0 + (f1 - f0) * k;
        phase += 2 * PI * f / SAMPLE_RATE;
        double env = std::sin(PI * k);
        buf[s0 + i] += static_cast<float>(amp * env * std::sin(phase));
    }
}

void Noise(std::vector<float>& buf, Rng& rng, double start, double length, double amp, double decay,
           double smooth) {
    auto s0 = static_cast<std::size_t>(start * SAMPLE_RATE);
    auto n = static_cast<std::size_t>(length * SAMPLE_RATE);
    double y = 0;
    for (std::size_t i = 0; i < n && s0 + i < buf.size(); ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        y += (rng.Uniform(-1, 1) - y) * smooth;
        buf[s0 + i] += static_cast<float>(amp * y * std::exp(-decay * t));
    }
}

std::uint64_t IdHash(const std::string& id) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : id) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

bool Has(const std::string& id, const char* part) {
    return id.find(part) != std::string::npos;
}

void Effect(std::vector<float>& b, const std::string& id, Rng& rng, double dur) {
    double base = 60 + static_cast<double>(IdHash(id) % 12);
    if (Has(id, "miss") || Has(id, "lightning")) {
        Noise(b, rng, 0, dur, 0.7, 8, Has(id, "lightning") ? 0.6 : 0.15);
        Sweep(b, 0, dur * 0.6, 220, 90, 0.4);
    } else if (Has(id, "warning") || Has(id, "fine")) {
        Tone(b, 0, dur / 2, Midi(base - 12), 0.6, 4, 0.8);
        Tone(b, dur / 2, dur / 2, Midi(base - 15), 0.6, 4, 0.8);
    } else if (Has(id, "lose")) {
        for (int i = 0; i < 3; ++i) Tone(b, i * dur / 3, dur / 3, Midi(base - 2 * i - 5), 0.55, 3, 0.5);
    } else if (Has(id, "win") || Has(id, "jingle") || Has(id, "pic_done") || Has(id, "loot")) {
        const int steps[] = {0, 4, 7, 12};
        for (int i = 0; i < 4; ++i)
            Tone(b, i * dur / 5, dur - i * dur / 5, Midi(base + steps[i]), 0.4, 3, 0.3);
    } else if (Has(id, "star_")) {
        int n = id.back() - '0';
        Tone(b, 0, dur, Midi(72 + 2 * n), 0.5, 5, 0.2);
        Tone(b, 0.04, dur - 0.04, Midi(79 + 2 * n), 0.3, 6, 0.1);
    } else if (Has(id, "ticking")) {
        Noise(b, rng, 0, 0.04, 0.8, 80, 0.9);
        Tone(b, 0, 0.08, 1800, 0.3, 40, 0);
    } else if (Has(id, "open") || Has(id, "slide") || Has(id, "cloud")) {
        Sweep(b, 0, dur, 300, 900, 0.45);
    } else if (Has(id, "close")) {
        Sweep(b, 0, dur, 900, 300, 0.45);
    } else if (Has(id, "coin") || Has(id, "buy") || Has(id, "impr") || Has(id, "transport") ||
               Has(id, "pet")) {
        Tone(b, 0, dur, Midi(base + 12), 0.45, 8, 0.6);
        Tone(b, 0.07, dur - 0.07, Midi(base + 19), 0.45, 8, 0.6);
        Noise(b, rng, 0, dur * 0.5, 0.12, 12, 0.5);
    } else if (Has(id, "hit") || Has(id, "green")) {
        Tone(b, 0, dur, Midi(base + 7), 0.55, 7, 0.4);
        Tone(b, 0.05, dur - 0.05, Midi(base + 14), 0.4, 7, 0.3);
    } else {  // taps and other small clicks
        Tone(b, 0, dur, Midi(base + 12), 0.5, 25, 0.2);
        Noise(b, rng, 0, 0.02, 0.3, 100, 0.8);
    }
}

void Theme(std::vector<float>& b, const std::string& id, Rng& rng, double dur, bool ambient) {
    if (ambient) {
        // wind and far birds
        Noise(b, rng, 0, dur, 0.25, 0, 0.02);
        for (int i = 0; i < static_cast<int>(dur); ++i) {
            if (!rng.Chance(0.5)) continue;
            double t = i + rng.Uniform(0, 0.6);
            Sweep(b, t, 0.12, 2500, 3600, 0.12);
            Sweep(b, t + 0.15, 0.1, 3000, 2400, 0.1);
        }
        return;
    }
    // four bars of a simple tune over a chord loop, in a key chosen by the id
    double key = 48 + static_cast<double>(IdHash(id) % 7);
    bool minor = Has(id, "lose");
    const int chords[4][3] = {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}};
    const int scale[] = {0, 2, 4, 5, 7, 9, 11, 12, 14};
    double bar = dur / 4;
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 3; ++k) {
            int note = chords[c][k] - (minor && k == 1 ? 1 : 0);
            Tone(b, c * bar, bar, Midi(key + note), 0.16, 1.2, 0.2);
        }
        for (int beat = 0; beat < 4; ++beat) {
            int degree = scale[rng.Int(0, 8)];
            Tone(b, c * bar + beat * bar / 4, bar / 4, Midi(key + 12 + degree), 0.22, 5, 0.35);
        }
        Tone(b, c * bar, bar / 2, Midi(key - 12 + chords[c][0]), 0.25, 3, 0.1);
    }
}

}  // namespace

std::vector<SoundSpec> SoundList() {
    std::vector<SoundSpec> list;
    auto sfx = [&](const std::string& id, double dur, double vol = 0.8) {
        list.push_back({id, SoundCategory::SFX, vol, dur, false});
    };
    for (const char* id : {"hit",
                           "green_frame",
                           "next_pic",
                           "hint",
                           "open_round",
                           "open_list",
                           "leader_swap",
                           "wait_window",
                           "fine_window",
                           "loot_add",
                           "tap_tab",
                           "tap_play",
                           "open_daily_tasks",
                           "close_daily_tasks",
                           "open_window",
                           "open_set_window",
                           "close_set_window",
                           "open_obj_editor",
                           "close_obj_editor",
                           "close_window",
                           "open_shop",
                           "close_shop",
                           "cloud_information_open",
                           "slide",
                           "coin_use",
                           "buy_impr"})
        sfx(id, 0.35);
    for (const char* id : {"tap", "tap_click", "ticking"}) sfx(id, 0.12);
    sfx("miss", 0.3);
    sfx("warning", 0.5);
    sfx("pic_done", 0.7);
    for (int i = 1; i <= 5; ++i) sfx("star_" + std::to_string(i), 0.45);
    for (const char* id : {"win_jingle_window", "lose_jingle_window", "win_windows", "lose_windows"})
        sfx(id, 1.2);
    for (int i = 1; i <= 4; ++i) sfx("lose_window_lightning_" + std::to_string(i), 0.6);
    for (const char* id :
         {"improvement", "impr_house", "transport_bicycle", "transport_bike", "impr_road", "impr_parking",
          "pet", "impr_brook", "impr_fence", "impr_BBQ", "impr_statue", "impr_mailbox"})
        sfx(id, 0.6);
    auto music = [&](const std::string& id, double dur, bool ambient = false) {
        list.push_back(
            {id, ambient ? SoundCategory::Ambient : SoundCategory::Music, ambient ? 0.4 : 0.5, dur, true});
    };
    music("puzzle_theme_1", 8);
    music("puzzle_theme_2", 8);
    music("win_window_playback", 6);
    music("lose_windows_playback", 6);
    music("map_theme_1", 8);
    music("map_theme_2", 8);
    music("loading_theme", 6);
    for (int i = 1; i <= 3; ++i) music("amb_" + std::to_string(i), 6, true);
    return list;
}

Bytes WriteWav(const std::vector<float>& samples) {
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    Bytes out(44 + dataBytes);
    std::size_t at = 0;
    PutTag(out, at, "RIFF");
    Put32(out, at, 36 + dataBytes);
    PutTag(out, at, "WAVE");
    PutTag(out, at, "fmt ");
    Put32(out, at, 16);
    Put16(out, at, 1);  // PCM
    Put16(out, at, 1);  // mono
    Put32(out, at, SAMPLE_RATE);
    Put32(out, at, SAMPLE_RATE * 2);
    Put16(out, at, 2);
    Put16(out, at, 16);
    PutTag(out, at, "data");
    Put32(out, at, dataBytes);
    for (float s : samples) {
        auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put16(out, at, static_cast<std::uint16_t>(v));
    }
    return out;
}

Bytes SynthesizeSound(const SoundSpec& sound, std::uint64_t seed) {
    Rng rng = Rng::Derive(seed, sound.id);
    std::vector<float> buf(static_cast<std::size_t>(sound.duration * SAMPLE_RATE), 0.0f);
    if (sound.type == SoundCategory::SFX)
        Effect(buf, sound.id, rng, sound.duration);
    else
        Theme(buf, sound.id, rng, sound.duration, sound.type == SoundCategory::Ambient);
    float peak = 0;
    for (float s : buf) peak = std::max(peak, std::abs(s));
    if (peak > 0.95f)
        for (float& s : buf) s *= 0.95f / peak;
    if (sound.loop) {
        // fade the seam so the loop does not click
        std::size_t fade = std::min<std::size_t>(buf.size() / 4, SAMPLE_RATE / 50);
        for (std::size_t i = 0; i < fade; ++i) {
            float k = static_cast<float>(i) / static_cast<float>(fade);
            buf[i] *= k;
            buf[buf.size() - 1 - i] *= k;
        }
    }
    return WriteWav(buf);
}

}  // namespace content
