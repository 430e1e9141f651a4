#pragma once
// A root with a packaged resources folder written by the test, a bundle manager double that serves
// real in-memory bundles and records every GetAsset call, and a log of everything written.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bundles/AssetBundleManagerDovetide.h"
#include "core/Entry.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundleArchive.h"
#include "engine/log/PlatformLog.h"
#include "engine/render/Png.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/TempDir.h"

namespace restest {

// Serves the bundles added to it; "bundle/asset/kind" for every call.
struct RecordingBundles : AssetBundleManagerDovetide {
    std::map<std::string, std::shared_ptr<engine::AssetBundle>> loaded;
    std::vector<std::string> calls;

    // Neither callback is called, so a test must not wait for a preload to finish.
    void PreloadLevel(std::shared_ptr<LevelData>, BundlesCallback, BundleCallback) override {}
    engine::AssetPtr GetAsset(const std::string& bundle, const std::string& asset,
                              engine::AssetKind kind) override {
        // Indexed by the enumerator's value, so the order has to follow engine::AssetKind.
        static const char* const names[] = {"Texture", "Sprite", "SpriteAtlas",   "Text",
                                            "Audio",   "Json",   "ObjectTemplate"};
        // Recorded before the lookup, so requests for bundles that were not added are seen too.
        calls.push_back(bundle + "/" + asset + "/" + names[static_cast<int>(kind)]);
        auto it = loaded.find(bundle);
        return it == loaded.end() ? nullptr : it->second->LoadAsset(asset, kind);
    }
    void Add(const std::string& name, const engine::BundleArchiveWriter& writer) {
        loaded[name] = engine::AssetBundle::FromBytes(name, *writer.Finish());
    }
};

inline engine::Bytes ToBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// A PNG of `w` x `h` opaque pixels.
inline engine::Bytes Png(int w, int h, const std::filesystem::path& scratch) {
    engine::PixelBuffer pixels(w, h, 0xFF336699u);
    EXPECT_TRUE(engine::WritePng(pixels, scratch));
    return *engine::ReadFileBytes(scratch);
}

// A WAV of silence: 16-bit stereo at 44 100 Hz. The bytes are sized once and the header written in
// place: growing the vector a few bytes at a time from empty makes g++ 12 at -O2 report a false
// -Wstringop-overflow inside std::vector's insert.
inline engine::Bytes Wav(double seconds) {
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * 44100);
    const std::uint32_t data = frames * 4;
    engine::Bytes out(44 + std::size_t{data}, 0);
    std::size_t at = 0;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    auto u16 = [&](std::uint16_t v) {
        out[at++] = static_cast<std::uint8_t>(v);
        out[at++] = static_cast<std::uint8_t>(v >> 8);
    };
    auto tag = [&](std::string_view t) {
        for (char c : t) out[at++] = static_cast<std::uint8_t>(c);
    };
    tag("RIFF");
    u32(36 + data);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    tag("data");
    u32(data);
    return out;
}

class ResourceFixture : public testing::Test {
  protected:
    ResourceFixture()
        : log([this](engine::LogChannel, std::string_view message) { lines.emplace_back(message); }) {
        entry.bundles = &bundles;
    }

    void Write(const std::string& relative, const engine::Bytes& bytes) {
        ASSERT_TRUE(engine::WriteFileBytes(folder / relative, bytes));
    }
    void Write(const std::string& relative, std::string_view text) { Write(relative, ToBytes(text)); }
    int Count(const std::string& text) const {
        int n = 0;
        // Counts lines that contain the text; a line with two matches adds one.
        for (const auto& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }

    test::TempDir tempDir{"dovetide-res"};
    std::filesystem::path folder = tempDir.Path();
    engine::Runtime rt{engine::Runtime::Manual};
    RecordingBundles bundles;
    Entry entry{rt};
    // Awake runs while the members are being built, before the constructor body sets entry.bundles
    // and before the listener exists, so its messages are not collected.
    bool awake = entry.Awake(60);
    // Declared before the listener that fills it, so it is built first and destroyed last.
    std::vector<std::string> lines;
    engine::ScopedLogListener log;
};

}  // namespace restest
