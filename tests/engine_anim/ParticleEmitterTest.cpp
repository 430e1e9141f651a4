/*
 * Runs particle emitters with seeded random generators and compares births, ages, motion and
 * shapes with values worked out by hand. An emitter takes its settings once, Start begins emission
 * and releases the burst, Update births, moves and removes particles, and Stop ends births while
 * live particles run out. Fixed seeds make runs repeatable, so a change in how random numbers are
 * drawn can alter particles without altering their count. The last tests cover reading settings
 * from JSON.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/ParticleEmitter.h"
#include "engine/log/PlatformLog.h"

using namespace engine;

namespace {

// Continuous emission with one birth each 1 / rate seconds, so rate 4 means one per 0.25 s. Speed
// and direction are random, which makes position comparisons sensitive to the order in which
// particles draw their numbers.
EmitterSettings Steady(float rate, float lifetime) {
    EmitterSettings s;
    s.rate = rate;
    s.lifetime = lifetime;
    s.speed = FloatRange(10, 20);
    s.spread = 360;
    return s;
}

TEST(ParticleEmitterTest, EmitsAtTheRateWhateverTheFrames) {
    // Equal seeds, so the two emitters differ just in step size: one step of 2.5 s against twenty
    // of 0.125 s.
    ParticleEmitter coarse(Steady(4, 100), std::mt19937(7));
    ParticleEmitter fine(Steady(4, 100), std::mt19937(7));
    coarse.Start();
    fine.Start();
    EXPECT_EQ(fine.BornCount(), 0u);
    // Seven steps reach 0.875. Starting gives no particle at time 0; the first comes after a full
    // interval.
    for (int i = 0; i < 7; ++i) fine.Update(0.125);
    EXPECT_EQ(fine.BornCount(), 3u);  // born at 0.25, 0.5, 0.75
    fine.Update(0.125);
    EXPECT_EQ(fine.BornCount(), 4u);  // and exactly at 1.0
    for (int i = 0; i < 12; ++i) fine.Update(0.125);
    // Ten births fall inside this single step. Each newborn must be aged by the rest of the step,
    // or particles would bunch up after a slow frame: the one born at 0.25 ends with age 2.25.
    coarse.Update(2.5);
    ASSERT_EQ(fine.BornCount(), 10u);
    // Fatal on a mismatch, because the loop below indexes both lists by the same number.
    ASSERT_EQ(coarse.Particles().size(), fine.Particles().size());
    for (std::size_t i = 0; i < fine.Particles().size(); ++i) {
        EXPECT_NEAR(coarse.Particles()[i].position.x, fine.Particles()[i].position.x, 1e-3);
        EXPECT_NEAR(coarse.Particles()[i].position.y, fine.Particles()[i].position.y, 1e-3);
        EXPECT_FLOAT_EQ(coarse.Particles()[i].age, fine.Particles()[i].age);
    }
    EXPECT_FLOAT_EQ(fine.Particles().front().age, 2.25f);  // oldest first
}

TEST(ParticleEmitterTest, ParticlesDieWhenTheirLifetimeEnds) {
    ParticleEmitter emitter(Steady(4, 1), std::mt19937(1));
    emitter.Start();
    for (int i = 0; i < 12; ++i) emitter.Update(0.25);  // t = 3
    // Born at 2.25, 2.5, 2.75 and 3.0; the one born at 2.0 reached its lifetime now.
    ASSERT_EQ(emitter.Particles().size(), 4u);
    EXPECT_FLOAT_EQ(emitter.Particles().front().age, 0.75f);
    EXPECT_FLOAT_EQ(emitter.Particles().back().age, 0.0f);
}

TEST(ParticleEmitterTest, StopLetsLiveParticlesRunOut) {
    ParticleEmitter emitter(Steady(4, 1), std::mt19937(1));
    emitter.Start();
    // Births at 0.25, 0.5, 0.75 and 1.0.
    emitter.Update(1);
    emitter.Stop();
    EXPECT_TRUE(emitter.IsAlive());
    // Time is 1.5: the particles born at 0.25 and 0.5 have ages 1.25 and 1.0 and are gone, since
    // reaching the lifetime is enough. The emitter counts as alive until the last one goes at 2.0.
    emitter.Update(0.5);
    EXPECT_EQ(emitter.BornCount(), 4u);
    EXPECT_EQ(emitter.Particles().size(), 2u);  // born at 0.75 and 1.0
    emitter.Update(0.5);
    EXPECT_TRUE(emitter.Particles().empty());
    EXPECT_FALSE(emitter.IsAlive());
}

TEST(ParticleEmitterTest, BurstDurationAndCap) {
    EmitterSettings s = Steady(4, 10);
    s.burst = 5;
    s.duration = 0.5;
    ParticleEmitter emitter(s, std::mt19937(3));
    emitter.Start();
    // The burst appears on Start, before an update.
    EXPECT_EQ(emitter.Particles().size(), 5u);
    // The step runs far past the duration, yet births stop at 0.5: those at 0.25 and 0.5 are added
    // to the burst of 5. The lifetime of 10 keeps early deaths out of the count.
    emitter.Update(2);
    EXPECT_EQ(emitter.BornCount(), 7u);  // the burst and two within the half second
    EXPECT_FALSE(emitter.IsEmitting());

    s.burst = 0;
    // A duration of 0 sets no immediate end, so births continue until the cap. In 5 s at rate 4,
    // 20 would be due, but 3 may live at once.
    s.duration = 0;
    s.maxParticles = 3;
    ParticleEmitter capped(s, std::mt19937(3));
    capped.Start();
    capped.Update(5);
    EXPECT_EQ(capped.Particles().size(), 3u);
}

TEST(ParticleEmitterTest, SameSeedSameParticlesOtherSeedOthers) {
    // Lists position and size of the live particles after one second. The lifetime of 2 means none
    // has died, so the lists cover each birth.
    auto run = [](unsigned seed) {
        EmitterSettings s = Steady(30, 2);
        s.size = FloatRange(1, 5);
        s.shape = EmissionShape::Circle;
        s.radius = 10;
        ParticleEmitter e(s, std::mt19937(seed));
        e.Start();
        for (int i = 0; i < 30; ++i) e.Update(1.0 / 30);
        std::vector<float> out;
        for (const Particle& p : e.Particles()) out.insert(out.end(), {p.position.x, p.position.y, p.size});
        return out;
    };
    // Compared exactly, without a tolerance: the same seed and steps must repeat the same
    // arithmetic.
    EXPECT_EQ(run(42), run(42));
    EXPECT_NE(run(42), run(43));
}

TEST(ParticleEmitterTest, ShapesPlaceAndAimParticles) {
    struct Case {
        EmissionShape shape;
        const char* name;
    };
    for (const Case c :
         {Case{EmissionShape::CircleEdge, "circle_edge"}, Case{EmissionShape::RectEdge, "rect_edge"},
          Case{EmissionShape::Circle, "circle"}, Case{EmissionShape::Rect, "rect"}}) {
        SCOPED_TRACE(c.name);
        EmitterSettings s = Steady(100, 10);
        // No spread and a fixed speed leave the velocity to the shape and the direction setting
        // alone.
        s.spread = 0;
        s.speed = 1;
        s.shape = c.shape;
        s.radius = 10;
        s.width = 40;
        s.height = 20;
        ParticleEmitter e(s, std::mt19937(5));
        // Set before Start, since the origins checked below are relative to this point.
        e.SetPosition({100, 200});
        e.Start();
        e.Update(1);
        ASSERT_EQ(e.Particles().size(), 100u);
        for (const Particle& p : e.Particles()) {
            // The origin is where the particle was born. Its current position has already moved
            // and could lie outside the shape.
            const Vec2 o = p.origin - Vec2(100, 200);
            switch (c.shape) {
                case EmissionShape::CircleEdge:
                    EXPECT_NEAR(o.Length(), 10, 1e-3);
                    // A positive dot product of offset and velocity means that the particle moves
                    // away from the centre.
                    EXPECT_GT(o.x * p.velocity.x + o.y * p.velocity.y, 0);  // outwards
                    break;
                case EmissionShape::Circle:
                    EXPECT_LE(o.Length(), 10 + 1e-3);
                    break;
                case EmissionShape::RectEdge: {
                    // Width 40 and height 20 are full sizes around the centre, so the edges lie at
                    // 20 and 10. A point on an edge has one coordinate at its limit and the other
                    // within range.
                    const bool side = std::abs(std::abs(o.x) - 20) < 1e-3 && std::abs(o.y) <= 10 + 1e-3;
                    const bool topOrBottom =
                        std::abs(std::abs(o.y) - 10) < 1e-3 && std::abs(o.x) <= 20 + 1e-3;
                    EXPECT_TRUE(side || topOrBottom) << o.x << ", " << o.y;
                    EXPECT_GT(o.x * p.velocity.x + o.y * p.velocity.y, 0);
                    break;
                }
                default:
                    EXPECT_LE(std::abs(o.x), 20 + 1e-3);
                    EXPECT_LE(std::abs(o.y), 10 + 1e-3);
                    EXPECT_NEAR(p.velocity.y, 1, 1e-5);  // along the 90 degree direction
                    break;
            }
        }
    }
}

TEST(ParticleEmitterTest, MotionSizeAndColourFollowAge) {
    EmitterSettings s;
    // No steady emission and a burst of one leave a single particle to follow.
    s.rate = 0;
    s.burst = 1;
    s.lifetime = 2;
    s.speed = 10;
    s.direction = 0;
    s.gravity = {0, -10};
    s.size = 4;
    s.sizeEnd = 0;
    s.angularVelocity = 90;
    s.startColor = Color(1, 0.5f, 0, 1);
    s.colorOverLife = {{1, Color(1, 1, 1, 0)}, {0, Color::White()}};
    ParticleEmitter e(s, std::mt19937(9));
    e.Start();
    // One step to half of the lifetime. Height is -10 x 1 x 1 / 2 = -5, which a simple step of
    // velocity times time would miss, so motion must not depend on the step size. Size falls from
    // 4 towards 0 and is 2 here.
    e.Update(1);
    ASSERT_EQ(e.Particles().size(), 1u);
    const Particle& p = e.Particles()[0];
    EXPECT_NEAR(p.position.x, 10, 1e-4);
    EXPECT_NEAR(p.position.y, -5, 1e-4);
    EXPECT_FLOAT_EQ(p.size, 2);
    EXPECT_FLOAT_EQ(p.rotation, 90);
    // The start colour is multiplied by the colour over life: green is 0.5 x 1. Alpha is halfway
    // from 1 to 0, which needs the two stops, given in reverse, to be sorted by time.
    EXPECT_FLOAT_EQ(p.color.g, 0.5f);
    EXPECT_FLOAT_EQ(p.color.a, 0.5f);
}

TEST(EmitterSettingsTest, ParsesTemplates) {
    auto s = EmitterSettings::Parse(R"({
        "rate": 20, "burst": 3, "duration": 1.5, "max_particles": 50,
        "lifetime": [0.5, 1], "speed": 30, "size": [2, 4], "size_end": 0.25,
        "rotation": [0, 360], "angular_velocity": -45, "start_color": [1, 0.5, 0],
        "color_over_life": [{"time": 1, "color": [1, 1, 1, 0]}, {"time": 0, "color": [1, 1, 1, 1]}],
        "gravity": [0, -9.5], "direction": 45, "spread": 20,
        "shape": {"type": "rect_edge", "width": 120, "height": 80}})",
                                    "sparks");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->rate, 20);
    EXPECT_EQ(s->burst, 3);
    EXPECT_EQ(s->maxParticles, 50);
    EXPECT_EQ(s->lifetime.min, 0.5f);
    EXPECT_EQ(s->lifetime.max, 1);
    // A single number becomes a range with equal ends, whereas a pair gives minimum and maximum.
    EXPECT_EQ(s->speed.min, 30);
    EXPECT_EQ(s->speed.max, 30);
    EXPECT_EQ(s->startColor, Color(1, 0.5f, 0, 1));
    ASSERT_EQ(s->colorOverLife.size(), 2u);
    // The stop at time 1 was written first, so parsing has sorted them.
    EXPECT_EQ(s->colorOverLife[0].time, 0);
    EXPECT_EQ(s->gravity, Vec2(0, -9.5f));
    EXPECT_EQ(s->shape, EmissionShape::RectEdge);
    EXPECT_EQ(s->width, 120);
    // No setting is required: an empty object is accepted, unlike text that is not an object.
    auto defaults = EmitterSettings::Parse("{}", "plain");
    ASSERT_TRUE(defaults.has_value());
    EXPECT_EQ(defaults->shape, EmissionShape::Point);
}

TEST(EmitterSettingsTest, RefusesBadSettingsWithTheirName) {
    // Covers wrong types, wrong list lengths, a negative rate, unknown shapes and broken JSON. The
    // counts 1.5, 1e20 and 1e300 must be refused before conversion, as they cannot be held by an
    // int.
    for (const char* json :
         {"[1, 2]", "{\"rate\": -1}", "{\"rate\": \"many\"}", "{\"lifetime\": [1]}", "{\"burst\": 1.5}",
          "{\"burst\": 1e20}", "{\"max_particles\": 1e300}", "{\"shape\": {\"type\": \"star\"}}",
          "{\"gravity\": 9.8}", "{\"start_color\": [1]}", "{"}) {
        SCOPED_TRACE(json);
        std::vector<std::string> errors;
        ScopedLogListener listener([&](LogChannel ch, std::string_view m) {
            if (ch == LogChannel::Error) errors.emplace_back(m);
        });
        EXPECT_FALSE(EmitterSettings::Parse(json, "bad_sparks").has_value());
        // A refusal is reported once, with the name passed to Parse, so that the faulty template
        // can be found from the log.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("bad_sparks"), std::string::npos);
    }
}

}  // namespace
