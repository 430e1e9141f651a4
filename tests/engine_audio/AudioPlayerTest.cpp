#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameDriver.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/log/PlatformLog.h"

using namespace engine;

namespace {

struct AudioPlayerTest : ::testing::Test {
    audiotest::FrameDriver rt;
    // Borrowed: the AudioSystem owns the backend, so this pointer is valid only while `audio`
    // lives.
    NullAudioBackend* backend = nullptr;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<AudioPlayer> player;
    std::shared_ptr<const AudioClip> oneSecond = AudioClip::Silence("one_second", 1.0);
    int finished = 0;

    void SetUp() override {
        auto owned = std::make_unique<NullAudioBackend>();
        backend = owned.get();
        audio = std::make_unique<AudioSystem>(std::move(owned), rt.clock);
        audio->Attach(rt.loop);
        player = audio->CreatePlayer();
        player->SetClip(oneSecond);
        player->SetOnFinished([this] { ++finished; });
        rt.Step(0.125);  // a frame in progress, so plays start off time 0
    }
    void TearDown() override { player.reset(); }
    // Relies on the fixture's player, the first one created, using voice 0.
    const NullVoiceState& Voice() const { return backend->Voice(0); }
};

TEST_F(AudioPlayerTest, ClipEndsExactlyAfterItsDuration) {
    player->Play();
    EXPECT_TRUE(Voice().sounding);
    EXPECT_EQ(Voice().clip, "one_second");
    rt.Step(0.5);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_DOUBLE_EQ(player->Time(), 0.5);
    rt.Step(0.375);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(finished, 0);
    rt.Step(0.125);  // exactly 1 s after the start
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Time(), 0);
    EXPECT_EQ(finished, 1);
    // A further second must not report the same end again.
    rt.Step(1);
    EXPECT_EQ(finished, 1);
    // The device is left to play the clip out; nothing stops it.
    EXPECT_TRUE(Voice().sounding);
}

TEST_F(AudioPlayerTest, DelayedStartCountsItsDurationFromTheDelayedStart) {
    player->PlayDelayed(0.5);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(player->IsDelayed());
    // The device start is held back until the delay has run out, while the player already counts
    // as playing and its time stays at 0.
    EXPECT_EQ(Voice().starts, 0);
    rt.Step(0.25);
    EXPECT_EQ(Voice().starts, 0);
    EXPECT_EQ(player->Time(), 0);
    rt.Step(0.25);
    EXPECT_FALSE(player->IsDelayed());
    EXPECT_EQ(Voice().starts, 1);
    EXPECT_EQ(Voice().offset, 0);
    rt.Step(0.75);
    EXPECT_DOUBLE_EQ(player->Time(), 0.75);
    // The play ends 1.5 s after the call: 0.5 s of delay plus the full second of the clip.
    rt.Step(0.25);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(finished, 1);
}

TEST_F(AudioPlayerTest, FrameLongerThanTheDelayStillStartsTheDevice) {
    player->PlayDelayed(0.25);
    rt.Step(0.75);
    EXPECT_EQ(Voice().starts, 1);
    // Of the 0.75 s frame, 0.25 s used up the delay and the remaining 0.5 s counts as played.
    EXPECT_DOUBLE_EQ(player->Time(), 0.5);
    // A frame that jumps past the end too: the play is over, but the sound was not dropped.
    player->PlayDelayed(0.25);
    rt.Step(2);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(Voice().starts, 2);
    EXPECT_EQ(finished, 1);  // the replaced first play reports nothing
}

TEST_F(AudioPlayerTest, PauseFreezesPositionAndDelay) {
    player->Play();
    rt.Step(0.25);
    player->Pause();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(player->IsPaused());
    EXPECT_TRUE(Voice().paused);
    // Far longer than the clip, so a position that still ran during the pause would have ended the
    // play.
    rt.Step(10);
    EXPECT_DOUBLE_EQ(player->Time(), 0.25);
    EXPECT_EQ(finished, 0);
    player->UnPause();
    EXPECT_FALSE(Voice().paused);
    rt.Step(0.5);
    EXPECT_DOUBLE_EQ(player->Time(), 0.75);
    rt.Step(0.25);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(finished, 1);

    // Paused during a delayed start: the time left of the delay is kept.
    player->PlayDelayed(0.5);
    // Uses half of the 0.5 s delay. The 0.25 s left must survive the pause and run out after two
    // steps of 0.125 s.
    rt.Step(0.25);
    player->Pause();
    rt.Step(5);
    player->UnPause();
    rt.Step(0.125);
    EXPECT_TRUE(player->IsDelayed());
    rt.Step(0.125);
    EXPECT_FALSE(player->IsDelayed());
    // One start from Play and one from PlayDelayed: resuming the paused play did not count as a
    // new start.
    EXPECT_EQ(Voice().starts, 2);
}

TEST_F(AudioPlayerTest, LoopNeverEndsAndWrapsItsPosition) {
    player->SetLoop(true);
    player->Play();
    for (int i = 0; i < 10; ++i) rt.Step(0.25);
    EXPECT_TRUE(player->IsPlaying());
    // Ten steps make 2.5 s, which is two full passes of the one-second clip and 0.5 s of the
    // third.
    EXPECT_DOUBLE_EQ(player->Time(), 0.5);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(Voice().loop);
    // Switched off, the loop ends at the end of the pass under way.
    player->SetLoop(false);
    rt.Step(0.25);
    EXPECT_TRUE(player->IsPlaying());
    rt.Step(0.25);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(finished, 1);
}

