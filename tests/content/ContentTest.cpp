// The content toolchain, end to end: a small set is generated once into a temporary folder and
// every guarantee is checked on what was written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundleLoader.h"
#include "engine/bundle/BundleManifest.h"
#include "tools/content/Generator.h"
#include "tools/content/Picture.h"
#if CONTENT_HAS_ANIM
#include "engine/anim/AnimationAsset.h"
#endif

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int PICTURES = 12;

fs::path TempDir(const std::string& name) {
    fs::path dir =
        fs::temp_directory_path() / ("dovetide_content_test_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ContentSet : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = new fs::path(TempDir("a"));
        content::GeneratorOptions o;
        o.out = *dir;
        o.pictures = PICTURES;
        o.seed = 7;
        o.appVersion = "1.2.3";
        result = content::RunGenerator(o);
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir);
        delete dir;
    }
    static fs::path Bundles() { return *dir / "bundles" / "android-1.2.3"; }
    static std::shared_ptr<engine::AssetBundle> Open(const std::string& name) {
        return engine::BundleLoader::LoadFromFile(name, Bundles() / name);
    }
    static json Content() { return json::parse(ReadText(*dir / "server" / "content.json")); }

    static fs::path* dir;
    static int result;
};
fs::path* ContentSet::dir = nullptr;
int ContentSet::result = -1;

TEST_F(ContentSet, GeneratorReportsSuccessAndWritesTheTree) {
    EXPECT_EQ(result, 0);
    for (const char* p :
         {"server/main_config.json", "server/content.json", "packaged/MainResourceDatabase.json",
          "packaged/TutorialDatabase.json", "packaged/Localization/BaseLocalization.tsv",
          "bundles/android-1.2.3/android", "bundles/android-1.2.3/main", "bundles/android-1.2.3/ui",
          "bundles/android-1.2.3/sounds"})
        EXPECT_TRUE(fs::exists(*dir / p)) << p;
}

TEST_F(ContentSet, EveryPictureKeepsItsGuarantees) {
    json c = Content();
    ASSERT_EQ(c["pictures"].size(), static_cast<std::size_t>(PICTURES));
    std::set<int> types;
    for (const auto& p : c["pictures"]) {
        std::string id = p["id"];
        auto bundle = Open(id);
        ASSERT_TRUE(bundle) << id;
        int count = static_cast<int>(p["differences"].size());
        EXPECT_GE(count, content::MIN_DIFFERENCES);
        EXPECT_LE(count, content::MAX_DIFFERENCES);
        for (const auto& problem : content::CheckPictureBundle(*bundle, count)) ADD_FAILURE() << problem;
        // The content's difficulties are the layout's difference types, in id order.
        auto layout = bundle->LoadTemplate(id);
        ASSERT_TRUE(layout);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(layout->json["differences"][i]["difference_type"], p["differences"][i]) << id;
            types.insert(p["differences"][i].get<int>());
        }
    }
    EXPECT_EQ(types.size(), 3u) << "a set of pictures should use all three difficulties";
}

TEST_F(ContentSet, CheckerCatchesAPatchThatLeaksOutsideItsArea) {
    // A tampered layout whose first area is shrunk: the copies now differ outside the areas or
    // the patch no longer fits its rectangle.
    json c = Content();
    std::string id = c["pictures"][0]["id"];
    auto bundle = Open(id);
    ASSERT_TRUE(bundle);
    engine::BundleArchiveWriter w;
    for (const auto& name : bundle->GetAllAssetNames()) w.Add(name, *bundle->Archive().Find(name));
    json layout = bundle->LoadTemplate(id)->json;
    layout["differences"][0]["rect"]["w"] = layout["differences"][0]["rect"]["w"].get<int>() - 10;
    layout["differences"].push_back(layout["differences"][0]);  // also a duplicate id and an overlap
    w.Add(id + ".json", layout.dump());
    auto tampered = engine::AssetBundle::FromBytes(id, *w.Finish());
    ASSERT_TRUE(tampered);
    auto problems =
        content::CheckPictureBundle(*tampered, static_cast<int>(c["pictures"][0]["differences"].size()));
    std::string all;
    for (auto& p : problems) all += p + "\n";
    EXPECT_NE(all.find("not the size of its rectangle"), std::string::npos) << all;
    EXPECT_NE(all.find("ids are not 1..n"), std::string::npos) << all;
    EXPECT_NE(all.find("overlaps"), std::string::npos) << all;
    EXPECT_NE(all.find("content lists"), std::string::npos) << all;
}

