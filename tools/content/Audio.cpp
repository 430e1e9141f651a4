/*
 * Builds the game's sounds from arithmetic alone and packs them as WAV or Ogg Vorbis bytes.
 * SoundList names the sounds with their durations; SynthesizeSamples turns one entry into mono
 * float samples, going through Effect for one-shots and Theme for loops, and EncodeSound picks the
 * container. The recipes add tones, sweeps and noise into one shared buffer through a Track, which
 * decides whether a tail is dropped or wrapped to the start. One Rng per sound runs through its
 * recipe, so the order and number of random draws are part of the result. Ids tie the parts
 * together as plain strings: an id in SoundList must be spelled the same way in Effect, Theme and
 * ThemeSeconds.
 */
#include "tools/content/Audio.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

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
// Copies exactly four characters without a terminator, so a shorter tag needs padding, as in "fmt
// " with its trailing space.
void PutTag(Bytes& out, std::size_t& at, const char* tag) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(tag[i]);
}

// Equal temperament: note 69 is 440 Hz and every 12 notes double the frequency, so 57 gives 220
// Hz. Fractions of a note work too.
double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Everything is written through a Track: samples past the end wrap to the start when the track
// loops, so a note that rings over the loop point continues seamlessly at the beginning.
struct Track {
    // Held by reference: the buffer must outlive the Track and keep its size while notes are
    // written.
    std::vector<float>& buf;
    bool wrap = false;
    void Add(std::size_t i, double v) {
        if (i >= buf.size()) {
            if (!wrap || buf.empty()) return;
            // With 1000 samples, index 1003 lands on 3. The modulo also handles notes that run
            // past the end more than once.
            i %= buf.size();
        }
        // Adds instead of assigning, so layers mix in any order. The sum may exceed 1 here;
        // SynthesizeSamples scales the finished buffer down.
        buf[i] += static_cast<float>(v);
    }
    // Serves both as a position and as a length. Negative times become 0 and fractions of a sample
    // are cut off.
    std::size_t At(double seconds) const {
        return static_cast<std::size_t>(std::max(0.0, seconds) * SAMPLE_RATE);
    }
};

// A tone with harmonics; decay is per second, attack and release in seconds.
void Tone(Track& t, double start, double length, double freq, double amp, double decay = 6,
          double bright = 0.3, double attack = 0.005, double vibrato = 0) {
    std::size_t s0 = t.At(start), n = t.At(length);
    // The release takes a quarter of short notes and at most 50 ms of long ones: a 0.03 s chirp
    // fades over 7.5 ms, where a fixed 50 ms would have muted it from its first sample.
    double release = std::min(0.05, length / 4);
    for (std::size_t i = 0; i < n; ++i) {
        double time = static_cast<double>(i) / SAMPLE_RATE;
        // Three factors: a linear rise during the attack, exponential decay, and a linear fall
        // that reaches zero at the note's end so the cut does not click. With decay 6 the level
        // after 0.5 s is exp(-3), about 5 percent.
        double env = std::min(1.0, time / attack) * std::exp(-decay * time) *
                     std::clamp((length - time) / release, 0.0, 1.0);
        double f = freq * (1 + vibrato * std::sin(2 * PI * 5.5 * time));
        double ph = 2 * PI * f * time;
        double v = std::sin(ph) + bright * std::sin(2 * ph) + bright * 0.45 * std::sin(3 * ph) +
                   bright * 0.2 * std::sin(4 * ph);
        // 1.65 is the sum of the overtone weights 1, 0.45 and 0.2, so the divisor keeps the peak
        // within amp however bright the tone is. A change to the weights above needs a new
        // divisor.
        t.Add(s0 + i, amp * env * v / (1 + 1.65 * bright));
    }
}

// A sine whose pitch glides from f0 to f1, with a smooth envelope.
void Sweep(Track& t, double start, double length, double f0, double f1, double amp, double bright = 0) {
    std::size_t s0 = t.At(start), n = t.At(length);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double k = static_cast<double>(i) / static_cast<double>(n);
        // The phase is summed sample by sample, so each sample advances by its own momentary pitch
        // and the wave stays continuous while the pitch moves.
        phase += 2 * PI * (f0 + (f1 - f0) * k) / SAMPLE_RATE;
        // Half a sine: silent at both ends and loudest in the middle, so a sweep needs no attack
        // or release of its own.
        double env = std::sin(PI * k);
        t.Add(s0 + i, amp * env * (std::sin(phase) + bright * std::sin(2 * phase)) / (1 + bright));
    }
}

// Noise through a one-pole low-pass (smooth near 0: dull; near 1: bright); highPass keeps only
// the change between samples (a hiss).
void Noise(Track& t, Rng& rng, double start, double length, double amp, double decay, double smooth,
           bool highPass = false, double attack = 0.002) {
    std::size_t s0 = t.At(start), n = t.At(length);
    double y = 0, prev = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double time = static_cast<double>(i) / SAMPLE_RATE;
        // Moves y a fraction of the way towards a new random value. One number is drawn per
        // sample, so a changed noise length shifts every later draw in the same sound.
        y += (rng.Uniform(-1, 1) - y) * smooth;
        // The first difference is taken against 0. Slow movement nearly cancels out in the
        // difference, and the fast part remains.
        double v = highPass ? y - prev : y;
        prev = y;
        // The last factor fades the final 10 ms to zero, so even slowly decaying noise ends
        // without a step.
        double env = std::min(1.0, time / attack) * std::exp(-decay * time) *
                     std::clamp((length - time) / 0.01, 0.0, 1.0);
        t.Add(s0 + i, amp * env * v);
    }
}

