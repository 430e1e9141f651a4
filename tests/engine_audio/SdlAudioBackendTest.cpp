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

}  // namespace
