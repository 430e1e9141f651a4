// The sprite atlas readers on any text: the bundle's atlas document (which must never throw) and
// the renderer's atlas over a small image, whose sprites must all lie inside it.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/bundle/AssetBundle.h"
#include "engine/files/Files.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Png.h"
#include "engine/render/SpriteRegistry.h"
#include "fuzz/FuzzInput.h"

namespace {
// Encoded once at start-up and reused for every input.
engine::Bytes g_png;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    // The image goes through a temporary file because WritePng takes a path. If it cannot be read
    // back, the bytes are left empty.
    const auto path = std::filesystem::temp_directory_path() / "dovetide-fuzz-atlas.png";
    engine::WritePng(engine::PixelBuffer(64, 32, 0xff336699u), path);
    g_png = engine::ReadFileBytes(path).value_or(engine::Bytes{});
    std::filesystem::remove(path);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzz::Text(data, size);
    // The last argument turns exceptions off; bad text comes back as a discarded value.
    const auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!doc.is_discarded()) {
        if (auto atlas = engine::SpriteAtlas::FromJson("fuzzed", doc)) {
            for (const auto& sprite : atlas->sprites) atlas->Find(sprite.name);
            // What was read must survive being written and read again with the same number of
            // sprites. This parse may throw, so written text that is not JSON also stops the run.
            auto again =
                engine::SpriteAtlas::FromJson("fuzzed", nlohmann::json::parse(atlas->ToJson().dump()));
            if (!again || again->sprites.size() != atlas->sprites.size()) std::abort();
        }
    }
    engine::NullRenderer renderer;
    engine::SpriteRegistry sprites(renderer);
    sprites.LoadAtlas(g_png, text, "fuzzed");
    for (const auto& name : sprites.Names()) {
        const auto sprite = sprites.TryFind(name);
        const auto& r = sprite->rect;
        // The limits are the size of the image made at start-up and must change with it. A sprite
        // at x = 60 with width 5 reaches 65 and aborts.
        if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > 64 || r.y + r.h > 32) std::abort();
    }
    return 0;
}
