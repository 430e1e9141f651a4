/*
 * Wires an Entry to recording doubles owned by the test fixture, so that what a parse does can be
 * read back from plain vectors and counters. JSON text goes through Read into a protocol record,
 * which Content then parses against the live data, the device settings and the doubles. The
 * constructor sets the service pointers first, then calls Awake, then sets up the parsers, and
 * subscribes its change counter last. Errors logged along the way collect in one list that
 * CountErrors searches.
 */
#pragma once
// A root with a content model, live data, device settings in a temporary folder and recording
// doubles of the services the parsers call.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bundles/AssetBundleManagerDovetide.h"
#include "core/Entry.h"
#include "core/ISoundManager.h"
#include "core/ITutorialManager.h"
#include "data/Content.h"
#include "data/DynamicData.h"
#include "data/IResourceManager.h"
#include "engine/log/PlatformLog.h"
#include "engine/runtime/Runtime.h"
#include "engine/settings/KeyValueSettings.h"
#include "protocol/ProfileResponse.h"
#include "protocol/ProtocolJson.h"
#include "protocol/ServerContent.h"
#include "tests/support/FakeTutorial.h"
#include "tests/support/TempDir.h"

// Knows a single id. Until a test assigns the text, that id reads as missing too, just like an
// unknown one.
struct RecordingResources : IResourceManager {
    std::optional<std::string> nicknames;
    std::optional<std::string> GetTextResource(std::string_view id, bool) override {
        return id == "nickname_database" ? nicknames : std::nullopt;
    }
};

struct RecordingBundles : AssetBundleManagerDovetide {
    std::vector<int> preloaded;  // level ids
    // Neither callback is called, so work that waits for a preload to finish doesn't go on. The
    // level must not be null, as its id is read at once. Ids keep the call order, repeats
    // included.
    void PreloadLevel(std::shared_ptr<LevelData> level, BundlesCallback, BundleCallback) override {
        preloaded.push_back(level->Id);
    }
};

struct RecordingTutorial : test::FakeTutorial {
    std::vector<std::string> calls;
    // Packs a call into one string: type 3 with complete set and isForce clear gives "3 complete",
    // with both clear just "3".
    void CompleteTutorial(TutorialType type, bool complete, bool isForce) override {
        calls.push_back(std::to_string(static_cast<int>(type)) + (complete ? " complete" : "") +
                        (isForce ? " forced" : ""));
    }
};

struct RecordingSound : ISoundManager {
    std::vector<std::string> calls;
    // The flag is recorded as passed: true gives "music on", whatever the method's name suggests.
    void MuteMusic(bool isOn) override { calls.push_back(std::string("music ") + (isOn ? "on" : "off")); }
    void MuteSounds(bool isOn) override { calls.push_back(std::string("sounds ") + (isOn ? "on" : "off")); }
};

class DataFixture : public testing::Test {
  protected:
    DataFixture()
        : prefs(folder / "prefs.json"), log([this](engine::LogChannel channel, std::string_view message) {
              // The message is a view, so the text is copied to outlast the callback.
              if (channel == engine::LogChannel::Error) errors.emplace_back(message);
          }) {
        entry.content = &content;
        entry.resourceManager = &resources;
        entry.bundles = &bundles;
        entry.tutorial = &tutorial;
        entry.soundManager = &sound;
        entry.prefs = &prefs;
        // The pointers and the live data are in place before Awake, so start-up code that reaches
        // for a service finds the double.
        entry.SetDynamicData(dynamicData);
        entry.Awake(60);
        Content::InitializeParsers(content);
        // Subscribed after the set-up, so a change raised during it isn't counted and a test
        // starts with events at 0.
        changed = dynamicData->OnDataChanged.Subscribe([this] { ++events; });
    }
    // A destructor body runs before the members are destroyed, so the temporary folder is still
    // there when the settings are written.
    ~DataFixture() override { prefs.Save(); }

