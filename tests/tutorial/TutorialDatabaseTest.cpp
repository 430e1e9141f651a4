// The tutorial database: a damaged one is refused with a clear error and leaves a game without
// tutorials; the packaged one (when the content is part of the build) is a chain a new player can
// walk to its end, and every control and trigger it places exists on the real screen it names.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "collection/CollectionFeature.h"
#include "core/IAssetBundleManager.h"
#include "data/Content.h"
#include "engine/bundle/AssetBundle.h"
#include "match/MatchFeature.h"
#include "match/MatchTemplates.h"
#include "match/ResultTemplates.h"
#include "progression/ProgressionFeature.h"
#include "progression/ProgressionTemplates.h"
#include "tests/tutorial/TutorialFixture.h"
#include "tests/ui/UIArt.h"
#include "tutorial/TutorialNames.h"
#include "ui/SimpleButton.h"
#include "ui/UIControllers.h"

namespace tutorial_test {
namespace {

namespace fs = std::filesystem;
using T = TutorialType;
using S = TutorialStageType;

// Tests the tutorial data from three sides: malformed JSON must be refused with a telling error, a
// manager without a usable database must behave as if all tutorials were done, and the packaged
// JSON must hold together. Both packaged fixtures read the file through Packaged(), parse it in
// SetUp and skip when the build has no content path. PackagedChain then checks the data alone,
// while PackagedPlacements builds the named screens from bundles on disk and looks up the nodes
// that the data points at.
std::string Packaged() {
    std::ifstream file(ui_test::CONTENT / "packaged" / "TutorialDatabase.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(TutorialDatabaseTest, ADamagedDatabaseIsRefusedWithTheReason) {
    // Pastes `stages` into the list as raw JSON, so one argument can hold several stages separated
    // by commas. With step0 and 555 it gives {"Type": 555, "Order": 1, "Stages": [{"Id": 990,
    // "Order": 0}]}.
    const auto tutorial = [](const std::string& stages, int type = 100) {
        return R"({"Type": )" + std::to_string(type) + R"(, "Order": 1, "Stages": [)" + stages + "]}";
    };
    // A stage the reader accepts, so that a case built on it fails only for the fault added around
    // it.
    const std::string step0 = R"({"Id": 990, "Order": 0})";
    struct Case {
        std::string text;
        std::string error;
    };
    // The faults go from the outside in: text that does not parse, wrong JSON types, then values
    // that parse but make no sense together. Indices in the expected paths count from 0, so a
    // repeated tutorial is reported at the second copy, Tutorials[1]. Two stages must have orders
    // 0 and 1, which is why orders 0 and 2 are refused.
    const Case cases[] = {
        {"", "parse error"},
        {R"({"Tutorials": [)", "parse error"},
        {"[]", "expected an object"},
        {R"({"Tutorials": 5})", "field 'Tutorials': expected a list"},
        {R"({"Tutorials": [{"Type": "FirstMatch"}]})", "field 'Tutorials[0].Type': expected an integer"},
        {R"({"Tutorials": [)" + tutorial(step0, 555) + "]}", "Tutorials[0]: unknown tutorial type 555"},
        {R"({"Tutorials": [)" + tutorial(step0) + "," + tutorial(step0) + "]}",
         "Tutorials[1]: tutorial FirstMatch twice"},
        {R"({"Tutorials": [)" + tutorial(step0 + R"(, {"Id": 991, "Order": 2})") + "]}",
         "Tutorials[0].Stages[1]: stage orders must be 0..1, each once"},
        {R"({"Tutorials": [)" + tutorial(R"({"Id": 42, "Order": 0})") + "]}",
         "Tutorials[0].Stages[0]: unknown stage id 42"},
        {R"({"Tutorials": [)" + tutorial(R"({"Id": 990, "Order": 0, "CompleteType": 7})") + "]}",
         "unknown complete type 7"},
        {R"({"Tutorials": [)" + tutorial(R"({"Id": 990, "Order": 0, "StartStageOffset": -1})") + "]}",
         "negative StartStageOffset"},
        {R"({"Tutorials": [], "Elements": [{"HandOffset": [1, 2]}]})",
         "field 'Elements[0].HandOffset': expected an object"},
    };
    // The error string is new for each case, so a message left by an earlier one cannot satisfy
    // the check.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(TutorialDatabase::FromJson(c.text, error).has_value()) << c.text;
        // Looks for a fragment, so the wording around it may change; the last part of a message is
        // enough where a case gives no path.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}

class TutorialDatabaseLoad : public TutorialFixture {};

TEST_F(TutorialDatabaseLoad, WithoutAUsableDatabaseTheGameRunsWithoutTutorials) {
    // The cast gives both list elements the type const char*; a bare nullptr has its own type and
    // the loop's list could not be deduced. Null stands for a resource that is not there at all.
    for (const char* text : {static_cast<const char*>(nullptr), "{\"Tutorials\": [{\"Type\": 3}]}"}) {
        test::LogCapture capture;
        // Without an entry the fixture's resource service returns nullopt, which is the missing
        // case.
        resources.texts.clear();
        if (text) resources.texts[TutorialDatabase::RESOURCE_ID] = text;
        manager->Init();
        EXPECT_TRUE(
            capture.Contains(text ? "The tutorial database is damaged (Tutorials[0]: unknown tutorial type 3)"
                                  : "The tutorial database is missing"));
        // With no tutorials to play, all questions about completion answer yes, even for
        // FirstMatch, which nothing has completed here. Code that holds something back until a
        // tutorial is done therefore goes on.
        EXPECT_TRUE(manager->IsTutorialFullComplete());
        EXPECT_FALSE(manager->HaveUncompletedTutorialBeforeLeague());
        EXPECT_TRUE(manager->IsTutorialComplete(T::FirstMatch));
        manager->LoadCurrentUncompletedTutorial();
        EXPECT_FALSE(manager->IsTutorialActive());
    }
}

// --- the packaged chain

class PackagedChain : public ::testing::Test {
  protected:
    // A skip or a failed assertion here keeps the test body from running, so the tests can take
    // `db` as filled.
    void SetUp() override {
        if (ui_test::CONTENT.empty()) GTEST_SKIP() << "the content is not part of this build";
        std::string error;
        auto read = TutorialDatabase::FromJson(Packaged(), error);
        ASSERT_TRUE(read) << error;
        db = std::move(*read);
    }
    // The pointer is borrowed from `db`. A type that is not in the database gives null, and the
    // walk along the chain relies on that to stop.
    const Tutorial* Find(T type) const {
        for (const auto& t : db.Tutorials)
            if (t->Type == type) return t.get();
        return nullptr;
    }
    TutorialDatabase db;
};

TEST_F(PackagedChain, TheChainRunsInOrderAndEveryStageCanEnd) {
    std::vector<T> byOrder;
    // A sorted copy, so the check depends on the Order values and not on where the tutorials stand
    // in the file.
    std::vector<std::shared_ptr<Tutorial>> sorted = db.Tutorials;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->Order < b->Order; });
    for (const auto& t : sorted) byOrder.push_back(t->Type);
    EXPECT_EQ(byOrder, std::vector<T>({T::FirstMatch, T::Vanity, T::PreLeague, T::FinishTutorial, T::League,
                                       T::LeagueRating}));
    // Two runs of the chain: the first match to the closing tutorial, then, once the leagues are
    // open, the league and its rating.
    const std::pair<T, std::vector<T>> runs[] = {
        {T::FirstMatch, {T::FirstMatch, T::Vanity, T::PreLeague, T::FinishTutorial}},
        {T::League, {T::League, T::LeagueRating}}};
    // Follows NextTutorial until it names no tutorial in the database. The limit of 10 ends the
    // walk if the links form a circle; the longest expected run has 4 entries, so such a walk
    // still fails the comparison.
    for (const auto& [first, expected] : runs) {
        std::vector<T> walked;
        for (const Tutorial* t = Find(first); t && walked.size() < 10; t = Find(t->NextTutorial))
            walked.push_back(t->Type);
        EXPECT_EQ(walked, expected);
    }

    std::set<S> watched, nextStage, triggered;
    // Elements with a UIStateButton do not count as something that ends their stage.
    for (const auto& e : db.Elements)
        if (e.TriggerButtonType != TutorialTriggerButtonType::UIStateButton) watched.insert(e.Stage);
    // StageToActivate is read in two ways: for NextStage it names the stage that the trigger ends,
    // for Trigger the waiting stage that it starts.
    for (const auto& t : db.Triggers) {
        if (t.ActivationType == ActivationType::NextStage) nextStage.insert(t.StageToActivate);
        if (t.ActivationType == ActivationType::Trigger) triggered.insert(t.StageToActivate);
    }
    const std::set<S> endedByGameCode = {S::FirstMatch_1};  // the first-match hint routine
    for (const auto& tutorial : db.Tutorials)
        for (const auto& stage : tutorial->Stages) {
            SCOPED_TRACE(ToString(stage->Id));
            if (stage->CompleteType == TutorialStageCompleteType::Step) {
                EXPECT_EQ(stage->StepTemplate, TutorialTemplates::STEP) << "a Step stage needs its button";
            } else {
                EXPECT_NE(stage->StepTemplate, TutorialTemplates::STEP) << "only a Step stage has a button";
                // A stage without a button needs something else to end it: a watched element, a
                // NextStage trigger or game code. Otherwise the player would be stuck on it.
                EXPECT_TRUE(watched.count(stage->Id) || nextStage.count(stage->Id) ||
                            endedByGameCode.count(stage->Id))
                    << "nothing ends this stage";
            }
            EXPECT_FALSE(stage->tutorialLocalizationKeys.empty());
            // Null after the last stage, so a Trigger stage at the end needs no follower. A
            // Trigger stage of order 2 with a stage of order 3 behind it needs a trigger naming
            // that later stage.
            const auto next = tutorial->StageWithOrder(stage->Order + 1);
            if (next && stage->CompleteType == TutorialStageCompleteType::Trigger) {
                EXPECT_TRUE(triggered.count(next->Id)) << "no trigger starts " << ToString(next->Id);
            }
        }
}

TEST_F(PackagedChain, EveryStageHasItsTextInEnglishAndRussian) {
    for (int column : {1, 2}) {
        const auto texts = ui_test::LoadTexts(column);
        for (const auto& tutorial : db.Tutorials)
            for (const auto& stage : tutorial->Stages)
                for (const auto& key : stage->tutorialLocalizationKeys) {
                    // An empty cell counts as a missing text.
                    auto it = texts.find(key);
                    EXPECT_TRUE(it != texts.end() && !it->second.empty()) << key << " in column " << column;
                }
        // No stage lists this key among its own, so it is checked apart from them.
        EXPECT_TRUE(texts.count("tutorial_ok_label"));
    }
}

// The bundles of the generated content, read from disk on demand.
struct FolderBundles : IAssetBundleManager {
    fs::path dir = ui_test::CONTENT / "bundles" / ("android-" DOVETIDE_VERSION);
    // Keeps each bundle that was read, so several assets of one bundle cost one read of the file.
    std::map<std::string, std::shared_ptr<engine::AssetBundle>> loaded;
    void Initialize(std::string) override {}
    bool Initialized() const override { return true; }
    float LoadProgress() override { return 1; }
    float GetLoadingProgressForBundle(const std::string&) const override { return 1; }
    engine::AssetPtr GetAsset(const std::string& bundle, const std::string& asset,
                              engine::AssetKind kind) override {
        // The lookup inserts a null entry on the first request. If the bundle cannot be made, the
        // entry stays null and the next request tries the file again.
        auto& b = loaded[bundle];
        if (!b) {
            std::ifstream file(dir / bundle, std::ios::binary);
            b = engine::AssetBundle::FromBytes(bundle, {std::istreambuf_iterator<char>(file), {}});
        }
        return b ? b->LoadAsset(asset, kind) : nullptr;
    }
    // Neither callback is called, so nothing that waits for a level's bundles can run on this
    // struct.
    void PreloadLevel(std::shared_ptr<LevelData>, BundlesCallback, BundleCallback) override {}
};

class PackagedPlacements : public ui_test::UIFixture {
  protected:
    void SetUp() override {
        if (ui_test::CONTENT.empty()) GTEST_SKIP() << "the content is not part of this build";
        std::string error;
        auto read = TutorialDatabase::FromJson(Packaged(), error);
        ASSERT_TRUE(read) << error;
        db = std::move(*read);
        // `entry` belongs to the base fixture and outlives the members it points to here, hence
        // the reset in TearDown.
        entry.bundles = &bundles;
        entry.content = &content;
        CollectionFeature::Register(composition);
        MatchFeature::Register(composition);
        ProgressionFeature::Register(composition);
    }
    // GoogleTest calls this after a skipped or failed SetUp too; setting the pointers to null is
    // harmless then.
    void TearDown() override {
        entry.bundles = nullptr;
        entry.content = nullptr;
    }
    FolderBundles bundles;
    Content content;
    TutorialDatabase db;
};

TEST_F(PackagedPlacements, EveryPlacedNodeExistsOnTheRealScreenAndCarriesItsControl) {
    std::map<std::string, engine::Node*> screens;
    // Builds each screen once and hands the same instance to later elements and triggers. An
    // unknown path is recorded as a failure here, and the callers' assertions stop the test on a
    // null node.
    auto screen = [&](const std::string& path) -> engine::Node* {
        auto& node = screens[path];
        if (!node) {
            EXPECT_TRUE(templates.Contains(path)) << path;
            node = templates.Instantiate(path, scene.Root());
        }
        return node;
    };
    for (const auto& e : db.Elements) {
        SCOPED_TRACE(ToString(e.Stage) + " " + e.Screen + " " + e.Path);
        engine::Node* root = screen(e.Screen);
        ASSERT_NE(root, nullptr);
        engine::Node* node = root->Find(e.Path);
        ASSERT_NE(node, nullptr);
        // Only these two kinds must sit on a node with a SimpleButton; for the other kinds it is
        // enough that the node exists.
        if (e.TriggerButtonType == TutorialTriggerButtonType::SimpleButton ||
            e.TriggerButtonType == TutorialTriggerButtonType::Vanity) {
            EXPECT_NE(node->GetComponent<SimpleButton>(), nullptr);
        }
    }
    for (const auto& t : db.Triggers) {
        SCOPED_TRACE(t.Screen);
        engine::Node* root = screen(t.Screen);
        ASSERT_NE(root, nullptr);
        EXPECT_NE(root->Find(t.Path), nullptr);
    }
}

}  // namespace
}  // namespace tutorial_test
