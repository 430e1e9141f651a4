// The bundle archive and the bundle manifest on any bytes: an archive that opens gives every entry
// as every kind of asset (JSON, atlases and templates parsed), and the bytes are read as a manifest
// too, whose text must read back as the same manifest.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundleManifest.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::Bytes bytes(data, data + size);
    if (auto bundle = engine::AssetBundle::FromBytes("fuzzed", bytes)) {
        for (const auto& name : bundle->GetAllAssetNames()) {
            for (auto kind :
                 {engine::AssetKind::Texture, engine::AssetKind::Sprite, engine::AssetKind::SpriteAtlas,
                  engine::AssetKind::Text, engine::AssetKind::Audio, engine::AssetKind::Json,
                  engine::AssetKind::ObjectTemplate})
                bundle->LoadAsset(name, kind);
        }
        bundle->LoadSprite("coin");
        bundle->Unload(true);
    }
    if (auto manifest = engine::BundleManifest::Parse(fuzz::Text(data, size), "fuzzed")) {
        const std::string text = manifest->ToJson();
        auto again = engine::BundleManifest::Parse(text, "fuzzed");
        if (!again || again->ToJson() != text) {
            std::fprintf(stderr, "a written manifest does not read back the same:\n%s\n", text.c_str());
            std::abort();
        }
    }
    return 0;
}