// A sine that falls quickly from 135 Hz towards 45 Hz; after 0.1 s it is near 49.5 Hz. The phase
// is accumulated because the pitch changes with each sample.
void Kick(Track& t, double at, double amp) {
    std::size_t s0 = t.At(at), n = t.At(0.22);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double time = static_cast<double>(i) / SAMPLE_RATE;
        phase += 2 * PI * (45 + 90 * std::exp(-time * 30)) / SAMPLE_RATE;
        t.Add(s0 + i, amp * std::exp(-time * 14) * std::sin(phase));
    }
}

// A noise burst for the rattle over a short 190 Hz tone at half the level for the drum's body.
void Snare(Track& t, Rng& rng, double at, double amp) {
    Noise(t, rng, at, 0.18, amp, 22, 0.7);
    Tone(t, at, 0.12, 190, amp * 0.5, 30, 0);
}

// An open hat differs in length and decay: 0.2 s at decay 14 against 0.05 s at 70.
void Hat(Track& t, Rng& rng, double at, double amp, bool open = false) {
    Noise(t, rng, at, open ? 0.2 : 0.05, amp, open ? 14 : 70, 0.95, true);
}

// Mixes in one byte at a time by XOR and multiplication, wrapping at 64 bits. The unsigned cast
// keeps the result independent of whether char is signed. It sets the pitch of sounds without a
// recipe and the Ogg serial number, so changing it changes output files.
std::uint64_t IdHash(const std::string& id) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : id) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// --- effects: one recipe per sound id -------------------------------------------------------

void Bell(Track& t, double at, double note, double amp, double decay = 5) {
    // The note runs for 0.9 s whatever the sound's duration is; in an effect, whatever passes the
    // buffer's end is dropped by Track::Add.
    Tone(t, at, 0.9, Midi(note), amp, decay, 0.15);
    Tone(t, at, 0.6, Midi(note) * 2.76, amp * 0.25, decay * 2, 0);  // the bell's inharmonic partial
}

// A noise tick of 18 ms gives the attack and a fast-decaying tone gives the pitch.
void Click(Track& t, Rng& rng, double at, double freq, double amp) {
    Noise(t, rng, at, 0.018, amp * 0.7, 160, 0.9);
    Tone(t, at, 0.06, freq, amp, 60, 0.1);
}

// The notes are semitones above root, started step seconds apart: with step 0.05 the third one
// begins at 0.1 s. Step 0 strikes them together as a chord.
void Arpeggio(Track& t, double at, double step, double root, std::initializer_list<int> notes, double amp,
              double decay = 4) {
    int k = 0;
    for (int n : notes) Tone(t, at + step * k++, 0.7, Midi(root + n), amp, decay, 0.35);
}

// crack is the start time of the first burst in seconds, not a level. The duller, slower rumble
// follows 0.05 s later and fades in over 50 ms so it does not hide the crack.
void Thunder(Track& t, Rng& rng, double amp, double crack, double rumbleSmooth) {
    Noise(t, rng, crack, 0.12, amp, 18, 0.8);
    Noise(t, rng, crack + 0.05, 0.9, amp * 0.8, 3.5, rumbleSmooth, false, 0.05);
}

