#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "AudioTestUtil.h"
#include "FrameDriver.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"

using namespace engine;

namespace {

// Runs frames on the real clock until `done` or `seconds` have passed.
template <class Done>
bool RunUntil(audiotest::FrameDriver& rt, double seconds, Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        rt.loop.RunFrame();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(SdlAudioBackendTest, PlaysAGeneratedWavToItsEndOnTheDummyDevice) {
    // Headless machines have no sound card; the dummy driver stands in unless one was chosen.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    audiotest::FrameDriver rt(std::make_unique<SystemTimeSource>());
    std::string error;
    auto backend = SdlAudioBackend::Open(rt.loop.Queue(), error);
    if (!backend) GTEST_SKIP() << "no audio device: " << error;
    SdlAudioBackend* sdl = backend.get();
    {
        std::string second;
        EXPECT_EQ(SdlAudioBackend::Open(rt.loop.Queue(), second), nullptr);
        EXPECT_FALSE(second.empty());
    }
    AudioSystem audio(std::move(backend), rt.clock);
    audio.Attach(rt.loop);
    auto clip = AudioClip::FromBytes("beep", audiotest::MakeWav(22050, 1, 16, 0.1));
    ASSERT_NE(clip, nullptr);

    auto player = audio.CreatePlayer();
    player->SetClip(clip);
    bool finished = false;
    player->SetOnFinished([&] { finished = true; });
    rt.loop.RunFrame();
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    // The mixer reports the channel done on its own thread; the report reaches the main thread.
    EXPECT_TRUE(RunUntil(rt, 3.0, [&] { return sdl->FinishedReports() >= 1 && finished; }));
    EXPECT_FALSE(player->IsPlaying());

    // A looping clip started at an offset goes on past the end of its first pass.
    player->SetLoop(true);
    player->Play();
    player->SetTime(0.05);
    RunUntil(rt, 0.3, [] { return false; });
    EXPECT_TRUE(player->IsPlaying());
    player.reset();
}

// A long clip plays from its Ogg bytes on the mixer's music stream; a second streamed clip while
// the stream is taken is decoded and plays on its voice's channel; stopping frees the stream.
TEST(SdlAudioBackendTest, StreamsALongOggAndFallsBackToDecodingWhenTheStreamIsTaken) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    audiotest::FrameDriver rt(std::make_unique<SystemTimeSource>());
    std::string error;
    auto backend = SdlAudioBackend::Open(rt.loop.Queue(), error);
    if (!backend) GTEST_SKIP() << "no audio device: " << error;
    SdlAudioBackend* sdl = backend.get();
    AudioSystem audio(std::move(backend), rt.clock);
    audio.Attach(rt.loop);
    auto music = audio.CreatePlayer();
    auto ambience = audio.CreatePlayer();
    {
        // the players hold the only references: the bytes must stay alive while they play
        auto theme = AudioClip::FromBytes("theme", audiotest::MakeOgg(22050, 5.0));
        auto wind = AudioClip::FromBytes("wind", audiotest::MakeOgg(22050, 5.0));
        ASSERT_TRUE(theme && theme->Streamed() && wind && wind->Streamed());
        music->SetClip(theme);
        ambience->SetClip(wind);
    }
    music->SetLoop(true);
    ambience->SetLoop(true);
    rt.loop.RunFrame();
    EXPECT_FALSE(sdl->Streaming());
    music->Play();
    EXPECT_TRUE(sdl->Streaming());
    ambience->Play();
    RunUntil(rt, 0.3, [] { return false; });
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(ambience->IsPlaying());
    EXPECT_TRUE(sdl->Streaming());
    // seeking restarts the stream at the new place
    music->SetTime(2.5);
    RunUntil(rt, 0.1, [] { return false; });
    EXPECT_TRUE(sdl->Streaming());
    EXPECT_NEAR(music->Time(), 2.6, 0.1);
    music->Stop();
    EXPECT_FALSE(sdl->Streaming());
    // the stream is free again: the next streamed start takes it
    ambience->Play();
    EXPECT_TRUE(sdl->Streaming());
    ambience.reset();
    EXPECT_FALSE(sdl->Streaming());
    music.reset();
}

}  // namespace
