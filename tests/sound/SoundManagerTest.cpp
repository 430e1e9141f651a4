/*
 * Runs a SoundManager on a clock that moves only when a test steps it, over sound records kept in
 * a map and a null audio backend. A test requests sounds by id, steps the runtime, then reads the
 * outcome from the manager's channels, the backend's voices, the stored settings or the captured
 * log lines. The fixture wires the manager into the entry but leaves it uninitialised, so each
 * test calls Init itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Entry.h"
#include "core/InvalidOperationException.h"
#include "data/IResourceManager.h"
#include "data/SoundResourceData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/log/PlatformLog.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/settings/KeyValueSettings.h"
#include "sound/AudioSourceWrapper.h"
#include "sound/SoundManager.h"
#include "tests/support/TempDir.h"

namespace {

// Sound records by id; every record but "no_clip" has a silent clip of CLIP_SECONDS.
struct SoundResources : IResourceManager {
    static constexpr double CLIP_SECONDS = 0.5;
    std::map<std::string, std::shared_ptr<SoundResourceData>, std::less<>> records;

    std::optional<std::string> GetTextResource(std::string_view, bool) override { return std::nullopt; }
    std::shared_ptr<const BaseResourceData> GetRecord(std::string_view id, bool) override {
        auto it = records.find(id);
        return it == records.end() ? nullptr : it->second;
    }
    ResourceAsset ResolveResource(const BaseResourceData& record) override {
        // An empty asset gives a record that exists but has no clip, a different failure from the
        // null record of an unknown id.
        if (record.Id == "no_clip") return {};
        return engine::AudioClip::Silence(record.Id, CLIP_SECONDS);
    }
    // The reference points at the stored record, so a caller can still set PlayMode or Offset
    // before the sound is played. Adding an id again replaces its record.
    SoundResourceData& Add(const std::string& id, SoundType type, float duration = 1, float volume = 1) {
        auto r = std::make_shared<SoundResourceData>();
        r->Id = id;
        r->Type = ResourceType::Sound;
        r->SoundType = type;
        r->Duration = duration;
        r->Volume = volume;
        records[id] = r;
        return *r;
    }
};

class SoundManagerTest : public testing::Test {
  protected:
    SoundManagerTest()
        : prefs(folder / "prefs.json"),
          log([this](engine::LogChannel, std::string_view message) { lines.emplace_back(message); }) {
        audio.Attach(rt.Loop());
        entry.prefs = &prefs;
        entry.resourceManager = &resources;
        entry.soundManager = &sound;
        entry.Awake(60);
        // One more sound than the 20 effect channels, each 5 seconds long so that none ends during
        // the 0.1 second step of the reuse test.
        for (int i = 0; i < 21; ++i) resources.Add("sfx_" + std::to_string(i), SoundType::SFX, 5);
        resources.Add("music_a", SoundType::Music, 0);
        resources.Add("music_b", SoundType::Music, 0);
        resources.Add("amb", SoundType::Ambient, 0).PlayMode = SoundPlaymode::Loop;
        resources.Add("line", SoundType::Replica, 2);
        resources.Add("hit", SoundType::SFX, 1, 0.8f);
    }

    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
    SoundSource& Effect(std::size_t i) { return *sound.SoundSources().at(i); }
    // The null voice of an effect channel (voices are made in channel order).
    const engine::NullVoiceState& Voice(std::size_t channel) { return backend->Voice(channel); }

    // Members are built in this order whatever the constructor lists: folder needs tempDir, prefs
    // needs folder, and the manager needs the runtime and the audio system.
    test::TempDir tempDir{"dovetide-sound"};
    std::filesystem::path folder = tempDir.Path();
    engine::Runtime rt{engine::Runtime::Manual};
    engine::KeyValueSettings prefs;
    // Owned by audio, declared next, which takes it over; the plain pointer is kept to read the
    // voices and is valid only while audio lives.
    engine::NullAudioBackend* backend = new engine::NullAudioBackend;
    engine::AudioSystem audio{std::unique_ptr<engine::AudioBackend>(backend), rt.GetClock()};
    SoundResources resources;
    SoundManager sound{rt, audio};
    Entry entry{rt};
    std::vector<std::string> lines;
    // Declared last, so that lines exists before the listener can append to it and is destroyed
    // after it.
    engine::ScopedLogListener log;
};

TEST_F(SoundManagerTest, RequestsBeforeInitAreIgnoredSilently) {
    sound.PlaySound("hit");
    sound.PlaySound("nope");
    sound.PlayMusic("music_a");
    sound.PlayReplica("line");
    rt.Step(0.1);
    // Once initialised, the manager logs an unknown id, so silence even for "nope" is particular
    // to the time before Init.
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(sound.NextPlayId(), 0);
    sound.Init();
    EXPECT_EQ(sound.SoundSources().size(), 20u);
    EXPECT_EQ(Effect(19).Name(), "SoundSource19");
    EXPECT_EQ(sound.ReplicaSource()->Name(), "ReplicaSoundSource");
}

TEST_F(SoundManagerTest, TheTwentyFirstSoundReusesTheOldestChannel) {
    sound.Init();
    for (int i = 0; i < 20; ++i) sound.PlaySound("sfx_" + std::to_string(i));
    rt.Step(0.1);
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_FALSE(Effect(i).IsFree);
        // Play ids count up from 0, so channel i holds id i, and channel 0 with the lowest id is
        // the oldest.
        EXPECT_EQ(Effect(i).Id, static_cast<int>(i));
    }
    int completed = 0;
    auto sub = Effect(0).OnCompletePlay.Subscribe([&] { ++completed; });
    sound.PlaySound("sfx_20");
    EXPECT_EQ(Effect(0).Id, 20);
    EXPECT_EQ(Effect(0).data->Id, "sfx_20");
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Count("SoundSource0:kill"), 1);

    // A channel that came free is taken before any busy one.
    Effect(7).Stop();
    // By age alone channel 1 would be next, as channel 0 now holds id 20.
    sound.PlaySound("hit");
    EXPECT_EQ(Effect(7).data->Id, "hit");
}

TEST_F(SoundManagerTest, AnOffsetDelaysTheStartAndTheStop) {
    sound.Init();
    resources.Add("late", SoundType::SFX, 1).Offset = 0.5f;
    sound.PlaySound("late");
    rt.Step(0.25);
    EXPECT_FALSE(Effect(0).Started());
    EXPECT_EQ(Voice(0).starts, 0);
    rt.Step(0.25);  // t = 0.5
    EXPECT_TRUE(Effect(0).Started());
    EXPECT_EQ(Voice(0).starts, 1);
    // This is past the 1 second duration counted from the request, yet the channel stays busy
    // because the duration counts from the delayed start.
    rt.Step(0.9);  // t = 1.4
    EXPECT_FALSE(Effect(0).IsFree);
    rt.Step(0.1);  // t = 1.5: the window [0.5, 1.5) is over
    EXPECT_TRUE(Effect(0).IsFree);
    EXPECT_EQ(Voice(0).starts, 1);
}

TEST_F(SoundManagerTest, ASoundOfNoDurationLastsItsClipAndALoopNeverEnds) {
    sound.Init();
    resources.Add("clip_long", SoundType::SFX, 0);
    resources.Add("looping", SoundType::SFX, 0).PlayMode = SoundPlaymode::Loop;
    sound.PlaySound("clip_long");
    sound.PlaySound("looping");
    rt.Step(0.01);
    EXPECT_DOUBLE_EQ(Effect(0).duration, SoundResources::CLIP_SECONDS);
    const int loopStarts = Voice(1).starts;
    rt.StepFor(SoundResources::CLIP_SECONDS);
    EXPECT_TRUE(Effect(0).IsFree);
    // Ten seconds is twenty lengths of the clip, so a restart on each pass would show in the start
    // count.
    rt.StepFor(10, 0.25);
    EXPECT_FALSE(Effect(1).IsFree);
    EXPECT_TRUE(Effect(1).source->IsPlaying());
    EXPECT_EQ(Voice(1).starts, loopStarts);  // started once, then left to loop on the device
}

TEST_F(SoundManagerTest, AReplicaDropsOrDucksOtherSounds) {
    sound.Init();
    int replicaDone = 0;
    sound.AddOnReplicaComplete([&] { ++replicaDone; });
    sound.PlayReplica("line");
    rt.Step(0.1);
    ASSERT_FALSE(sound.ReplicaSource()->IsFree);

    // The second argument lets a sound play beside a running replica and the third lets it cut the
    // replica off; with both false the request takes no channel.
    sound.PlaySound("hit", false, false);  // dropped
    EXPECT_TRUE(Effect(0).IsFree);
    sound.PlaySound("hit", true, false);  // in parallel, ducked
    EXPECT_FLOAT_EQ(Effect(0).Volume(), SoundManager::REPLICA_DUCKING_VOLUME);
    sound.PlayReplica("line");  // another replica may not interrupt
    EXPECT_EQ(sound.ReplicaSource()->Id, 0);

    sound.PlaySound("sfx_1", false, true);  // interrupts the replica
    EXPECT_TRUE(sound.ReplicaSource()->IsFree);
    EXPECT_EQ(replicaDone, 1);
    EXPECT_FLOAT_EQ(Effect(1).Volume(), 1);                                     // the caps are back to 1
    EXPECT_FLOAT_EQ(Effect(0).Volume(), SoundManager::REPLICA_DUCKING_VOLUME);  // not raised again

    // The handler was removed after it ran; removing by hand is refused.
    sound.PlayReplica("line");
    // Long enough for the 2 second line to end by itself. The count stays at 1 because the handler
    // already ran when the first replica was interrupted.
    rt.StepFor(2.5, 0.1);
    EXPECT_TRUE(sound.ReplicaSource()->IsFree);
    EXPECT_EQ(replicaDone, 1);
    try {
        sound.RemoveOnReplicaComplete();
        FAIL() << "no error";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), ISoundManager::AUTO_UNSUBSCRIBE_MESSAGE);
    }
}

TEST_F(SoundManagerTest, MutedChannelsKeepPlayingAndTheSwitchesAreStored) {
    sound.Init();
    sound.PlaySound("hit");
    sound.PlayAmbient("amb");
    sound.PlayMusic("music_a");
    rt.Step(0.1);
    // The argument is the wanted state, false meaning off, and is stored as 0 or 1. The default of
    // -1 below tells a missing key from a stored 0.
    sound.MuteSounds(false);
    EXPECT_TRUE(Effect(0).Mute());
    EXPECT_TRUE(sound.AmbientSource()->Mute());
    EXPECT_FALSE(sound.MusicSource()->Mute());
    EXPECT_TRUE(Effect(0).source->IsPlaying());
    EXPECT_EQ(prefs.GetInt("sounds_state", -1), 0);
    // Now 0.4 seconds in, still within the 0.5 second clip, so a player that had stopped could
    // only have been stopped by the mute.
    rt.Step(0.3);
    EXPECT_TRUE(Effect(0).source->IsPlaying());

    sound.MuteMusic(false);
    EXPECT_TRUE(sound.MusicSource()->Mute());
    EXPECT_TRUE(sound.ReplicaSource()->Mute());
    EXPECT_EQ(prefs.GetInt("music_state", -1), 0);
    sound.MuteSounds(true);
    EXPECT_FALSE(Effect(0).Mute());
    EXPECT_EQ(prefs.GetInt("sounds_state", -1), 1);

    // An outside player is silenced while music is off.
    auto player = audio.CreatePlayer();
    engine::Node node("Jingle");
    node.AddComponent<AudioSourceWrapper>(player.get());
    EXPECT_FLOAT_EQ(player->Volume(), 0);
}

TEST_F(SoundManagerTest, MusicReplacesMusicAndMissingSoundsAreReported) {
    sound.Init();
    sound.PlayMusic("music_a");
    rt.Step(0.1);
    int replaced = 0;
    auto sub = sound.MusicSource()->OnCompletePlay.Subscribe([&] { ++replaced; });
    sound.PlayMusic("music_b");
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(sound.MusicSource()->data->Id, "music_b");

    sound.PlayMusic("nope");
    EXPECT_EQ(Count("Can't find sound resource with id = nope"), 1);
    sound.PlaySound("nope");
    EXPECT_EQ(Count("Can't find data nope"), 1);
    resources.Add("no_clip", SoundType::SFX);
    sound.PlaySound("no_clip");
    EXPECT_EQ(Count("Can't find clip no_clip"), 1);
    EXPECT_TRUE(Effect(0).IsFree);
    // The record and its clip both exist here; the request fails because PlaySound finds no
    // channel for the Replica type.
    resources.Add("spoken", SoundType::Replica);
    sound.PlaySound("spoken");
    EXPECT_EQ(Count("Can't find free sound source type Replica for sound with id spoken"), 1);

    sound.ClearAmbient();
    sound.Clear();
    EXPECT_TRUE(sound.SoundSources().empty());
    // After Clear the request is reported as having no free channel, unlike the silent refusal
    // before Init.
    sound.PlaySound("hit");
    EXPECT_EQ(Count("type SFX for sound with id hit"), 1);
}

}  // namespace