// Chooses the recipe by comparing the id with each name in turn. Most recipes carry fixed times
// that have to suit the duration given in SoundList; dur is read only by "impr_BBQ" and by the
// fallback tone.
void Effect(std::vector<float>& b, const std::string& id, Rng& rng, double dur) {
    // One-shots do not wrap: a ringing tail must not reappear at the start of the sound.
    Track t{b, false};
    auto is = [&](const char* name) { return id == name; };
    if (is("hit")) {
        Bell(t, 0, 88, 0.45, 7);
        Bell(t, 0.06, 95, 0.35, 7);
    } else if (is("green_frame")) {
        Arpeggio(t, 0, 0.05, 84, {0, 4, 7}, 0.3, 6);
    } else if (is("next_pic")) {
        Noise(t, rng, 0, 0.3, 0.35, 4, 0.25, false, 0.12);
        Sweep(t, 0.05, 0.25, 300, 700, 0.25);
    } else if (is("hint")) {
        for (int k = 0; k < 6; ++k) Bell(t, k * 0.04, 91 + k * 2, 0.18, 8);
        Noise(t, rng, 0, 0.3, 0.08, 6, 0.95, true);
    } else if (is("open_round")) {
        for (int k = 0; k < 6; ++k) Snare(t, rng, k * 0.035, 0.12 + k * 0.02);
        Tone(t, 0.22, 0.13, Midi(72), 0.4, 5, 0.6);
    } else if (is("open_list")) {
        Noise(t, rng, 0, 0.22, 0.3, 8, 0.35, false, 0.06);
        Click(t, rng, 0.18, 1400, 0.2);
    } else if (is("leader_swap")) {
        Tone(t, 0, 0.12, Midi(79), 0.35, 10, 0.4);
        Tone(t, 0.1, 0.12, Midi(74), 0.35, 10, 0.4);
        Tone(t, 0.2, 0.15, Midi(81), 0.35, 8, 0.4);
    } else if (is("wait_window")) {
        Click(t, rng, 0, 1600, 0.3);
        Click(t, rng, 0.17, 1200, 0.3);
    } else if (is("fine_window")) {
        Tone(t, 0, 0.18, Midi(50), 0.4, 4, 0.9);
        Tone(t, 0.17, 0.18, Midi(46), 0.4, 4, 0.9);
    } else if (is("loot_add")) {
        // The pitches go 96, 98, 100, 96, 98. The random delay of up to 20 ms is shorter than the
        // 60 ms spacing, so the bells keep their order.
        for (int k = 0; k < 5; ++k) Bell(t, k * 0.06 + rng.Uniform(0, 0.02), 96 + (k % 3) * 2, 0.2, 12);
    } else if (is("tap_tab")) {
        Click(t, rng, 0, 900, 0.4);
    } else if (is("tap_play")) {
        Click(t, rng, 0, 700, 0.35);
        Sweep(t, 0.02, 0.16, 500, 1100, 0.3, 0.3);
    } else if (is("open_daily_tasks")) {
        Noise(t, rng, 0, 0.2, 0.2, 6, 0.3, false, 0.08);
        Bell(t, 0.15, 86, 0.3, 6);
    } else if (is("close_daily_tasks")) {
        Noise(t, rng, 0, 0.2, 0.2, 6, 0.3, false, 0.08);
        Bell(t, 0.12, 79, 0.25, 8);
    } else if (is("open_window")) {
        Sweep(t, 0, 0.2, 320, 880, 0.4, 0.2);
    } else if (is("close_window")) {
        Sweep(t, 0, 0.2, 880, 320, 0.4, 0.2);
    } else if (is("open_set_window")) {
        Click(t, rng, 0, 1100, 0.3);
        Click(t, rng, 0.07, 1500, 0.3);
        Sweep(t, 0.08, 0.15, 600, 900, 0.15);
    } else if (is("close_set_window")) {
        Click(t, rng, 0, 1500, 0.3);
        Click(t, rng, 0.07, 1100, 0.3);
    } else if (is("open_obj_editor")) {
        Sweep(t, 0, 0.25, 400, 1200, 0.25);
        for (int k = 0; k < 3; ++k) Bell(t, 0.05 + k * 0.05, 88 + k * 3, 0.15, 9);
    } else if (is("close_obj_editor")) {
        Sweep(t, 0, 0.25, 1200, 400, 0.25);
    } else if (is("open_shop")) {
        Bell(t, 0, 84, 0.35, 6);
        Bell(t, 0.09, 91, 0.35, 5);
        Noise(t, rng, 0.0, 0.1, 0.12, 30, 0.9, true);
    } else if (is("close_shop")) {
        Bell(t, 0, 84, 0.3, 8);
        Bell(t, 0.08, 79, 0.25, 8);
    } else if (is("cloud_information_open")) {
        Sweep(t, 0, 0.3, 250, 600, 0.25, 0.5);
        Noise(t, rng, 0, 0.3, 0.1, 3, 0.2, false, 0.1);
    } else if (is("slide")) {
        Noise(t, rng, 0, 0.3, 0.35, 5, 0.5, true, 0.12);
    } else if (is("coin_use")) {
        Bell(t, 0, 93, 0.35, 10);
        Bell(t, 0.07, 89, 0.3, 10);
    } else if (is("buy_impr")) {
        // Step 0 makes this a single chord rather than a run of notes.
        Arpeggio(t, 0, 0.0, 72, {0, 4, 7, 12}, 0.22, 3);
        Bell(t, 0.08, 96, 0.2, 6);
    } else if (is("tap")) {
        Click(t, rng, 0, 2000, 0.25);
    } else if (is("tap_click")) {
        Click(t, rng, 0, 1300, 0.35);
    } else if (is("ticking")) {
        Click(t, rng, 0, 2600, 0.3);
    } else if (is("miss")) {
        Tone(t, 0, 0.25, 110, 0.5, 10, 0.9);
        Noise(t, rng, 0, 0.2, 0.35, 14, 0.15);
    } else if (is("warning")) {
        for (int k = 0; k < 2; ++k) {
            Tone(t, k * 0.25, 0.12, Midi(76), 0.35, 2, 0.8);
            Tone(t, k * 0.25 + 0.12, 0.12, Midi(71), 0.35, 2, 0.8);
        }
    } else if (is("medal")) {
        // A medal taking off for the counter: a short rising whoosh under two bright bells.
        Sweep(t, 0, 0.22, 500, 1400, 0.18, 0.3);
        Bell(t, 0.02, 93, 0.22, 9);
        Bell(t, 0.09, 98, 0.18, 9);
    } else if (is("pic_done")) {
        Arpeggio(t, 0, 0.08, 72, {0, 4, 7, 12, 16}, 0.28, 3);
    } else if (id.rfind("star_", 0) == 0) {
        // Reads one digit only, so the number must stay between 0 and 9. For "star_3" the main
        // bell is note 90, followed by three small bells at 96, 98 and 100.
        int n = id.back() - '0';
        Bell(t, 0, 84 + 2 * n, 0.35, 5);
        for (int k = 0; k < n; ++k) Bell(t, 0.06 + k * 0.04, 96 + k * 2, 0.1, 10);
    } else if (is("win_jingle_window")) {
        const int mel[] = {0, 4, 7, 12, 7, 12, 16};
        // The seventh note starts at 0.66 s and is held longer; the low note below enters at the
        // same moment to close the phrase.
        for (int k = 0; k < 7; ++k) Tone(t, k * 0.11, k == 6 ? 0.6 : 0.2, Midi(72 + mel[k]), 0.3, 3, 0.6);
        Tone(t, 0.66, 0.6, Midi(48), 0.3, 2, 0.3);
    } else if (is("lose_jingle_window")) {
        const int mel[] = {7, 6, 5, 4};
        for (int k = 0; k < 4; ++k) Tone(t, k * 0.25, 0.3, Midi(60 + mel[k]), 0.35, 2, 0.9, 0.02, 0.01);
    } else if (is("win_windows")) {
        Arpeggio(t, 0, 0.0, 60, {0, 4, 7, 12, 16}, 0.18, 2);
        Noise(t, rng, 0, 1.0, 0.12, 2, 0.9, true, 0.1);
        Kick(t, 0, 0.4);
    } else if (is("lose_windows")) {
        Arpeggio(t, 0, 0.0, 52, {0, 3, 7}, 0.22, 2);
        Kick(t, 0, 0.45);
    } else if (id.rfind("lose_window_lightning_", 0) == 0) {
        // The last digit delays the crack and brightens the rumble: 1 gives 0.01 s and smooth
        // 0.05, 4 gives 0.04 s and 0.11.
        int n = id.back() - '0';
        Thunder(t, rng, 0.45, 0.01 * n, 0.03 + 0.02 * n);
    } else if (is("improvement")) {
        Noise(t, rng, 0, 0.5, 0.1, 4, 0.9, true, 0.1);
        Arpeggio(t, 0.05, 0.07, 79, {0, 5, 9, 12}, 0.2, 5);
    } else if (is("impr_house")) {
        for (int k = 0; k < 3; ++k) {
            Tone(t, k * 0.13, 0.1, 220, 0.4, 30, 0.7);
            Noise(t, rng, k * 0.13, 0.05, 0.3, 60, 0.6);
        }
        Bell(t, 0.42, 84, 0.25, 5);
    } else if (is("transport_bicycle")) {
        for (int k = 0; k < 2; ++k) {
            // Two tones about 40 Hz apart beat against each other, which gives the ring its
            // rattle.
            Tone(t, k * 0.15, 0.25, 2100, 0.3, 9, 0, 0.002, 0.004);
            Tone(t, k * 0.15, 0.25, 2140, 0.2, 9, 0);
        }
    } else if (is("transport_bike")) {
        // Written sample by sample because Tone and Sweep only build sines. Here a sawtooth climbs
        // from 55 to 145 Hz while its level wobbles between 40 and 100 percent, 30 times over the
        // sound.
        std::size_t n = t.At(0.55);
        double phase = 0;
        for (std::size_t i = 0; i < n; ++i) {
            double k = static_cast<double>(i) / static_cast<double>(n);
            phase += 2 * PI * (55 + 90 * k) / SAMPLE_RATE;
            double saw = std::fmod(phase / (2 * PI), 1.0) * 2 - 1;
            t.Add(i, 0.35 * std::sin(PI * k) * saw * (0.7 + 0.3 * std::sin(2 * PI * 30 * k)));
        }
    } else if (is("impr_road")) {
        for (int k = 0; k < 6; ++k) Noise(t, rng, k * 0.08, 0.07, 0.3, 40, 0.4);
    } else if (is("impr_parking")) {
        for (int k = 0; k < 2; ++k) {
            Tone(t, k * 0.2, 0.14, 415, 0.3, 1, 0.9);
            Tone(t, k * 0.2, 0.14, 523, 0.25, 1, 0.9);
        }
    } else if (is("pet")) {
        Sweep(t, 0, 0.14, 500, 900, 0.35, 0.8);
        Sweep(t, 0.18, 0.16, 520, 950, 0.35, 0.8);
    } else if (is("impr_brook")) {
        for (int k = 0; k < 8; ++k) {
            // Draws the start time first and then the pitch; swapping the two would give a
            // different brook from the same seed.
            double at = k * 0.06 + rng.Uniform(0, 0.03), f = rng.Uniform(500, 1100);
            Sweep(t, at, 0.06, f, f * 1.6, 0.2);
        }
    } else if (is("impr_fence")) {
        for (int k = 0; k < 4; ++k) {
            Tone(t, k * 0.12, 0.08, 330 - k * 15, 0.35, 40, 0.5);
            Noise(t, rng, k * 0.12, 0.03, 0.25, 80, 0.7);
        }
    } else if (is("impr_BBQ")) {
        Noise(t, rng, 0, dur, 0.15, 1.5, 0.9, true, 0.08);
        Click(t, rng, 0, 900, 0.3);
    } else if (is("impr_statue")) {
        Noise(t, rng, 0, 0.25, 0.25, 5, 0.12, false, 0.05);
        Tone(t, 0.2, 0.4, 98, 0.4, 3, 0.6);
        Tone(t, 0.2, 0.4, 98 * 2.4, 0.15, 5, 0);
    } else if (is("impr_mailbox")) {
        Tone(t, 0, 0.15, 180, 0.35, 25, 0.9);
        Bell(t, 0.15, 93, 0.25, 8);
    } else {
        // a sound the list gained without a recipe of its own: a tone pitched by its id
        Tone(t, 0, dur, Midi(72 + static_cast<double>(IdHash(id) % 24)), 0.4, 10, 0.3);
    }
}