TEST_F(ContentSet, ManifestListsEveryBundleWithTheHashOfItsBytes) {
    auto platform = Open("android");
    ASSERT_TRUE(platform);
    auto text = platform->LoadText(std::string(engine::BundleManifest::ASSET_NAME));
    ASSERT_TRUE(text);
    auto manifest = engine::BundleManifest::Parse(text->Text(), "android");
    ASSERT_TRUE(manifest);
    std::set<std::string> onDisk;
    for (const auto& e : fs::directory_iterator(Bundles()))
        if (e.path().filename() != "android") onDisk.insert(e.path().filename().string());
    auto listed = manifest->GetAllAssetBundles();
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), onDisk);
    for (const auto& name : listed) {
        auto bytes = engine::ReadFileBytes(Bundles() / name);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(manifest->GetAssetBundleHash(name), engine::BundleHash::Of(*bytes)) << name;
    }
}

TEST_F(ContentSet, EveryDatabaseRecordExistsInItsBundle) {
    auto main = Open("main");
    ASSERT_TRUE(main);
    auto dbText = main->LoadText("main_resource_database");
    ASSERT_TRUE(dbText);
    json db = json::parse(dbText->Text());
    std::map<std::string, std::shared_ptr<engine::AssetBundle>> bundles;
    std::set<std::string> ids;
    int checked = 0;
    auto check = [&](const json& r) {
        std::string id = r["Id"], bundleName = r["Bundle"], path = r["Path"], atlas = r["AtlasName"];
        EXPECT_TRUE(ids.insert(id).second) << "duplicate id " << id;
        auto& b = bundles[bundleName];
        if (!b) b = Open(bundleName);
        ASSERT_TRUE(b) << id << " names bundle " << bundleName;
        std::string asset = path.substr(path.find_last_of('\\') + 1);
        int type = r["Type"];
        if (type == 1 && !atlas.empty()) {
            auto a = b->LoadSpriteAtlas(atlas);
            ASSERT_TRUE(a && a->atlas) << id;
            const auto* rect = a->atlas->Find(asset);
            ASSERT_TRUE(rect) << id;
            // The sprite lies inside its sheet (a renderer refuses one that does not).
            EXPECT_TRUE(rect->x >= 0 && rect->y >= 0 && rect->x + rect->w <= a->atlas->width &&
                        rect->y + rect->h <= a->atlas->height)
                << id << " in " << atlas;
        } else if (type == 3) {
            auto clip = b->LoadAudio(asset);
            ASSERT_TRUE(clip) << id;
            EXPECT_EQ(std::string(clip->Text().substr(0, 4)), "RIFF");
        } else if (type == 0) {
            EXPECT_TRUE(b->LoadTemplate(asset)) << id;
        } else {
            EXPECT_TRUE(b->LoadText(asset)) << id;
        }
        ++checked;
    };
    for (const auto& g : db["BaseResources"])
        for (const auto& r : g["Resources"]) check(r);
    for (const auto& g : db["SoundsGroups"])
        for (const auto& r : g["SoundResources"]) check(r);
    for (const char* list : {"Pictures", "Promos", "Vanity", "League", "Quests", "VisualEffects"})
        for (const auto& r : db[list]) check(r);
    // What the game asks for by name is there.
    for (const char* id : {"button_round_green",
                           "button_round_grey",
                           "white",
                           "diff_frame",
                           "10_discount",
                           "icon_element_1",
                           "icon_element_12",
                           "find_differences_icon",
                           "collect_coins_icon",
                           "tutorial_hand",
                           "map_ground",
                           "hit",
                           "tap_click",
                           "puzzle_theme_2",
                           "amb_3",
                           "impr_BBQ",
                           "lose_window_lightning_4",
                           "hint_effect",
                           "nickname_database",
                           "localization"})
        EXPECT_TRUE(ids.count(id)) << id;
    // Every vanity grade, league and quest goal icon the content names has a record.
    json c = Content();
    for (const auto& v : c["vanity_items"])
        for (const auto& g : v["grades"]) {
            EXPECT_TRUE(ids.count(g["res_id"])) << g["res_id"];
            EXPECT_TRUE(ids.count(g["icon_res_id"])) << g["icon_res_id"];
        }
    for (const auto& p : c["pictures"]) EXPECT_TRUE(ids.count(p["id"])) << p["id"];
}

