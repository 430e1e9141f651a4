// The animation and particle effect readers on any text: an animation that reads is played through
// every clip at a handful of times; effect settings that read drive an emitter for a few frames.

#include <cstdint>
#include <random>
#include <string_view>

#include "engine/anim/AnimationAsset.h"
#include "engine/anim/AnimationTarget.h"
#include "engine/anim/EmitterSettings.h"
#include "engine/anim/ParticleEmitter.h"
#include "fuzz/FuzzInput.h"

namespace {

struct NoTarget : engine::AnimationTarget {
    void SetPosition(std::string_view, engine::Vec2) override {}
    void SetScale(std::string_view, engine::Vec2) override {}
    void SetRotation(std::string_view, float) override {}
    void SetAlpha(std::string_view, float) override {}
    void SetColor(std::string_view, engine::Color) override {}
    void SetSprite(std::string_view, std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzz::Text(data, size);
    if (auto asset = engine::AnimationAsset::Parse(text, "fuzzed")) {
        NoTarget target;
        for (const auto& clip : asset->Clips()) {
            for (float t : {-1.0f, 0.0f, 0.25f, 1.0f, clip.duration * 0.5f, clip.duration, clip.duration + 1})
                clip.Apply(target, t);
        }
    }
    if (auto settings = engine::EmitterSettings::Parse(text, "fuzzed")) {
        // Bounded so that the fuzzer measures parsing, not a million particles.
        if (settings->maxParticles > 256) settings->maxParticles = 256;
        if (settings->burst > 256) settings->burst = 256;
        engine::ParticleEmitter emitter(*settings, std::mt19937(7));
        emitter.Start();
        for (int frame = 0; frame < 4; ++frame) emitter.Update(1.0 / 30);
    }
    return 0;
}