// --- music: melody, bass and rhythm over a chord loop ---------------------------------------

struct Song {
    // Theme's tempo and number of chords must match the row in ThemeSeconds, because that row sets
    // the buffer length.
    double bpm;
    int key;                  // MIDI note of the tonic
    std::vector<int> scale;   // semitones of the mode
    std::vector<int> chords;  // scale degree of each bar's chord (0-based)
    int drums;                // 0 none, 1 soft, 2 full
    double melodyAmp, bright;
};

// Turns a scale degree into semitones above the tonic, for degrees beyond one octave and below
// zero. In a seven-note major scale, degree 7 gives 12, and degree -1 gives octave -1 and step 6,
// so -12 + 11 = -1. The negative branch rounds down, since plain integer division would round
// towards zero and leave a negative index. The scale must not be empty.
int ScaleNote(const std::vector<int>& scale, int degree) {
    int n = static_cast<int>(scale.size());
    int octave = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    int d = degree - octave * n;
    return octave * 12 + scale[static_cast<std::size_t>(d)];
}

// Writes one bar per entry in song.chords. The buffer should last exactly that many bars: a longer
// one leaves silence before the loop point, a shorter one folds the last bars over the first.
void Compose(std::vector<float>& b, const Song& song, Rng& rng) {
    // Wrapping matters here because the pad notes last 0.3 s longer than their bar, so the last
    // chord fades out under the first bar.
    Track t{b, true};
    // Four beats to the bar: at 120 bpm a beat is 0.5 s and a bar 2 s.
    double beat = 60.0 / song.bpm, bar = 4 * beat;
    const auto& sc = song.scale;
    int bars = static_cast<int>(song.chords.size());
    // A two-bar rhythm motif (eighth-note slots), reused through the song with small changes.
    auto motif = [&](Rng& r) {
        // One flag per eighth note, 1 where a note starts. Slots 0, 4, 8 and 12 are set without a
        // draw; the other even slots have a 55 percent chance and odd ones 30 percent. The melody
        // relies on those four fixed slots.
        std::vector<int> m(16);
        for (int i = 0; i < 16; ++i)
            m[static_cast<std::size_t>(i)] = (i % 4 == 0) || r.Chance(i % 2 ? 0.3 : 0.55);
        return m;
    };
    std::vector<int> motifA = motif(rng), motifB = motif(rng);
    int degree = 7;  // the melody starts on the tonic an octave up
    for (int barIndex = 0; barIndex < bars; ++barIndex) {
        double t0 = barIndex * bar;
        int root = song.chords[static_cast<std::size_t>(barIndex)];
        // Every other scale step from the root, so the mode decides the chord's colour. In major,
        // root 0 gives semitones 0, 4, 7 (a major chord) and root 5 gives 9, 12, 16 (a minor one).
        int chord[3] = {root, root + 2, root + 4};
        // pad: the chord, softly, over the whole bar
        for (int k = 0; k < 3; ++k)
            Tone(t, t0, bar + 0.3, Midi(song.key + ScaleNote(sc, chord[k])), 0.045, 0.6, 0.1, 0.25);
        // bass: root on the beats, the fifth on the third beat, a passing note at the end
        for (int q = 0; q < 4; ++q) {
            int d = q == 2 ? root + 4 : root;
            // Only odd bars get the passing note, one scale step above the root; in even bars the
            // fourth beat stays on the root.
            if (q == 3 && barIndex % 2 == 1) d = root + 1;
            Tone(t, t0 + q * beat, beat * 0.9, Midi(song.key - 12 + ScaleNote(sc, d)), 0.22, 3, 0.25);
        }
        // rhythm
        if (song.drums > 0)
            for (int e = 0; e < 8; ++e) {
                double at = t0 + e * beat / 2;
                // e counts eighth notes, so 0 and 4 are beats one and three. Full drums add an
                // off-beat kick in odd bars.
                if (e == 0 || e == 4 || (song.drums > 1 && e == 5 && barIndex % 2)) Kick(t, at, 0.3);
                if (e == 2 || e == 6) Snare(t, rng, at, song.drums > 1 ? 0.13 : 0.07);
                // The hat opens on the last eighth of every fourth bar. Snare and hat noise draw
                // from the same rng as the melody steps below, so changing the drums also changes
                // the tune.
                Hat(t, rng, at, e % 2 ? 0.05 : 0.08, e == 7 && barIndex % 4 == 3);
            }
        // melody: phrases of four bars, A A' B A, the last bar of a phrase resolves on a long note
        int phrase = (barIndex / 2) % 4;
        // phrase counts pairs of bars, so motif B plays in bars 4 and 5 of each group of eight,
        // counted from 0, and motif A in the rest.
        const auto& m = phrase == 2 ? motifB : motifA;
        for (int e = 0; e < 8; ++e) {
            // Even bars read the first half of the motif and odd bars the second.
            int slot = (barIndex % 2) * 8 + e;
            bool last = barIndex % 4 == 3;
            // In every fourth bar only the first slot sounds. That is slot 8, which a motif sets
            // in every case, so the closing note cannot go missing.
            if (last && e > 0) break;
            if (!m[static_cast<std::size_t>(slot)]) continue;
            if (e % 4 == 0) {  // strong beats land on a chord tone near the last note
                int best = chord[0] + 7, bestDist = 99;
                // Tries each chord tone in three octaves, 7 degrees apart, which assumes a
                // seven-note scale. On a tie the first one found stays: from degree 7 with root 4,
                // both 6 and 8 are one step away and 6 wins.
                for (int c : chord)
                    for (int o : {0, 7, 14}) {
                        int dist = std::abs(c + o - degree);
                        if (dist < bestDist) bestDist = dist, best = c + o;
                    }
                degree = best;
            } else {
                // Between strong beats the melody walks one step up or down, and one time in five
                // it moves two more in a random direction.
                degree += rng.Chance(0.5) ? 1 : -1;
                if (rng.Chance(0.2)) degree += rng.Chance(0.5) ? 2 : -2;
            }
            // Keeps the melody in its range and stops the walk from drifting away. For a major
            // song in key 60, degrees 4 to 14 are notes 79 to 96.
            degree = std::clamp(degree, 4, 14);
            // The note lasts until the motif's next start, at most four slots and not past slot
            // 15. At 120 bpm two slots give 0.475 s, the missing 5 percent being a small gap
            // before the next note.
            int len = 1;
            while (slot + len < 16 && !m[static_cast<std::size_t>(slot + len)] && len < 4) ++len;
            double dur = last ? bar * 0.95 : len * beat / 2 * 0.95;
            Tone(t, t0 + e * beat / 2, dur, Midi(song.key + 12 + ScaleNote(sc, degree)), song.melodyAmp, 2.2,
                 song.bright, 0.01, 0.004);
        }
    }
}

