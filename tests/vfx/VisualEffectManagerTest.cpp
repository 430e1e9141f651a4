/*
 * Drives the effect manager by hand-made frames against effect records kept in memory. A spawn
 * looks up the record, resolves its template and places the built node under `parent`; when a step
 * fails the manager logs it and returns null. Removal takes two stages: a request or an elapsed
 * duration only queues the effect, and a later update destroys it, so the tests step the runtime
 * between asking and checking. Log lines are collected in the fixture, because messages are the
 * only sign that tells one failure from the other.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/Entry.h"
#include "data/IResourceManager.h"
#include "data/TemplateResource.h"
#include "data/VisualEffectResourceData.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/log/PlatformLog.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "vfx/VisualEffect.h"
#include "vfx/VisualEffectManager.h"

namespace {

// Effect records by id; templates from a registry ("Effects/<id>"), none for "broken".
struct EffectResources : IResourceManager {
    engine::TemplateRegistry registry;
    std::map<std::string, std::shared_ptr<VisualEffectResourceData>, std::less<>> records;

    std::optional<std::string> GetTextResource(std::string_view, bool) override { return std::nullopt; }
    // An unknown id gives null, which the manager reports as an effect it can't find.
    std::shared_ptr<const BaseResourceData> GetRecord(std::string_view id, bool) override {
        auto it = records.find(id);
        return it == records.end() ? nullptr : it->second;
    }
    ResourceAsset ResolveResource(const BaseResourceData& record) override {
        // A record whose template is not registered gives an empty asset. This is the second way
        // to fail, apart from a missing record, and "broken" takes it.
        if (!registry.Contains(record.Path)) return {};
        auto t = std::make_shared<TemplateResource>();
        // The resource holds only a pointer to the registry, so this object must outlive the
        // resources it hands out.
        t->Registry = &registry;
        t->RegistryPath = record.Path;
        return std::shared_ptr<const TemplateResource>(t);
    }
    // The record is stored in any case, the template for ids other than "broken". The "Sparks"
    // child lets a test see that the template was really built.
    void Add(const std::string& id, float duration) {
        auto r = std::make_shared<VisualEffectResourceData>();
        r->Id = id;
        r->Path = "Effects/" + id;
        r->Duration = duration;
        records[id] = r;
        if (id != "broken")
            registry.Register(r->Path, [](engine::Node& root) { root.CreateChild("Sparks"); });
    }
};

class VisualEffectManagerTest : public testing::Test {
  protected:
    VisualEffectManagerTest()
        : log([this](engine::LogChannel, std::string_view message) { lines.emplace_back(message); }) {
        entry.resourceManager = &resources;
        entry.vfxManager = &vfx;
        entry.Awake(60);
        vfx.Init();
        // The three records cover the kinds under test: one that ends by itself, one with duration
        // 0 that stays until removed, and one without a template.
        resources.Add("miss_effect", 0.6f);
        resources.Add("hint_effect", 0);
        resources.Add("broken", 1);
    }
    // Counts log lines that contain the text, not the number of times it occurs within a line.
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }

    // The order matters: the manager takes the runtime and the parent node, and the listener
    // writes into `lines`. Declared last, the listener is removed first, so no message can reach a
    // destroyed vector.
    engine::Runtime rt{engine::Runtime::Manual};
    EffectResources resources;
    engine::Node parent{"Effects"};
    VisualEffectManager vfx{rt, parent};
    Entry entry{rt};
    std::vector<std::string> lines;
    engine::ScopedLogListener log;
};

TEST_F(VisualEffectManagerTest, SpawnedEffectsAreNumberedAndPlaced) {
    // Moves the clock off zero, so a start time of 2 can't be mistaken for an unset field.
    rt.Step(2);
    VisualEffect* a = vfx.SpawnFX("hint_effect", engine::Vec3{10, 20, 0}, engine::Color{1, 0, 0, 1});
    VisualEffect* b = vfx.SpawnFX("hint_effect", engine::Vec3{1, 2, 0}, 45.0f, engine::Color::White());
    VisualEffect* c = vfx.SpawnFX("miss_effect", engine::Color::White());
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->Uid, 1) << "0 means no effect";
    EXPECT_EQ(b->Uid, 2);
    EXPECT_EQ(c->Uid, 3);
    // Three spawns used 1 to 3, so the next free number is 4.
    EXPECT_EQ(vfx.GetNewEffectUid(), 4);
    EXPECT_EQ(a->Data->Id, "hint_effect");
    EXPECT_DOUBLE_EQ(a->StartTimestamp, 2);
    EXPECT_EQ(a->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(&a->GetNode(), parent.Child(0));
    EXPECT_TRUE(a->GetNode().Find("Sparks"));
    EXPECT_EQ(a->GetNode().Position(), (engine::Vec3{10, 20, 0}));
    EXPECT_FLOAT_EQ(b->GetNode().LocalRotation(), 45);
    // The overload without a position puts the effect at the origin.
    EXPECT_EQ(c->GetNode().Position(), (engine::Vec3{}));
    EXPECT_EQ(vfx.Effects().size(), 3u);

    // The colour is applied only on request, to the effect's particles.
    engine::ParticleEmitter particles(engine::EmitterSettings{}, std::mt19937(1));
    // The spawn has stored the colour in the effect but touched no particles; SetColor is what
    // writes it to the emitter's start colour.
    a->SetParticleSystem(&particles);
    a->SetColor(a->color);
    EXPECT_EQ(particles.Settings().startColor, (engine::Color{1, 0, 0, 1}));
}

TEST_F(VisualEffectManagerTest, RemovalHappensInTheNextUpdate) {
    VisualEffect* a = vfx.SpawnFX("hint_effect", engine::Vec3{}, engine::Color::White());
    VisualEffect* b = vfx.SpawnFX("hint_effect", engine::Vec3{}, engine::Color::White());
    vfx.SpawnFX("miss_effect", engine::Vec3{}, engine::Color::White());
    // Copied because `a` is destroyed in the update below, while its number is used once more
    // after that.
    const int uid = a->Uid;
    vfx.RemoveEffectByUid(uid);
    // A second request for the same effect adds nothing; queued twice, it would come up for
    // destruction twice.
    vfx.RemoveEffectByUid(uid);
    EXPECT_EQ(vfx.QueuedForRemoval(), 1u);
    EXPECT_EQ(parent.ChildCount(), 3u);  // still there until the update
    rt.Step(0.016);
    EXPECT_EQ(parent.ChildCount(), 2u);
    vfx.RemoveEffectByUid(uid);  // gone: finds nothing
    EXPECT_EQ(vfx.QueuedForRemoval(), 0u);

    // Removal by resource id goes by the record, so the other effect stays. The few frames here
    // add up to far less than its 0.6 s, so it can't have ended by itself.
    vfx.RemoveEffectByResId("hint_effect");
    rt.Step(0.016);
    ASSERT_EQ(vfx.Effects().size(), 1u);
    EXPECT_EQ(vfx.Effects()[0]->Data->Id, "miss_effect");
    (void)b;

    vfx.RemoveAllEffects();
    rt.Step(0.016);
    EXPECT_TRUE(vfx.Effects().empty());
    EXPECT_EQ(parent.ChildCount(), 0u);
}

TEST_F(VisualEffectManagerTest, DurationsEndEffectsOneUpdateLater) {
    vfx.SpawnFX("miss_effect", engine::Vec3{}, engine::Color::White());  // 0.6 s
    vfx.SpawnFX("hint_effect", engine::Vec3{}, engine::Color::White());  // until removed
    rt.Step(0.5);
    EXPECT_EQ(vfx.QueuedForRemoval(), 0u);
    // The update that reaches the duration only queues the effect, so it lives one frame longer
    // than its 0.6 s.
    rt.Step(0.1);  // t = 0.6: queued
    EXPECT_EQ(vfx.QueuedForRemoval(), 1u);
    EXPECT_EQ(parent.ChildCount(), 2u);
    rt.Step(0.016);  // destroyed
    EXPECT_EQ(parent.ChildCount(), 1u);
    // A duration of 0 means no end: after 100 more seconds the effect is still there.
    rt.StepFor(100, 1);
    ASSERT_EQ(vfx.Effects().size(), 1u);
    EXPECT_EQ(vfx.Effects()[0]->Data->Id, "hint_effect");
}

TEST_F(VisualEffectManagerTest, MissingRecordsAndTemplatesGiveNothing) {
    EXPECT_EQ(vfx.SpawnFX("nope", engine::Vec3{}, engine::Color::White()), nullptr);
    EXPECT_EQ(Count("Can't find effect with id nope"), 1);
    EXPECT_EQ(vfx.SpawnFX("broken", engine::Vec3{}, engine::Color::White()), nullptr);
    EXPECT_EQ(Count("Resource for effect broken is null"), 1);
    EXPECT_EQ(parent.ChildCount(), 0u);
    // The number is taken only once a spawn succeeds, so failures leave no gaps.
    EXPECT_EQ(vfx.GetNewEffectUid(), 1);  // no uid was spent

    // An effect destroyed by someone else is dropped without harm.
    VisualEffect* fx = vfx.SpawnFX("hint_effect", engine::Vec3{}, engine::Color::White());
    // The effect is both queued and destroyed from outside before the update, so the update meets
    // an entry whose node is gone and has to drop it. `fx` must not be used after this.
    vfx.RemoveEffectByUid(fx->Uid);
    parent.DestroyChildren();
    rt.Step(0.016);
    EXPECT_TRUE(vfx.Effects().empty());
}

}  // namespace