TEST_F(AudioPlayerTest, StopEndsAtOnceWithoutFinishedCallback) {
    player->Play();
    rt.Step(0.25);
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Time(), 0);
    // Unlike a natural end, which leaves the device sounding, Stop silences the voice as well.
    EXPECT_FALSE(Voice().sounding);
    rt.Step(2);
    EXPECT_EQ(finished, 0);
    player->UnPause();  // not paused: nothing
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(AudioPlayerTest, MutedPlayerKeepsPlayingSilently) {
    player->SetVolume(0.5f);
    player->Play();
    EXPECT_FLOAT_EQ(Voice().gain, 0.5f);
    player->SetMute(true);
    // Mute drives the gain to 0 but keeps the volume, so unmuting brings back 0.5. The play goes
    // on meanwhile and still ends after its full second.
    EXPECT_EQ(Voice().gain, 0);
    rt.Step(0.5);
    EXPECT_TRUE(player->IsPlaying());
    player->SetMute(false);
    EXPECT_FLOAT_EQ(Voice().gain, 0.5f);
    player->SetVolume(3);
    // A volume above the range is clamped: 3 becomes 1.
    EXPECT_EQ(player->Volume(), 1);
    rt.Step(0.5);
    EXPECT_EQ(finished, 1);
}

TEST_F(AudioPlayerTest, SetTimeSeeksAndRestartsTheDeviceThere) {
    player->Play();
    player->SetTime(0.75);
    // Seeking moves the end too: from 0.75 only 0.25 s is left, which the two steps below use up.
    EXPECT_EQ(Voice().offset, 0.75);
    rt.Step(0.125);
    EXPECT_DOUBLE_EQ(player->Time(), 0.875);
    rt.Step(0.125);
    EXPECT_FALSE(player->IsPlaying());
    player->SetTime(0.5);  // stopped: nothing
    EXPECT_EQ(player->Time(), 0);
}

TEST_F(AudioPlayerTest, PlayWithoutClipWarnsAndDoesNothing) {
    auto other = audio->CreatePlayer();
    int warnings = 0;
    ScopedLogListener listener(
        [&](LogChannel channel, std::string_view) { warnings += channel == LogChannel::Warning; });
    other->Play();
    EXPECT_FALSE(other->IsPlaying());
    EXPECT_EQ(warnings, 1);
}

TEST_F(AudioPlayerTest, FinishedCallbackMayDestroyPlayers) {
    auto second = audio->CreatePlayer();
    second->SetClip(oneSecond);
    second->SetOnFinished([&] { ++finished; });
    // The first player's callback destroys itself and the next player in the same update.
    player->SetOnFinished([&] {
        player.reset();
        second.reset();
    });
    player->Play();
    second->Play();
    // Both plays fall due in this one frame, so the update has to cope with players vanishing
    // while it goes through them.
    rt.Step(1);
    EXPECT_EQ(player, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(finished, 0);
    auto third = audio->CreatePlayer();  // the system goes on after the removals
    third->SetClip(oneSecond);
    third->Play();
    rt.Step(1);
    EXPECT_FALSE(third->IsPlaying());
}

// Says in order when its voices and itself are destroyed.
struct TracingBackend final : AudioBackend {
    struct Voice final : AudioVoice {
        explicit Voice(std::vector<std::string>& trace) : trace(trace) {}
        ~Voice() override { trace.push_back("voice gone"); }
        void Start(std::shared_ptr<const AudioClip>, double, bool) override { trace.push_back("start"); }
        void Stop() override { trace.push_back("stop"); }
        void Pause() override {}
        void Resume() override {}
        void SetGain(float) override {}
        std::vector<std::string>& trace;
    };
    explicit TracingBackend(std::vector<std::string>& trace) : trace(trace) {}
    ~TracingBackend() override { trace.push_back("backend gone"); }
    std::string_view Name() const override { return "tracing"; }
    std::unique_ptr<AudioVoice> CreateVoice() override { return std::make_unique<Voice>(trace); }
    std::vector<std::string>& trace;
};

// A player kept by something that outlives the audio (a scene destroyed after it): the system's
// end stops it and releases its voice while the backend still exists; the player then plays
// nothing, and its own end, later, reaches nothing of the dead system.
TEST(AudioSystemLifetimeTest, APlayerThatOutlivesItsSystemIsSilencedAndDiesSafely) {
    audiotest::FrameDriver rt;
    std::vector<std::string> trace;
    auto system = std::make_unique<AudioSystem>(std::make_unique<TracingBackend>(trace), rt.clock);
    system->Attach(rt.loop);
    auto idle = system->CreatePlayer();
    auto sounding = system->CreatePlayer();
    sounding->SetClip(AudioClip::Silence("loop", 1.0));
    sounding->SetLoop(true);
    sounding->Play();
    rt.Step(0.25);
    std::vector<std::string> warnings;
    ScopedLogListener listener([&](LogChannel channel, std::string_view message) {
        if (channel == LogChannel::Warning) warnings.emplace_back(message);
    });
    system.reset();
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "voice gone", "stop", "voice gone", "backend gone"}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("2 player(s) still alive"), std::string::npos) << warnings[0];
    for (AudioPlayer* orphan : {idle.get(), sounding.get()}) {
        orphan->SetVolume(0.5f);
        orphan->Pause();
        orphan->UnPause();
        orphan->SetTime(0.5);
        orphan->Play();
        EXPECT_FALSE(orphan->IsPlaying());
        EXPECT_EQ(orphan->Time(), 0);
    }
    EXPECT_EQ(warnings.size(), 3u) << "each late Play() warns (the idle player has no clip either)";
    rt.Step(1);  // the frame loop no longer calls into the system
    sounding.reset();
    idle.reset();
    EXPECT_EQ(trace.size(), 5u) << "nothing reached the device after the system's end";
}

}  // namespace