// Wind, water or night sounds with slow swells and scattered calls; every cycle of the slow
// swell divides the loop, and calls wrap around the loop point.
void Ambience(std::vector<float>& b, const std::string& id, Rng& rng, double dur) {
    Track t{b, true};
    // The last character picks the scene: '1' is 0, '2' is 1 and '3' is 2.
    int kind = id.back() - '1';
    std::size_t n = b.size();
    double y = 0;
    // Rounded to a whole number so the swell ends where it began. For 18 s that is 3 cycles at the
    // seaside and 2 elsewhere.
    double cycles = kind == 1 ? std::round(dur / 6) : std::round(dur / 9);
    // The wind runs on past the loop's end; that run-on is cross-faded into the beginning so the
    // filtered noise continues across the loop point.
    std::size_t overlap = SAMPLE_RATE / 2;
    // The extra half second holds the run-on. It comes from the same filter state y, so sample n
    // follows on from sample n - 1.
    std::vector<double> wind(n + overlap);
    for (std::size_t i = 0; i < wind.size(); ++i) {
        double k = static_cast<double>(i) / static_cast<double>(n);
        // Both sines complete whole cycles over the loop, so the swell has the same value at k = 1
        // as at k = 0. It stays between 0.1 and 1.
        double swell = 0.55 + 0.45 * std::sin(2 * PI * cycles * k) * std::sin(2 * PI * 3 * k + 1);
        y += (rng.Uniform(-1, 1) - y) * (kind == 1 ? 0.08 : 0.03);
        wind[i] = (kind == 1 ? 0.35 : 0.22) * swell * y;
    }
    for (std::size_t i = 0; i < n; ++i) {
        double v = wind[i];
        if (i < overlap) {
            double f = static_cast<double>(i) / static_cast<double>(overlap);
            // At i = 0 this is exactly wind[n], the natural successor of the loop's last sample;
            // over half a second it hands over to wind[i]. The fade needs a track longer than that
            // to finish.
            v = wind[i] * f + wind[n + i] * (1 - f);
        }
        t.Add(i, v);
    }
    // For 18 s this gives 28 events in the evening scene and 14 in the others.
    int events = static_cast<int>(dur * (kind == 2 ? 1.6 : 0.8));
    for (int e = 0; e < events; ++e) {
        // A call may start right before the end; the wrapping Track carries its remainder to the
        // start.
        double at = rng.Uniform(0, dur);
        if (kind == 0) {  // garden birds: short chirp phrases
            double f = rng.Uniform(2400, 3800);
            int chirps = rng.Int(2, 5);
            for (int c = 0; c < chirps; ++c)
                Sweep(t, at + c * 0.09, 0.07, f, f * rng.Uniform(1.1, 1.4), 0.07);
        } else if (kind == 1) {  // seaside: gulls now and then
            // About 40 percent of the events become a gull, each a pair of falling cries.
            if (!rng.Chance(0.4)) continue;
            Sweep(t, at, 0.25, 1300, 900, 0.06, 0.6);
            Sweep(t, at + 0.3, 0.2, 1250, 850, 0.05, 0.6);
        } else {  // evening: crickets and a far owl
            for (int c = 0; c < 3; ++c) Tone(t, at + c * 0.05, 0.03, 4200, 0.035, 30, 0);
            if (rng.Chance(0.06)) {
                Tone(t, at, 0.35, 392, 0.05, 3, 0.2, 0.05);
                Tone(t, at + 0.45, 0.5, 370, 0.05, 3, 0.2, 0.05);
            }
        }
    }
}

