/*
 * Feeds sound files made in memory to AudioClip and checks both outcomes of loading. Good data
 * becomes a clip with two-channel samples at one fixed rate, while a long Ogg file keeps its bytes
 * until its samples are asked for. Bad data or a missing file gives a null clip and exactly one
 * error that names it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "AudioTestUtil.h"
#include "engine/audio/AudioClip.h"
#include "engine/log/PlatformLog.h"

using namespace engine;

namespace {

// The list comes before the listener that fills it, so it is built first and destroyed last.
struct LogCapture {
    std::vector<std::string> errors;
    ScopedLogListener listener{[this](LogChannel channel, std::string_view message) {
        if (channel == LogChannel::Error) errors.emplace_back(message);
    }};
};

TEST(AudioClipTest, DecodesWavLayoutsToTheClipFormat) {
    struct Case {
        int rate, channels, bits;
    };
    // The first layout already has the clip's rate and channels. The others need a change of rate
    // and a second channel, and one also has 8-bit samples.
    for (const Case c : {Case{44100, 2, 16}, Case{22050, 1, 8}, Case{48000, 1, 16}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " ch, " +
                     std::to_string(c.bits) + " bit");
        auto bytes = audiotest::MakeWav(c.rate, c.channels, c.bits, 0.5);
        auto clip = AudioClip::FromBytes("tone", bytes);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), "tone");
        // Converting the rate can round the frame count, hence the tolerance.
        EXPECT_NEAR(clip->Duration(), 0.5, 0.002);
        EXPECT_EQ(clip->Samples().size(), clip->Frames() * 2);
        // The tone survives conversion: a quarter period of 440 Hz in, the sample is near its peak.
        const std::size_t quarter = kAudioSampleRate / 440 / 4;
        // Samples are interleaved in pairs, so a frame's first sample is at twice its index: 44100
        // / 440 / 4 gives frame 25, index 50.
        EXPECT_GT(clip->Samples()[quarter * 2], 12000);
    }
}

TEST(AudioClipTest, SameFormatWavKeepsSamplesAndLengthExactly) {
    auto bytes = audiotest::MakeWav(44100, 2, 16, 0.25);
    auto clip = AudioClip::FromBytes("exact", bytes);
    ASSERT_NE(clip, nullptr);
    // 44100 * 0.25 = 11025 frames with no rounding, so the length can be compared exactly too.
    EXPECT_EQ(clip->Frames(), 11025u);
    EXPECT_EQ(clip->Duration(), 0.25);
}

TEST(AudioClipTest, DecodesOggVorbis) {
    auto bytes = audiotest::MakeOgg(44100, 0.25);
    auto clip = AudioClip::FromBytes("vorbis", bytes);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Duration(), 0.25, 0.001);
}

// Music and ambiences load without decoding: the clip keeps the Ogg bytes and takes its length
// from the stream; its samples are decoded only when a backend asks for them. Short clips decode.
TEST(AudioClipTest, LongOggStreamsFromItsBytesAndDecodesOnlyWhenAsked) {
    struct Case {
        double seconds;
        bool streamed;
    };
    // The middle case sits half a second under the streaming limit and still decodes at load.
    for (const Case c : {Case{0.25, false}, Case{kStreamAfterSeconds - 0.5, false}, Case{6.0, true}}) {
        SCOPED_TRACE(c.seconds);
        auto bytes = audiotest::MakeOgg(22050, c.seconds);
        auto clip = AudioClip::FromBytes("theme", bytes);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Streamed(), c.streamed);
        EXPECT_NEAR(clip->Duration(), c.seconds, 0.001);
        if (c.streamed) {
            EXPECT_EQ(clip->Encoded(), bytes);
        }
        // decoded on demand: the length the headers promised, and the tone itself
        const auto& samples = clip->Samples();
        // For a streamed clip, Samples() has just done the decoding, and the result must match the
        // frame count known before it.
        ASSERT_EQ(samples.size(), clip->Frames() * kAudioChannels);
        int peak = 0;
        for (std::int16_t v : samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        // The right length could still be silence, so the peak has to show a real signal.
        EXPECT_GT(peak, 8000);
    }
}

TEST(AudioClipTest, BadDataYieldsNoClipAndLogsTheName) {
    auto wav = audiotest::MakeWav(44100, 1, 16, 0.1);
    // Both cuts fall inside the headers, so these files start out as valid ones and then break
    // off.
    std::vector<std::uint8_t> cutWav(wav.begin(), wav.begin() + 30);
    auto ogg = audiotest::MakeOgg(44100, 0.1);
    std::vector<std::uint8_t> cutOgg(ogg.begin(), ogg.begin() + 40);
    const std::string text = "not a sound at all";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"empty_clip", {}},
        {"text_clip", std::vector<std::uint8_t>(text.begin(), text.end())},
        {"cut_wav_clip", cutWav},
        {"cut_ogg_clip", cutOgg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the count of one error below covers that case alone.
        LogCapture log;
        EXPECT_EQ(AudioClip::FromBytes(c.name, c.bytes), nullptr);
        // Fatal, because the next line reads the first error.
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(c.name), std::string::npos) << log.errors[0];
    }
}

TEST(AudioClipTest, MissingFileYieldsNoClipAndLogsTheName) {
    LogCapture log;
    // The clip's name comes from the path here, so the error is searched for the file's base name.
    EXPECT_EQ(AudioClip::FromFile("/nonexistent/dir/missing_jingle.ogg"), nullptr);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("missing_jingle"), std::string::npos);
}

}  // namespace