    template <class T>
    static T Read(const std::string& text) {
        T record;
        std::string error;
        // A fatal assertion can't be used in a function that returns a value. Bad JSON therefore
        // fails the test, but the record is still returned and parsed.
        EXPECT_TRUE(FromJson(text, record, error)) << error;
        return record;
    }
    bool ParseContent(const std::string& text) {
        const auto record = Read<ServerContent>(text);
        // The record is a local whose address is valid only until this call returns.
        return content.ParseServerContentData(&record);
    }
    bool ParseProfile(const std::string& text) {
        const auto record = Read<ServerProfile>(text);
        return content.ParseServerProfileData(&record);
    }
    int CountErrors(const std::string& text) const {
        int n = 0;
        // Adds one for each message that holds the text, however often it occurs there. An empty
        // text matches every message.
        for (const auto& e : errors) n += e.find(text) != std::string::npos;
        return n;
    }

    // Members are built in the order declared: the folder path comes from tempDir and the settings
    // path from the folder. tempDir, being first, is also the last to be destroyed.
    test::TempDir tempDir{"dovetide-data"};
    std::filesystem::path folder = tempDir.Path();
    engine::Runtime rt{engine::Runtime::Manual};
    engine::KeyValueSettings prefs;
    Content content;
    std::shared_ptr<DynamicData> dynamicData = std::make_shared<DynamicData>();
    RecordingResources resources;
    RecordingBundles bundles;
    RecordingTutorial tutorial;
    RecordingSound sound;
    Entry entry{rt};
    // Must stay above log, whose listener writes here: the list then exists before the listener
    // and outlives it.
    std::vector<std::string> errors;
    engine::ScopedLogListener log;
    engine::Event<>::Subscription changed;
    int events = 0;
};

// A content record with every part: two pictures, a vanity item with four grades, three packs,
// five quest days, two goals, a promotion and two leagues.
inline const char* const kContent = R"({
  "balance": {"time_between_matches": 60, "coins_for_video_ads_rewards": 25, "miss_penalty": {"coins": 5},
              "reset_next_match_timer_cost": {"coins": 30}, "open_hint_cost": {"coins": 10},
              "daily_bonus": {"1": {"coins": 100}, "2": {"coins": 150}}, "icons_max_count": 12,
              "rare_match_multiplier": 3, "times_by_difficulty": [60, 45, 30], "scores_by_difficulty": [10, 20, 30]},
  "pictures": [{"id": "Pic_A", "difficulty": 1, "differences": [0, 2, 1]},
               {"id": "pic_b", "difficulty": 0, "differences": [2]}],
  "vanity_items": [{"id": 1, "title": "house", "league_to_open_id": 2,
                    "grades": [{"grade_index": 0, "upgrade_costs": []}, {"grade_index": 1, "upgrade_costs": []},
                               {"grade_index": 2, "upgrade_costs": [{"upgrade_cost_type": 1, "upgrade_cost_value": 40}]},
                               {"grade_index": 3, "upgrade_costs": [{"upgrade_cost_type": 3, "upgrade_cost_value": 2,
                                                                     "parameters": "9"}]}]}],
  "shop_packs": [{"id": 1, "discount_percent": 0}, {"id": 2, "discount_percent": 20, "popular": true},
                 {"id": 3, "discount_percent": 0}, {"id": 4, "discount_percent": 20}],
  "quests": [{"day": 1, "reward": 10}, {"day": 2, "reward": 20}, {"day": 3, "reward": 30}, {"day": 4, "reward": 40},
             {"day": 5, "reward": 50}],
  "quest_goals": [{"id": 7, "type": 1, "max_count": 10}, {"id": 8, "type": 6, "max_count": 3}],
  "promo": [{"id": "spring", "type": 2, "promo_positions": [{"shop_pack": 3, "shop_pack_to_hide": 1}]}],
  "league": [{"id": 1, "title": "bronze", "stars_bonus": [5], "order": 1}, {"id": 2, "title": "silver", "order": 2}]
})";