void Theme(std::vector<float>& b, const std::string& id, Rng& rng, double dur, bool ambient) {
    if (ambient) return Ambience(b, id, rng, dur);
    const std::vector<int> major = {0, 2, 4, 5, 7, 9, 11}, minor = {0, 2, 3, 5, 7, 8, 10},
                           dorian = {0, 2, 3, 5, 7, 9, 10};
    // A default with no chords: an id that matches none of the lines below gives Compose zero
    // bars, and the buffer stays silent.
    Song song{100, 60, major, {}, 2, 0.2, 0.35};
    // Cycles the given degrees until there is one per bar. The list need not hold four, and the
    // last round may be cut short, as with 8 chords over 14 bars.
    auto repeat = [](std::vector<int> four, int bars) {
        std::vector<int> out;
        for (int i = 0; i < bars; ++i) out.push_back(four[static_cast<std::size_t>(i % four.size())]);
        return out;
    };
    if (id == "map_theme_1") song = {104, 60, major, repeat({0, 4, 5, 3}, 16), 1, 0.2, 0.35};
    if (id == "map_theme_2") song = {96, 65, major, repeat({0, 5, 3, 4, 0, 3, 4, 4}, 16), 1, 0.2, 0.25};
    if (id == "puzzle_theme_1") song = {120, 57, minor, repeat({0, 5, 2, 6}, 20), 2, 0.17, 0.45};
    if (id == "puzzle_theme_2") song = {128, 62, dorian, repeat({0, 3, 0, 6, 0, 3, 4, 6}, 20), 2, 0.17, 0.5};
    if (id == "loading_theme") song = {96, 67, major, repeat({0, 3, 5, 4}, 12), 1, 0.16, 0.2};
    if (id == "win_window_playback")
        song = {112, 64, major, repeat({0, 3, 4, 0, 5, 3, 4, 4}, 14), 2, 0.2, 0.4};
    if (id == "lose_windows_playback") song = {80, 57, minor, repeat({0, 5, 3, 4}, 10), 1, 0.16, 0.2};
    (void)dur;
    Compose(b, song, rng);
}

// The length of a theme: whole bars of its song.
double ThemeSeconds(const std::string& id) {
    struct L {
        const char* id;
        double bpm;
        int bars;
    };
    // Repeats the tempo and bar count of the songs in Theme; change both places together, or the
    // loop point falls off the bar line.
    const L lengths[] = {{"map_theme_1", 104, 16},         {"map_theme_2", 96, 16},
                         {"puzzle_theme_1", 120, 20},      {"puzzle_theme_2", 128, 20},
                         {"loading_theme", 96, 12},        {"win_window_playback", 112, 14},
                         {"lose_windows_playback", 80, 10}};
    for (const auto& l : lengths)
        if (id == l.id) return l.bars * 4 * 60.0 / l.bpm;
    return 30;
}

}  // namespace

