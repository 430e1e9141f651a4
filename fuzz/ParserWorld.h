#pragma once
// A root with a fresh content model and doubles of the services the content and profile parsers
// call, for one fuzz input: device settings in a temporary folder of the process's own, no
// nicknames, no bundles, a tutorial and a sound service that only answer.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bundles/AssetBundleManagerDovetide.h"
#include "core/Entry.h"
#include "core/ISoundManager.h"
#include "core/ITutorialManager.h"
#include "data/Content.h"
#include "data/DynamicData.h"
#include "data/IResourceManager.h"
#include "engine/runtime/Runtime.h"
#include "engine/settings/KeyValueSettings.h"
#include "fuzz/FuzzInput.h"
#include "protocol/ProtocolJson.h"
#include "protocol/ServerContent.h"
#include "protocol/ServerProfile.h"
#include "tests/support/FakeTutorial.h"

namespace fuzz {

struct NoResources : IResourceManager {
    std::optional<std::string> GetTextResource(std::string_view, bool) override { return std::nullopt; }
};

struct NoBundles : AssetBundleManagerDovetide {
    void PreloadLevel(std::shared_ptr<LevelData>, BundlesCallback, BundleCallback) override {}
};

// Every tutorial complete, none running.
using QuietTutorial = test::FakeTutorial;

struct QuietSound : ISoundManager {
    void MuteMusic(bool) override {}
    void MuteSounds(bool) override {}
};

inline std::filesystem::path WorldFolder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dovetide-fuzz-" + std::to_string(::getpid()));
    return folder;
}

struct ParserWorld {
    ParserWorld() {
        entry.content = &content;
        entry.resourceManager = &resources;
        entry.bundles = &bundles;
        entry.tutorial = &tutorial;
        entry.soundManager = &sound;
        entry.prefs = &prefs;
        entry.SetDynamicData(dynamicData);
        entry.Awake(60);
        Content::InitializeParsers(content);
    }

    // Asks the model what the screens ask it.
    void Touch() {
        for (const auto& picture : *content.Pictures) content.GetPicture(picture.ResourceID);
        if (auto profile = content.Profile) {
            profile->MatchAwaitTime();
            profile->CurrentLevel();
            profile->UtcNow();
        }
    }

    engine::Runtime rt{engine::Runtime::Manual};
    engine::KeyValueSettings prefs{WorldFolder() / "prefs.json"};
    Content content;
    std::shared_ptr<DynamicData> dynamicData = std::make_shared<DynamicData>();
    NoResources resources;
    NoBundles bundles;
    QuietTutorial tutorial;
    QuietSound sound;
    Entry entry{rt};
};

}  // namespace fuzz
