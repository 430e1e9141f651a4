/*
 * Plays small clips from a JSON asset through AnimationState and checks its two outputs: the pose
 * written to a recording target and the order of callbacks collected in a trace. SetAnimation and
 * AddAnimation fill a track, Update moves time and reports what was passed, and Apply writes the
 * pose after a manual seek. Step sizes are binary fractions such as 0.125, so sums land exactly on
 * event and clip boundaries. The last tests parse assets directly, covering refused input and the
 * default duration.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/log/PlatformLog.h"

using namespace engine;

namespace {

// Some keys and events are listed out of time order on purpose, so the tests pass only if loading
// sorts them. "start" has events at 0, inside and exactly at its end; "glow" keys the same
// position as "start", which lets one track override another; "tap" has nothing but a length.
constexpr const char* kAsset = R"({
  "clips": {
    "start": {
      "duration": 1.0,
      "parts": {
        "cup": {
          "position": [{"time": 1, "value": [10, 20]}, {"time": 0, "value": [0, 0]}],
          "alpha": [{"time": 0, "value": 0, "curve": "stepped"}, {"time": 0.5, "value": 1}],
          "sprite": [{"time": 0, "value": "closed"}, {"time": 0.75, "value": "open"}],
          "scale": [{"time": 0, "value": 2}]
        }
      },
      "events": [{"time": 1.0, "name": "boom"}, {"time": 0.25, "name": "hit"}, {"time": 0, "name": "zero"}]
    },
    "idle": {"duration": 0.5, "events": [{"time": 0.25, "name": "tick"}],
             "parts": {"cup": {"position": [{"time": 0, "value": [5, 5]}]}}},
    "tap": {"duration": 0.5},
    "glow": {"duration": 1, "parts": {"cup": {"position": [{"time": 0, "value": [-1, -1]}],
                                               "color": [{"time": 0, "value": [1, 0, 0]}]}}}
  }
})";

// Keeps the last value set for each part and property, which is what a screen would show. The
// shared counter rises on each setter call, so a test can prove that an update wrote nothing even
// when the values would look the same.
struct RecordingTarget final : AnimationTarget {
    std::map<std::string, Vec2> position, scale;
    std::map<std::string, float> rotation, alpha;
    std::map<std::string, Color> color;
    std::map<std::string, std::string> sprite;
    int calls = 0;

    void SetPosition(std::string_view part, Vec2 v) override { position[std::string(part)] = v, ++calls; }
    void SetScale(std::string_view part, Vec2 v) override { scale[std::string(part)] = v, ++calls; }
    void SetRotation(std::string_view part, float v) override { rotation[std::string(part)] = v, ++calls; }
    void SetAlpha(std::string_view part, float v) override { alpha[std::string(part)] = v, ++calls; }
    void SetColor(std::string_view part, Color v) override { color[std::string(part)] = v, ++calls; }
    void SetSprite(std::string_view part, std::string_view v) override {
        sprite[std::string(part)] = v, ++calls;
    }
};

struct AnimationStateTest : ::testing::Test {
    std::shared_ptr<const AnimationAsset> asset = AnimationAsset::Parse(kAsset, "cup");
    // Declared before the state, which receives its address: members are destroyed in reverse
    // order, so the target outlives the state.
    RecordingTarget target;
    std::unique_ptr<AnimationState> state;
    std::vector<std::string> trace;

    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the state without checking it again.
        ASSERT_NE(asset, nullptr);
        state = std::make_unique<AnimationState>(asset, &target);
        // These handlers belong to the state and hear about entries on all tracks. Handlers set on
        // a single entry, as some tests do, work beside them.
        state->OnStart = [this](TrackEntry& e) { trace.push_back("start " + e.Name()); };
        state->OnEnd = [this](TrackEntry& e) { trace.push_back("end " + e.Name()); };
        state->OnComplete = [this](TrackEntry& e) { trace.push_back("complete " + e.Name()); };
        state->OnEvent = [this](TrackEntry&, const AnimationEvent& ev) { trace.push_back(ev.name); };
    }
    // Hands over the trace and leaves it empty, so each check sees just what happened since the
    // previous one. Calling it without using the result discards the setup's callbacks.
    std::vector<std::string> Take() { return std::exchange(trace, {}); }
};

using Trace = std::vector<std::string>;

TEST_F(AnimationStateTest, EventsAndCompletionAtExactTimes) {
    auto entry = state->SetAnimation(0, "start", false);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Take(), Trace({"start start"}));
    // Setting the clip reported its start but not the event at time 0; that one waits for the
    // first update that moves time.
    state->Update(0.125);
    EXPECT_EQ(Take(), Trace({"zero"}));
    state->Update(0.125);  // exactly at the event
    EXPECT_EQ(Take(), Trace({"hit"}));
    state->Update(0.5);
    EXPECT_EQ(Take(), Trace());
    state->Update(0.25);  // exactly at the end: the event at the end, then completion
    EXPECT_EQ(Take(), Trace({"boom", "complete start"}));
    EXPECT_TRUE(entry->IsComplete());
    // A finished clip that does not loop stays current on its track, and further updates report
    // neither its last event nor its completion again.
    state->Update(3);
    EXPECT_EQ(Take(), Trace());
    EXPECT_TRUE(entry->IsCurrent());
    EXPECT_EQ(entry->AnimationTime(), 1.0);  // holds its last frame
    EXPECT_EQ(target.position["cup"], Vec2(10, 20));
}

TEST_F(AnimationStateTest, PoseFollowsKeysAndShowsTheFirstFrameAtOnce) {
    state->SetAnimation(0, "start", false);
    EXPECT_EQ(target.position["cup"], Vec2(0, 0));  // before any update
    EXPECT_EQ(target.scale["cup"], Vec2(2, 2));     // a number is a uniform scale
    EXPECT_EQ(target.sprite["cup"], "closed");
    state->Update(0.5);
    // Halfway between the key (0, 0) at time 0 and the key (10, 20) at time 1.
    EXPECT_EQ(target.position["cup"], Vec2(5, 10));
    EXPECT_EQ(target.alpha["cup"], 1);
    state->Update(-0.25);  // refused: no going back
    EXPECT_EQ(target.position["cup"], Vec2(5, 10));
    auto entry = state->Current(0);
    // Seeking changes the entry's time alone. The target keeps its old pose until Apply writes the
    // new one.
    entry->SetTrackTime(0.25);
    state->Apply();
    EXPECT_EQ(target.alpha["cup"], 0);  // stepped: holds until the next key
    entry->SetTrackTime(0.75);
    state->Apply();
    // A key takes effect exactly at its own time, here 0.75.
    EXPECT_EQ(target.sprite["cup"], "open");
    // A higher track wins where both key the same property.
    state->SetAnimation(1, "glow", true);
    EXPECT_EQ(target.position["cup"], Vec2(-1, -1));
    EXPECT_EQ(target.color["cup"], Color(1, 0, 0, 1));
    // "glow" has no sprite key, so the lower track still decides the sprite.
    EXPECT_EQ(target.sprite["cup"], "open");
}

TEST_F(AnimationStateTest, LoopCompletesEveryPassWhateverTheFrames) {
    // Plays the same 1.25 s of a looping 0.5 s clip in different steps, each time with a fresh
    // state. Track time keeps growing over the passes, while animation time wraps: 1.25 - 2 x 0.5
    // = 0.25.
    auto run = [&](std::vector<double> steps) {
        AnimationState s(asset, &target);
        Trace out;
        s.OnComplete = [&](TrackEntry& e) { out.push_back("complete@" + std::to_string(e.TrackTime())); };
        s.OnEvent = [&](TrackEntry&, const AnimationEvent& ev) { out.push_back(ev.name); };
        auto entry = s.SetAnimation(0, "idle", true);
        for (double step : steps) s.Update(step);
        EXPECT_DOUBLE_EQ(entry->TrackTime(), 1.25);
        EXPECT_DOUBLE_EQ(entry->AnimationTime(), 0.25);
        return out;
    };
    const Trace oneFrame = run({1.25});
    // The ticks belong to 0.25, 0.75 and 1.25, the completions to 0.5 and 1.0. A single long frame
    // reports them in that order without losing one, but track time has already moved to the end
    // of the frame, so both completions read 1.25.
    EXPECT_EQ(oneFrame, Trace({"tick", "complete@1.250000", "tick", "complete@1.250000", "tick"}));
    const Trace manyFrames = run({0.25, 0.25, 0.25, 0.25, 0.25});
    // Here frames end exactly on the boundaries, so the handlers read the true times 0.5 and 1.0.
    EXPECT_EQ(manyFrames, Trace({"tick", "complete@0.500000", "tick", "complete@1.000000", "tick"}));
}

TEST_F(AnimationStateTest, QueuedClipTakesOverAfterCompletionAndDelay) {
    state->SetAnimation(0, "start", false);
    auto idle = state->AddAnimation(0, "idle", false, 0.25);
    // Drops the start of the first clip; the queued one reports its start when it takes over.
    Take();
    state->Update(1.5);  // "start" ends at 1.0, "idle" starts at 1.25 and has played 0.25 s
    EXPECT_EQ(Take(), Trace({"zero", "hit", "boom", "complete start", "end start", "start idle", "tick"}));
    EXPECT_EQ(state->Current(0), idle);
    EXPECT_DOUBLE_EQ(idle->TrackTime(), 0.25);
    EXPECT_EQ(target.position["cup"], Vec2(5, 5));

    // Behind a looping clip, the next one waits for the end of the pass under way.
    state->SetAnimation(0, "idle", true);
    // The pass is at 0.375 of 0.5 when "tap" is queued. The next 0.25 s are split: 0.125 finish
    // the pass and 0.125 go to "tap".
    state->Update(0.375);
    auto tap = state->AddAnimation(0, "tap", false);
    Take();
    state->Update(0.25);
    EXPECT_EQ(Take(), Trace({"complete idle", "end idle", "start tap"}));
    EXPECT_DOUBLE_EQ(tap->TrackTime(), 0.125);
}

TEST_F(AnimationStateTest, ChainOfQueuedClipsKeepsExactTimes) {
    // "tap" once, then "idle" once, then "idle" once more.
    state->SetAnimation(0, "tap", false);
    state->AddAnimation(0, "idle", false);
    auto last = state->AddAnimation(0, "idle", false);
    Take();
    // One update crosses two handovers: "tap" fills 0 to 0.5, the first "idle" 0.5 to 1.0, and the
    // second gets the remaining 0.25. Time left over at a handover must be carried on, or chained
    // clips would drift with the frame rate.
    state->Update(1.25);
    EXPECT_EQ(Take(), Trace({"complete tap", "end tap", "start idle", "tick", "complete idle", "end idle",
                             "start idle", "tick"}));
    EXPECT_EQ(state->Current(0), last);
    EXPECT_DOUBLE_EQ(last->TrackTime(), 0.25);
    // On an empty track, the delay comes first.
    auto delayed = state->AddAnimation(2, "tap", false, 0.5);
    Take();
    // Track 0 finishes its last "idle", while track 2 spends 0.5 on the delay and has played 0.25
    // of "tap". The next 0.25 s bring "tap" to its end.
    state->Update(0.75);
    EXPECT_EQ(Take(), Trace({"complete idle"}));
    state->Update(0.25);
    EXPECT_EQ(Take(), Trace({"complete tap"}));
    EXPECT_TRUE(delayed->IsComplete());
}

TEST_F(AnimationStateTest, FrozenFirstFrameAndTimeScale) {
    auto entry = state->SetAnimation(0, "start", false);
    // At scale 0 no time passes however long the updates are, so even the event at time 0 stays
    // unreported and the first frame is held.
    entry->SetTimeScale(0);
    entry->SetTrackTime(0);
    Take();
    for (int i = 0; i < 10; ++i) state->Update(1);
    EXPECT_EQ(Take(), Trace());
    EXPECT_EQ(target.position["cup"], Vec2(0, 0));
    EXPECT_FALSE(entry->IsComplete());

    // The state's scale and the entry's multiply: 2 x 0.5 plays at normal speed.
    entry->SetTimeScale(0.5);
    state->SetTimeScale(2);
    state->Update(0.5);
    EXPECT_EQ(Take(), Trace({"zero", "hit"}));
    // 0.25 x 4 x 0.5 = 0.5 s of clip, from 0.5 to exactly 1.0, which reaches the event at the end
    // and the completion.
    state->SetTimeScale(4);
    state->Update(0.25);  // 0.5 s of clip
    EXPECT_EQ(Take(), Trace({"boom", "complete start"}));
}

TEST_F(AnimationStateTest, CallbacksMayReplaceAnimationsAndClearReportsEnd) {
    // Like a pet: whenever an animation ends, play the next one.
    int plays = 0;
    // Replaces the current animation from inside its own completion handler and hands itself on to
    // the new entry. The third completion starts nothing, so the fourth update finds a finished
    // clip and the count stays at 3. The captures are references to locals, so these handlers must
    // not run after the test body.
    std::function<void(TrackEntry&)> next = [&](TrackEntry&) {
        if (++plays < 3) state->SetAnimation(0, "tap", false)->OnComplete = next;
    };
    state->SetAnimation(0, "tap", false)->OnComplete = next;
    for (int i = 0; i < 4; ++i) state->Update(0.5);
    EXPECT_EQ(plays, 3);
    Take();
    state->ClearTrack(0);
    EXPECT_EQ(Take(), Trace({"end tap"}));
    EXPECT_EQ(state->Current(0), nullptr);
    const int calls = target.calls;
    state->Update(1);
    EXPECT_EQ(target.calls, calls);  // a cleared track leaves the pose alone
}

TEST_F(AnimationStateTest, StateMayBeDestroyedFromItsOwnCallback) {
    // The entry's handler runs before the state's: "hit" never reaches the trace, as the state is
    // gone by then.
    state->SetAnimation(0, "start", false)->OnEvent = [this](TrackEntry&, const AnimationEvent& e) {
        if (e.name == "hit") state.reset();
    };
    // Two seconds would also pass "boom" and the completion. Once its state is destroyed, Update
    // must return without touching it or reporting more; destruction itself reports no end.
    state->Update(2);
    EXPECT_EQ(state, nullptr);
    EXPECT_EQ(Take(), Trace({"start start", "zero"}));
}

TEST_F(AnimationStateTest, UnknownClipWarnsAndLeavesTheTrack) {
    auto entry = state->SetAnimation(0, "start", true);
    int warnings = 0;
    ScopedLogListener listener([&](LogChannel c, std::string_view m) {
        warnings += c == LogChannel::Warning && m.find("'nope'") != std::string_view::npos;
    });
    // An unknown clip gives a null entry, so callers that chain on the result must check it. The
    // running clip is neither ended nor replaced.
    EXPECT_EQ(state->SetAnimation(0, "nope", false), nullptr);
    EXPECT_EQ(state->AddAnimation(0, "nope", false), nullptr);
    EXPECT_EQ(warnings, 2);
    EXPECT_EQ(state->Current(0), entry);
}

TEST(AnimationAssetTest, InvalidAssetsAreRefusedWithTheirName) {
    struct Case {
        const char* why;
        const char* json;
    };
    // Each asset breaks one rule; the misspelt property is deliberate, showing that unknown names
    // are refused instead of ignored. The number cases guard conversions: 1e20 does not fit an
    // int, 2.5 would lose its fraction, and 1e300 is a valid double beyond the range of float.
    const Case cases[] = {
        {"not json", "{\"clips\": "},
        {"no clips", "{\"animations\": {}}"},
        {"unknown property", R"({"clips": {"a": {"parts": {"p": {"posiiton": []}}}}})"},
        {"negative time", R"({"clips": {"a": {"parts": {"p": {"alpha": [{"time": -1, "value": 1}]}}}}})"},
        {"wrong value type", R"({"clips": {"a": {"parts": {"p": {"position": [{"value": "up"}]}}}}})"},
        {"bad curve", R"({"clips": {"a": {"parts": {"p": {"alpha": [{"value": 1, "curve": "bouncy"}]}}}}})"},
        {"event without name", R"({"clips": {"a": {"events": [{"time": 1}]}}})"},
        {"negative duration", R"({"clips": {"a": {"duration": -2}}})"},
        {"event int beyond int", R"({"clips": {"a": {"events": [{"name": "hit", "int": 1e20}]}}})"},
        {"event int with a fraction", R"({"clips": {"a": {"events": [{"name": "hit", "int": 2.5}]}}})"},
        {"time beyond float",
         R"({"clips": {"a": {"parts": {"p": {"alpha": [{"time": 1e300, "value": 1}]}}}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::string> errors;
        // Created anew for each case, so errors from one asset cannot count towards the next.
        ScopedLogListener listener([&](LogChannel ch, std::string_view m) {
            if (ch == LogChannel::Error) errors.emplace_back(m);
        });
        EXPECT_EQ(AnimationAsset::Parse(c.json, "broken_cup"), nullptr);
        // One bad asset must give a single error, not a series. The check is fatal because the
        // next line reads the first entry.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("broken_cup"), std::string::npos) << errors[0];
    }
}

TEST(AnimationAssetTest, DurationDefaultsToTheLastKeyOrEvent) {
    auto asset = AnimationAsset::Parse(
        R"({"clips": {"a": {"parts": {"p": {"alpha": [{"time": 0.5, "value": 1}]}},
                             "events": [{"time": 0.75, "name": "e", "string": "s", "int": 3}]}}})",
        "x");
    ASSERT_NE(asset, nullptr);
    const AnimationClip* clip = asset->Find("a");
    ASSERT_NE(clip, nullptr);
    // The last key is at 0.5 and the last event at 0.75; the later of the two becomes the length,
    // so the event is still reached.
    EXPECT_FLOAT_EQ(clip->duration, 0.75f);
    EXPECT_EQ(clip->events[0].stringValue, "s");
    EXPECT_EQ(clip->events[0].intValue, 3);
    // A file that cannot be read gives null, like an asset that cannot be parsed.
    EXPECT_EQ(AnimationAsset::Load("/nonexistent/cup.json"), nullptr);
}

}  // namespace