// The ids select the recipe, seed the random numbers and name the output file, so renaming a sound
// also changes how its random parts come out.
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
    sfx("medal", 0.45, 0.6);
    // The number has to stay a single digit, because Effect reads only the id's last character;
    // the same holds for the lightning sounds below.
    for (int i = 1; i <= 5; ++i) sfx("star_" + std::to_string(i), 0.45);
    for (const char* id : {"win_jingle_window", "lose_jingle_window", "win_windows", "lose_windows"})
        sfx(id, 1.2);
    for (int i = 1; i <= 4; ++i) sfx("lose_window_lightning_" + std::to_string(i), 0.6);
    for (const char* id :
         {"improvement", "impr_house", "transport_bicycle", "transport_bike", "impr_road", "impr_parking",
          "pet", "impr_brook", "impr_fence", "impr_BBQ", "impr_statue", "impr_mailbox"})
        sfx(id, 0.6);
    // Everything added here loops, so MustBeOgg holds for it whatever its length.
    auto music = [&](const std::string& id, double dur, bool ambient = false) {
        list.push_back(
            {id, ambient ? SoundCategory::Ambient : SoundCategory::Music, ambient ? 0.4 : 0.5, dur, true});
    };
    for (const char* id : {"puzzle_theme_1", "puzzle_theme_2", "win_window_playback", "lose_windows_playback",
                           "map_theme_1", "map_theme_2", "loading_theme"})
        music(id, ThemeSeconds(id));
    // 18 s divides by both swell periods in Ambience, 6 s and 9 s, so neither is stretched by
    // rounding.
    for (int i = 1; i <= 3; ++i) music("amb_" + std::to_string(i), 18, true);
    return list;
}

// A 44-byte header followed by two bytes per sample: 1000 samples give 2000 data bytes and a file
// of 2044.
Bytes WriteWav(const std::vector<float>& samples) {
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    Bytes out(44 + dataBytes);
    std::size_t at = 0;
    PutTag(out, at, "RIFF");
    // The RIFF size leaves out the tag and the size field themselves, hence 44 - 8 = 36 plus the
    // data.
    Put32(out, at, 36 + dataBytes);
    PutTag(out, at, "WAVE");
    PutTag(out, at, "fmt ");
    Put32(out, at, 16);
    Put16(out, at, 1);  // PCM
    Put16(out, at, 1);  // mono
    Put32(out, at, SAMPLE_RATE);
    // Bytes per second: one channel of two bytes. The next two fields, the 2-byte frame and 16
    // bits per sample, must agree with it.
    Put32(out, at, SAMPLE_RATE * 2);
    Put16(out, at, 2);
    Put16(out, at, 16);
    PutTag(out, at, "data");
    Put32(out, at, dataBytes);
    for (float s : samples) {
        // Clamped before scaling so the value fits 16 bits; without it an overshoot could wrap to
        // the opposite sign and crackle. Full scale maps to 32767 and -32767.
        auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put16(out, at, static_cast<std::uint16_t>(v));
    }
    return out;
}

namespace {

// The page points into memory owned by the ogg stream, so its bytes are copied out before the next
// call on that stream.
void AppendPage(Bytes& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Reads a stream held in memory through vorbisfile's callbacks.
struct OggReader {
    const Bytes& bytes;
    std::size_t at = 0;
    static size_t Read(void* ptr, size_t size, size_t count, void* self) {
        auto& r = *static_cast<OggReader*>(self);
        if (size == 0) return 0;
        // Follows fread: counts whole items of the given size and returns how many were copied. At
        // the end of the data this is 0, which vorbisfile takes as the end of the file.
        std::size_t n = std::min(count, (r.bytes.size() - r.at) / size);
        std::memcpy(ptr, r.bytes.data() + r.at, n * size);
        r.at += n * size;
        return n;
    }
    static int Seek(void* self, ogg_int64_t offset, int whence) {
        auto& r = *static_cast<OggReader*>(self);
        ogg_int64_t base = whence == SEEK_CUR   ? static_cast<ogg_int64_t>(r.at)
                           : whence == SEEK_END ? static_cast<ogg_int64_t>(r.bytes.size())
                                                : 0;
        ogg_int64_t to = base + offset;
        // Landing exactly on the end is allowed, since vorbisfile seeks there to learn the length.
        // A refused seek leaves the position as it was.
        if (to < 0 || to > static_cast<ogg_int64_t>(r.bytes.size())) return -1;
        r.at = static_cast<std::size_t>(to);
        return 0;
    }
    static long Tell(void* self) { return static_cast<long>(static_cast<OggReader*>(self)->at); }
};

}  // namespace

// Encodes mono samples as a single Ogg Vorbis stream, or returns empty bytes when the encoder
// refuses the settings. The serial comes from the caller rather than from chance, so it does not
// vary between runs.
Bytes WriteOgg(const std::vector<float>& samples, std::uint32_t serial) {
    Bytes out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, SAMPLE_RATE, OGG_QUALITY) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "dovetide-content");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The mask keeps the serial non-negative when it is converted to int.
    ogg_stream_init(&stream, static_cast<int>(serial & 0x7FFFFFFF));
    ogg_packet header, commentHeader, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
    // A Vorbis stream must begin with these three header packets in this order.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // the audio starts on a page of its own
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);
    // Moves finished blocks from the encoder into pages. It has to run after each
    // vorbis_analysis_wrote, the final one included. Only pages that are full come out here; the
    // flush at the end writes the rest.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) AppendPage(out, page);
            }
        }
    };
    constexpr std::size_t CHUNK = 4096;
    for (std::size_t at = 0; at < samples.size(); at += CHUNK) {
        std::size_t n = std::min(CHUNK, samples.size() - at);
        // The encoder lends this buffer; it is filled first and then vorbis_analysis_wrote reports
        // how many samples are in it.
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);  // the end: the last page carries the exact length
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);
    ogg_stream_clear(&stream);
    // Cleared from the dependent objects back to what they were built on: the block uses dsp, and
    // dsp uses info, so info goes last.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Decodes a whole mono stream. Returns nullopt when it does not open, has another channel count or