TEST_F(ContentSet, LocalizationHasBothLanguagesForEveryKey) {
    std::string base = ReadText(*dir / "packaged" / "Localization" / "BaseLocalization.tsv");
    std::istringstream in(base);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "KEY\tEN\tRU");
    std::set<std::string> keys;
    while (std::getline(in, line)) {
        auto t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
        ASSERT_NE(t2, std::string::npos) << line;
        EXPECT_GT(t2 - t1, 1u) << line;
        EXPECT_GT(line.size() - t2, 1u) << line;
        keys.insert(line.substr(0, t1));
    }
    json c = Content();
    std::vector<std::string> needed = {
        "check_internet_connection",      "not_loaded_content_label", "you_label",
        "league_change_description_fail", "vanity_not_available",     "loading_label_10"};
    for (const auto& v : c["vanity_items"]) needed.push_back(v["title"]);
    for (const auto& g : c["quest_goals"]) needed.push_back(g["description"]);
    for (const auto& l : c["league"]) needed.push_back(l["title"]);
    for (const auto& p : c["promo"]) needed.push_back(p["title"]);
    json tutorials = json::parse(ReadText(*dir / "packaged" / "TutorialDatabase.json"));
    for (const auto& t : tutorials["Tutorials"])
        for (const auto& s : t["Stages"]) needed.push_back(s["tutorialLocalizationKeys"][0]);
    for (const auto& k : needed) EXPECT_TRUE(keys.count(k)) << k;
}

TEST_F(ContentSet, MainConfigNamesMainBundlesThatExist) {
    json cfg = json::parse(ReadText(*dir / "server" / "main_config.json"));
    for (const char* key : {"ServerType", "AndroidProductionServerURL", "AndroidProductionBundleURL",
                            "isServerWorksInProgress", "LoggingType"})
        EXPECT_TRUE(cfg.contains(key)) << key;
    for (const auto& g : cfg["BundlesDownloadingOrder"]["BundlesForDownloadMain"])
        for (const auto& b : g["Bundles"]) EXPECT_TRUE(fs::exists(Bundles() / b.get<std::string>())) << b;
}

#if CONTENT_HAS_ANIM
TEST_F(ContentSet, CurtainAnimationLoadsWithItsThreeClips) {
    auto main = Open("main");
    ASSERT_TRUE(main);
    auto text = main->LoadText("loading_curtain");
    ASSERT_TRUE(text);
    auto anim = engine::AnimationAsset::Parse(text->Text(), "loading_curtain");
    ASSERT_TRUE(anim);
    for (const char* clip : {"in", "idle", "out"}) EXPECT_TRUE(anim->Find(clip)) << clip;
}
#endif

TEST(ContentDeterminism, SameSeedGivesTheSameBytes) {
    fs::path a = TempDir("det_a"), b = TempDir("det_b");
    for (const auto& d : {a, b}) {
        content::GeneratorOptions o;
        o.out = d;
        o.pictures = 3;
        o.seed = 11;
        o.threads = d == a ? 1 : 2;  // thread count must not matter either
        ASSERT_EQ(content::RunGenerator(o), 0);
    }
    std::size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(a)) {
        if (!e.is_regular_file()) continue;
        fs::path rel = fs::relative(e.path(), a);
        EXPECT_EQ(ReadText(e.path()), ReadText(b / rel)) << rel;
        ++files;
    }
    EXPECT_GT(files, 10u);
    fs::remove_all(a);
    fs::remove_all(b);
}

}  // namespace