// reports an error midway, so a partial result is not passed on.
std::optional<std::vector<float>> ReadOgg(const Bytes& ogg) {
    OggReader reader{ogg};
    // No close callback, because the bytes belong to the caller.
    ov_callbacks callbacks{&OggReader::Read, &OggReader::Seek, nullptr, &OggReader::Tell};
    OggVorbis_File file;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) return std::nullopt;
    std::vector<float> out;
    const vorbis_info* info = ov_info(&file, -1);
    bool ok = info && info->channels == 1;
    int section = 0;
    while (ok) {
        float** pcm = nullptr;
        // Returns up to 4096 samples and often fewer; 0 is the end. A negative value includes gaps
        // in the data, which count as failure here instead of being skipped.
        long got = ov_read_float(&file, &pcm, 4096, &section);
        if (got == 0) break;
        if (got < 0) {
            ok = false;
            break;
        }
        // pcm points to the decoder's own memory, so the samples are copied before the next read.
        out.insert(out.end(), pcm[0], pcm[0] + got);
    }
    ov_clear(&file);
    if (!ok) return std::nullopt;
    return out;
}

std::vector<float> SynthesizeSamples(const SoundSpec& sound, std::uint64_t seed) {
    // Seeded from the sound's own id, so adding or reordering entries in SoundList leaves the
    // other sounds' random numbers alone.
    Rng rng = Rng::Derive(seed, sound.id);
    std::vector<float> buf(static_cast<std::size_t>(std::lround(sound.duration * SAMPLE_RATE)), 0.0f);
    if (sound.type == SoundCategory::SFX)
        Effect(buf, sound.id, rng, sound.duration);
    else
        Theme(buf, sound.id, rng, sound.duration, sound.type == SoundCategory::Ambient);
    // Only lowers the level: a peak of 1.9 halves every sample, while a quiet sound stays as
    // drawn. One factor for the whole buffer keeps the balance between layers and adds no step at
    // a loop's seam.
    float peak = 0;
    for (float s : buf) peak = std::max(peak, std::abs(s));
    if (peak > 0.95f)
        for (float& s : buf) s *= 0.95f / peak;
    // Loops are seamless by construction (what rings past the end was written at the start).
    return buf;
}

bool MustBeOgg(const SoundSpec& sound) {
    return sound.loop || sound.duration > OGG_REQUIRED_AFTER_SECONDS;
}

// Loops and long sounds become Ogg with no fallback and are not checked here, so a caller who
// wants their problems must run CheckEncodedSound. Sounds between the two limits are encoded and
// checked at once, and fall back to WAV if anything is reported, including the empty bytes of a
// failed encode. Shorter ones go straight to WAV.
SoundFile EncodeSound(const SoundSpec& sound, const std::vector<float>& samples) {
    if (MustBeOgg(sound) || sound.duration > OGG_AFTER_SECONDS) {
        SoundFile ogg{sound.id + ".ogg", WriteOgg(samples, static_cast<std::uint32_t>(IdHash(sound.id)))};
        if (MustBeOgg(sound) || CheckEncodedSound(sound, samples, ogg).empty()) return ogg;
    }
    return {sound.id + ".wav", WriteWav(samples)};
}

SoundFile SynthesizeSound(const SoundSpec& sound, std::uint64_t seed) {
    return EncodeSound(sound, SynthesizeSamples(sound, seed));
}

// Compares the jump from the last sample back to the first with the largest jump between
// neighbours, since a seam is heard when it stands out from the sound's own movement. For 0, 0.2,
// 0.1 the largest step is 0.2 and the seam step 0.1. Fewer than two samples leave the result at
// its defaults.
LoopSeam MeasureLoopSeam(const std::vector<float>& x) {
    LoopSeam seam;
    if (x.size() < 2) return seam;
    for (std::size_t i = 0; i + 1 < x.size(); ++i)
        seam.largestStep = std::max(seam.largestStep, static_cast<double>(std::abs(x[i + 1] - x[i])));
    seam.seamStep = std::abs(static_cast<double>(x.front()) - x.back());
    return seam;
}

// The average level relative to full scale: a constant 0.5 gives about -6 dB. Silence and empty
// input return -200 instead of minus infinity, so the difference of two levels stays finite.
double RmsDb(const std::vector<float>& x) {
    double sum = 0;
    for (float v : x) sum += static_cast<double>(v) * v;
    double rms = x.empty() ? 0 : std::sqrt(sum / static_cast<double>(x.size()));
    return rms > 1e-10 ? 20 * std::log10(rms) : -200;
}

// Decodes the file again and compares it with the samples it was made from; an empty list means no
// problem was found. drawn must be the same buffer that was encoded.
std::vector<std::string> CheckEncodedSound(const SoundSpec& sound, const std::vector<float>& drawn,
                                           const SoundFile& file) {
    std::vector<std::string> problems;
    auto fail = [&](const std::string& what) { problems.push_back(file.name + ": " + what); };
    if (file.name.ends_with(".wav")) return problems;  // PCM: the drawn samples as they are
    auto decoded = ReadOgg(file.bytes);
    if (!decoded) {
        fail("does not decode");
        return problems;
    }
    // A wrong length does not end the check, so one file can report length, level and seam
    // together.
    if (decoded->size() != drawn.size())
        fail("decodes to " + std::to_string(decoded->size()) + " samples, " + std::to_string(drawn.size()) +
             " were written");
    // Positive when the decoded sound is louder: an RMS going from 0.10 to 0.11 is about +0.8 dB.
    double change = RmsDb(*decoded) - RmsDb(drawn);
    if (std::abs(change) > MAX_LEVEL_CHANGE_DB) fail("level moved by " + std::to_string(change) + " dB");
    if (sound.loop) {
        // Measured on the decoded samples, because lossy coding can open a step at a seam that was
        // smooth when drawn.
        LoopSeam seam = MeasureLoopSeam(*decoded);
        if (seam.Clicks())
            fail("the loop clicks at its seam (step " + std::to_string(seam.seamStep) + ", largest inside " +
                 std::to_string(seam.largestStep) + ")");
    }
    return problems;
}

}  // namespace content
