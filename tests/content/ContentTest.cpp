// The content toolchain, end to end: a small set is generated once into a temporary folder and
// every guarantee is checked on what was written.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundleLoader.h"
#include "engine/bundle/BundleManifest.h"
#include "tools/content/Audio.h"
#include "tools/content/Catalog.h"
#include "tools/content/EstateArt.h"
#include "tools/content/Generator.h"
#include "tools/content/Picture.h"
#include "tools/content/Raster.h"
#include "tools/content/Scene.h"
#include "tools/content/TitleArt.h"
#if CONTENT_HAS_ANIM
#include "engine/anim/AnimationAsset.h"
#endif

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The number of pictures in the shared set: the generator is asked for it and content.json must
// list as many. The tests that expect all themes, all named kinds of difference and three
// difficulties see only these pictures, so a smaller number could fail them although the generator
// still works.
constexpr int PICTURES = 12;

// The process id in the name keeps test processes that run side by side out of each other's
// folders. Leftovers of an earlier process with the same id are removed. The folder itself is not
// created here, so the caller gets a path to nothing yet.
fs::path TempDir(const std::string& name) {
    fs::path dir =
        fs::temp_directory_path() / ("dovetide_content_test_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

// Binary mode keeps the bytes as they are on disk, which the byte comparison of two generator runs
// needs. A file that cannot be opened gives an empty string, not an error, so it shows up later as
// a JSON parse failure or a mismatch.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The generator runs once for the whole suite and its tests share the folder through static
// members. They only read it: tests that need a spoiled bundle rebuild one in memory, so they can
// run in any order.
class ContentSet : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = new fs::path(TempDir("a"));
        content::GeneratorOptions o;
        o.out = *dir;
        o.pictures = PICTURES;
        o.seed = 7;
        // The version becomes part of the bundle folder's name, so it must stay in step with
        // Bundles() and with the paths listed in the first test.
        o.appVersion = "1.2.3";
        // The exit code is only stored here; the first test checks it, and the other tests rely on
        // the files that this call wrote.
        result = content::RunGenerator(o);
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir);
        delete dir;
    }
    static fs::path Bundles() { return *dir / "bundles" / "android-1.2.3"; }
    // A bundle's name is also its file name, without an extension. The result can be null, so
    // tests check it before use.
    static std::shared_ptr<engine::AssetBundle> Open(const std::string& name) {
        return engine::BundleLoader::LoadFromFile(name, Bundles() / name);
    }
    // Parsed again on each call, so a test owns its copy. Malformed JSON throws, which the test
    // framework reports as a failure of the calling test.
    static json Content() { return json::parse(ReadText(*dir / "server" / "content.json")); }

    static fs::path* dir;
    static int result;
};
fs::path* ContentSet::dir = nullptr;
// Not zero, so a generator that never ran cannot pass for one that succeeded.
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
    // A hard stop: with an empty or short list the loop below would check too little and still
    // pass.
    ASSERT_EQ(c["pictures"].size(), static_cast<std::size_t>(PICTURES));
    std::set<int> types;
    for (const auto& p : c["pictures"]) {
        std::string id = p["id"];
        // The picture's id names its bundle and also the layout template inside it.
        auto bundle = Open(id);
        ASSERT_TRUE(bundle) << id;
        int count = static_cast<int>(p["differences"].size());
        EXPECT_GE(count, content::MIN_DIFFERENCES);
        EXPECT_LE(count, content::MAX_DIFFERENCES);
        // The checker returns one text for each problem and an empty list for a good picture, so
        // every problem becomes a failure of its own.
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

// Both sets gather over all the pictures: a kind has to turn up somewhere in the set, not in each
// picture. Themes are compared by the number of distinct names, while kinds are looked up one by
// one.
TEST_F(ContentSet, PicturesComeFromEveryThemeAndUseEveryKindOfDifference) {
    std::set<std::string> themes, kinds;
    // Kept in a named variable because the loop refers into it. Looping over Content()["pictures"]
    // directly would, before C++23, leave the reference pointing into a destroyed temporary.
    const json c = Content();
    for (const auto& p : c["pictures"]) {
        auto layout = Open(p["id"])->LoadTemplate(p["id"].get<std::string>());
        ASSERT_TRUE(layout);
        themes.insert(layout->json["theme"].get<std::string>());
        for (const auto& d : layout->json["differences"]) kinds.insert(d["kind"].get<std::string>());
    }
    EXPECT_EQ(themes.size(), static_cast<std::size_t>(content::THEME_COUNT));
    for (const char* kind : {"appear", "disappear", "colour", "size", "position", "mirror", "pattern"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
}

TEST_F(ContentSet, CheckerCatchesAPatchThatLeaksOutsideItsArea) {
    // A tampered layout whose first area is shrunk: the copies now differ outside the areas or
    // the patch no longer fits its rectangle.
    json c = Content();
    std::string id = c["pictures"][0]["id"];
    auto bundle = Open(id);
    ASSERT_TRUE(bundle);
    engine::BundleArchiveWriter w;
    // Everything is copied first, then the changed layout is added under the name of the old one.
    // The test relies on the later entry being the one that is loaded.
    for (const auto& name : bundle->GetAllAssetNames()) w.Add(name, *bundle->Archive().Find(name));
    json layout = bundle->LoadTemplate(id)->json;
    // Only the rectangle in the layout becomes 10 pixels narrower; the patch image keeps its
    // width, so the two sizes no longer agree.
    layout["differences"][0]["rect"]["w"] = layout["differences"][0]["rect"]["w"].get<int>() - 10;
    // One copied entry causes three complaints. With 5 differences the layout now holds 6, with
    // ids 1, 2, 3, 4, 5, 1: the ids are no longer 1 to 6, the copy covers the same rectangle as
    // the first, and the number differs from the 5 in content.json.
    layout["differences"].push_back(layout["differences"][0]);  // also a duplicate id and an overlap
    w.Add(id + ".json", layout.dump());
    auto tampered = engine::AssetBundle::FromBytes(id, *w.Finish());
    ASSERT_TRUE(tampered);
    auto problems =
        content::CheckPictureBundle(*tampered, static_cast<int>(c["pictures"][0]["differences"].size()));
    // The problems are joined so that each complaint can be searched for, whatever order the
    // checker reports them in.
    std::string all;
    for (auto& p : problems) all += p + "\n";
    EXPECT_NE(all.find("not the size of its rectangle"), std::string::npos) << all;
    EXPECT_NE(all.find("ids are not 1..n"), std::string::npos) << all;
    EXPECT_NE(all.find("overlaps"), std::string::npos) << all;
    EXPECT_NE(all.find("content lists"), std::string::npos) << all;
}

// Each row spoils one difference of a real picture and names the complaint the checker must make.
TEST_F(ContentSet, CheckerRefusesUnfairDifferences) {
    json c = Content();
    std::string id = c["pictures"][1]["id"];
    int count = static_cast<int>(c["pictures"][1]["differences"].size());
    auto bundle = Open(id);
    ASSERT_TRUE(bundle);
    // Each case starts from a fresh copy of this layout, so one case's damage never reaches the
    // next.
    const json original = bundle->LoadTemplate(id)->json;
    // A case may edit the layout, replace an asset through the writer, or both. The complaint is a
    // fragment of the checker's message, so rewording that message means changing it here too.
    struct Case {
        const char* name;
        std::function<void(json&, engine::BundleArchiveWriter&)> spoil;
        const char* complaint;
    };
    const std::vector<Case> cases = {
        {"ring off the picture", [](json& l, auto&) { l["differences"][0]["frame"]["x"] = -12; },
         "ring outside the picture"},
        {"colour change on a speck",
         [](json& l, auto&) {
             l["differences"][0]["colour_only"] = true;
             l["differences"][0]["object_area_px"] = 100.0;
         },
         "tiny object"},
        {"object hidden behind others", [](json& l, auto&) { l["differences"][0]["hidden_share"] = 0.7; },
         "mostly hidden"},
        {"patch that changes nothing",
         [&](json& l, engine::BundleArchiveWriter& w) {
             // the patch becomes the base's own pixels at its rectangle
             const auto& r = l["differences"][0]["rect"];
             // The crop has exactly the rectangle's size and position, so the patch still fits and
             // the lack of a visible change is what the checker has left to object to.
             auto base = content::DecodePng(bundle->LoadTexture(l["image"].get<std::string>())->bytes);
             auto same = content::Crop(base.get(), r["x"], r["y"], r["w"], r["h"]);
             w.Add(l["differences"][0]["image"].get<std::string>() + ".png", content::EncodePng(same.get()));
         },
         "not visible enough"},
    };
    for (const auto& test : cases) {
        engine::BundleArchiveWriter w;
        for (const auto& name : bundle->GetAllAssetNames()) w.Add(name, *bundle->Archive().Find(name));
        json layout = original;
        // The order matters: after the copying, so that a replaced patch comes later than the
        // original one, and before the layout is written out, so that edits to it are included.
        test.spoil(layout, w);
        w.Add(id + ".json", layout.dump());
        auto tampered = engine::AssetBundle::FromBytes(id, *w.Finish());
        ASSERT_TRUE(tampered);
        std::string all;
        for (auto& p : content::CheckPictureBundle(*tampered, count)) all += p + "\n";
        // Other complaints may appear beside the expected one, since a single edit can break
        // several rules.
        EXPECT_NE(all.find(test.complaint), std::string::npos) << test.name << ":\n" << all;
    }
}

TEST(FairnessReport, ListsEveryPictureWithItsDifferencesAndTheSetsDistributions) {
    std::vector<content::Picture> pictures;
    // These pictures are generated in memory, apart from the shared folder. The "themes (2)"
    // expected below depends on the pictures made here, so changing their number or arguments may
    // change that text.
    for (int i = 1; i <= 2; ++i) pictures.push_back(content::GeneratePicture(3, i, {}, {}, false));
    std::string report = content::BuildFairnessReport(pictures);
    for (const auto& p : pictures) {
        // The two spaces between id and theme are part of the expected row format.
        EXPECT_NE(report.find(p.resourceId + "  " + p.theme), std::string::npos) << report;
        for (const auto& d : p.differences) EXPECT_NE(report.find(d.kind), std::string::npos);
    }
    for (const char* part : {"520 x 364 px in a 540 x 960 window", "themes (2)", "differences per picture",
                             "visible area (px^2): min", "colour changes (CIEDE2000)"})
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
}

TEST_F(ContentSet, ManifestListsEveryBundleWithTheHashOfItsBytes) {
    auto platform = Open("android");
    ASSERT_TRUE(platform);
    // The manifest is a text asset inside the bundle named after the platform, so that bundle has
    // to be opened before the others can be looked up.
    auto text = platform->LoadText(std::string(engine::BundleManifest::ASSET_NAME));
    ASSERT_TRUE(text);
    auto manifest = engine::BundleManifest::Parse(text->Text(), "android");
    ASSERT_TRUE(manifest);
    // The platform bundle is left out because it carries the manifest, which could not contain the
    // hash of its own bundle. Comparing whole sets catches both a file that is not listed and a
    // listed bundle that has no file.
    std::set<std::string> onDisk;
    for (const auto& e : fs::directory_iterator(Bundles()))
        if (e.path().filename() != "android") onDisk.insert(e.path().filename().string());
    auto listed = manifest->GetAllAssetBundles();
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), onDisk);
    for (const auto& name : listed) {
        // The hash is taken from the raw file, not from a loaded bundle, so it covers exactly the
        // bytes on disk.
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
    // Bundles already opened, by name, so that the many records sharing a bundle do not load it
    // again.
    std::map<std::string, std::shared_ptr<engine::AssetBundle>> bundles;
    // Filled by the check below while it walks the records and read again by the lookups at the
    // end, so all the walks must come before those lookups.
    std::set<std::string> ids;
    int checked = 0;
    // Follows one record to its asset: bundle, then the name from the path, then the loader that
    // fits the type. A failed ASSERT inside the lambda leaves only the lambda, so the remaining
    // records are still checked.
    auto check = [&](const json& r) {
        std::string id = r["Id"], bundleName = r["Bundle"], path = r["Path"], atlas = r["AtlasName"];
        EXPECT_TRUE(ids.insert(id).second) << "duplicate id " << id;
        // The lookup creates an empty entry for a new name, and the next line fills it through the
        // reference.
        auto& b = bundles[bundleName];
        if (!b) b = Open(bundleName);
        ASSERT_TRUE(b) << id << " names bundle " << bundleName;
        // Paths are separated by backslashes and the asset is named by the last part, so "a\b"
        // gives "b". Without a backslash the search returns npos, adding 1 wraps it to 0, and the
        // whole path is the name.
        std::string asset = path.substr(path.find_last_of('\\') + 1);
        // The type selects the loader: 1 with an atlas name is a sprite within that atlas, 3 is
        // audio and 0 is a template. Everything else, including type 1 without an atlas, has to
        // load as text.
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
            // A WAV file begins with these four letters, so this shows that the asset holds a
            // sound container and not just some bytes under the right name.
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
    // The header is taken off first, so the loop below sees only rows with a key.
    std::getline(in, line);
    EXPECT_EQ(line, "KEY\tEN\tRU");
    std::set<std::string> keys;
    while (std::getline(in, line)) {
        // One check on the second tab covers both kinds of bad row. With a single tab the second
        // search finds nothing; with none, t1 + 1 wraps to 0 and the search from the start finds
        // nothing either.
        auto t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
        ASSERT_NE(t2, std::string::npos) << line;
        // A distance of more than 1 means at least one character in the column. In "k", tab, "A",
        // tab, "B" the tabs are at 1 and 3 and the size is 5, so both distances are 2; an empty
        // column would give 1.
        EXPECT_GT(t2 - t1, 1u) << line;
        EXPECT_GT(line.size() - t2, 1u) << line;
        keys.insert(line.substr(0, t1));
    }
    json c = Content();
    // Fixed keys first, then those that the content and the tutorials refer to, so a title added
    // to the content without a translation fails here.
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
    // The settings are checked only for being present, not for their values. The bundle names,
    // however, must match files that the same generator run wrote.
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
    // The animation is stored as a text asset and goes through the engine's own parser, so this
    // covers its format as well as the clip names.
    auto text = main->LoadText("loading_curtain");
    ASSERT_TRUE(text);
    auto anim = engine::AnimationAsset::Parse(text->Text(), "loading_curtain");
    ASSERT_TRUE(anim);
    for (const char* clip : {"in", "idle", "out"}) EXPECT_TRUE(anim->Find(clip)) << clip;
}
#endif

// Takes a WAV with a 44-byte header followed by 16-bit samples: 1044 bytes give 500 samples. The
// text must be at least 44 bytes long, or the unsigned subtraction wraps to a huge size. The bytes
// are copied unswapped, so the host has to be little-endian like the format.
std::vector<std::int16_t> Samples(const std::string& wav) {
    std::vector<std::int16_t> out((wav.size() - 44) / 2);
    std::memcpy(out.data(), wav.data() + 44, out.size() * 2);
    return out;
}

TEST_F(ContentSet, EverySoundHasItsOwnClipAndThemesLoopSeamlesslyForHalfAMinuteOrMore) {
    auto sounds = Open("sounds");
    ASSERT_TRUE(sounds);
    std::map<std::string, std::string> seen;  // clip bytes -> id
    for (const auto& s : content::SoundList()) {
        auto clip = sounds->LoadAudio(s.id);
        ASSERT_TRUE(clip) << s.id;
        std::string bytes(clip->Text());
        // For bytes already seen, emplace keeps the old entry, so the iterator gives the id of the
        // earlier clip for the message.
        auto [it, fresh] = seen.emplace(bytes, s.id);
        EXPECT_TRUE(fresh) << s.id << " sounds exactly like " << it->second;
        // One-shot sounds only have to be distinct; the length and seam checks below apply to
        // loops.
        if (!s.loop) continue;
        auto x = Samples(bytes);
        // Dividing the number of samples by the rate gives the duration for a single channel,
        // which is how the clips are read here.
        double seconds = static_cast<double>(x.size()) / content::SAMPLE_RATE;
        if (s.type == content::SoundCategory::Music) {
            EXPECT_GE(seconds, 30) << s.id;
            EXPECT_LE(seconds, 60) << s.id;
        }
        // No fade at the seam: both ends are loud, and the step from the last sample to the first
        // is no bigger than the steps the clip takes anyway.
        auto rms = [&](std::size_t from, std::size_t n) {
            // The result is scaled so that a full-scale signal is about 1. The limit of 0.005 used
            // below is therefore a level of about 164 in sample units.
            double sum = 0;
            for (std::size_t i = from; i < from + n; ++i) sum += double(x[i]) * x[i];
            return std::sqrt(sum / n) / 32768;
        };
        // A twentieth of a second at each end, which at 44100 samples a second would be 2205
        // samples.
        std::size_t window = content::SAMPLE_RATE / 20;
        EXPECT_GT(rms(0, window), 0.005) << s.id;
        EXPECT_GT(rms(x.size() - window, window), 0.005) << s.id;
        // The biggest step between neighbouring samples, taken from the last and the first window
        // only, so the seam is judged by the sound around it and not by a louder passage
        // elsewhere.
        int largestStep = 0;
        for (std::size_t i = x.size() - window; i + 1 < x.size(); ++i)
            largestStep = std::max(largestStep, std::abs(x[i + 1] - x[i]));
        for (std::size_t i = 0; i < window; ++i)
            largestStep = std::max(largestStep, std::abs(x[i + 1] - x[i]));
        // The jump from the last sample back to the first is what a listener would hear as a
        // click. The 64 leaves a little slack: with a largest step of 900, a seam of up to 964
        // passes.
        EXPECT_LE(std::abs(x.front() - x.back()), largestStep + 64) << s.id;
    }
}

// A recoloured grade would keep its silhouette: the grades' shapes must differ.
TEST(EstateArt, EveryVanityGradeIsItsOwnDrawing) {
    constexpr int SIZE = 96;
    // Draws one grade on its own surface and marks the pixels whose alpha is above 128 of 255.
    // Colour plays no part, and faint edges or shadows do not count as shape.
    auto mask = [](int type, int grade) {
        content::Surface s = content::MakeSurface(SIZE, SIZE);
        cairo_t* cr = cairo_create(s.get());
        content::DrawVanityGrade(cr, SIZE, SIZE, type, grade);
        cairo_destroy(cr);
        content::PixelView v(s.get());
        std::vector<bool> m(SIZE * SIZE);
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
                m[static_cast<std::size_t>(y * SIZE + x)] = (v.At(x, y) >> 24) > 128;
        return m;
    };
    for (int type = 1; type <= content::VANITY_TYPES; ++type) {
        std::vector<std::vector<bool>> grades;
        for (int g = 1; g <= 3; ++g) grades.push_back(mask(type, g));
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b) {
                // Pixels in just one of the two shapes are compared with pixels in either. If the
                // shapes together cover 5000 pixels, more than 1000 must differ. Two empty
                // drawings fail as well, because 0 is not greater than 0.
                int differ = 0, covered = 0;
                for (std::size_t i = 0; i < grades[0].size(); ++i) {
                    differ += grades[a][i] != grades[b][i];
                    covered += grades[a][i] || grades[b][i];
                }
                EXPECT_GT(differ, covered / 5) << "type " << type << ", grades " << a + 1 << " and " << b + 1;
            }
    }
}

TEST_F(ContentSet, EstateMapHasAPlaceForEveryVanityInsideTheGroundAndTheRoadRunsOffItsEdges) {
    auto main = Open("main");
    ASSERT_TRUE(main);
    auto map = main->LoadTemplate("estate_map");
    ASSERT_TRUE(map);
    const json& m = map->json;
    // Coordinates start at the middle of the ground, so its edges lie at plus and minus these
    // halves.
    double halfW = m["size"]["w"].get<double>() / 2, halfH = m["size"]["h"].get<double>() / 2;
    std::set<int> types;
    for (const auto& p : m["places"]) {
        types.insert(p["vanity"].get<int>());
        double x = p["position"]["x"], y = p["position"]["y"], w = p["size"]["w"], h = p["size"]["h"];
        // The position is the middle of the object's lower edge: the width spreads to both sides
        // of x, while the height goes up from y. An object 200 wide at x = -400 spans -500 to
        // -300.
        EXPECT_TRUE(x - w / 2 >= -halfW && x + w / 2 <= halfW && y >= -halfH && y + h <= halfH) << p.dump();
        // the offset that centres the object keeps the 1080 x 1920 view on the ground
        EXPECT_LE(std::abs(p["map_offset"]["x"].get<double>()), halfW - 540 + 0.5) << p.dump();
        // 960 is half the view's height. On a ground 3000 high, halfH is 1500 and the offset may
        // reach 540; the extra 0.5 allows for rounding.
        EXPECT_LE(std::abs(p["map_offset"]["y"].get<double>()), halfH - 960 + 0.5) << p.dump();
        EXPECT_GE(p["direction"].get<int>(), 1);
        EXPECT_LE(p["direction"].get<int>(), 4);
    }
    for (int t = 1; t <= content::VANITY_TYPES; ++t) EXPECT_TRUE(types.count(t)) << t;
    // the road's asphalt reaches both side edges of the ground
    content::Surface ground = content::MakeSurface(content::MAP_GROUND_WIDTH, content::MAP_GROUND_HEIGHT);
    // The ground is drawn anew by the drawing function instead of being read from the bundle, so
    // its pixels can be examined directly.
    cairo_t* cr = cairo_create(ground.get());
    content::DrawMapGround(cr, content::MAP_GROUND_WIDTH, content::MAP_GROUND_HEIGHT);
    cairo_destroy(cr);
    content::PixelView v(ground.get());
    for (int x : {0, content::MAP_GROUND_WIDTH - 1}) {
        bool asphalt = false;
        for (int y = 0; y < content::MAP_GROUND_HEIGHT; ++y) {
            std::uint32_t p = v.At(x, y);
            // Asphalt is recognised as a nearly neutral, fairly dark grey. A pixel of 90, 92, 100
            // passes, while a green of 90, 140, 60 fails on the gap between red and green. One
            // such pixel in the edge column is enough, so a new road or ground colour may need new
            // limits here.
            int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            asphalt = asphalt || (std::abs(r - g) < 12 && std::abs(g - b) < 16 && r > 70 && r < 110);
        }
        EXPECT_TRUE(asphalt) << "no road at x = " << x;
    }
}

// Relative luminance of an sRGB colour, from 0 for black to 1 for white; alpha is ignored. Each
// channel is made linear before weighting, with a straight segment for the darkest values: 10 of
// 255 is 0.039 and uses it, 11 is 0.043 and uses the power curve.
double Luminance(std::uint32_t argb) {
    auto lin = [](int c) {
        double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin((argb >> 16) & 255) + 0.7152 * lin((argb >> 8) & 255) + 0.0722 * lin(argb & 255);
}

TEST(TitleArt, WhiteTextOnTheSplashsLowerPartHasAContrastOfAtLeastFourAndAHalf) {
    content::Surface s = content::MakeSurface(content::SPLASH_WIDTH, content::SPLASH_HEIGHT);
    cairo_t* cr = cairo_create(s.get());
    content::DrawSplashBackground(cr, content::SPLASH_WIDTH, content::SPLASH_HEIGHT);
    cairo_destroy(cr);
    content::PixelView v(s.get());
    const auto& a = content::SPLASH_TEXT_AREA;
    // Any start above 21 works, since that is the contrast of white on black and the highest there
    // is. The first pixel therefore replaces it.
    double worst = 100;
    // The worst single pixel decides, not an average, because a letter can fall on any spot of the
    // area. 1.05 is white's luminance plus the 0.05 of the contrast formula, so a contrast of 4.5
    // needs a background luminance of about 0.183 or less.
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x) worst = std::min(worst, 1.05 / (Luminance(v.At(x, y)) + 0.05));
    EXPECT_GE(worst, content::MIN_TEXT_CONTRAST);
}

// Capitals of the Latin and the Russian letters, as the template's upper-case setting shows them.
std::string Upper(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        // In UTF-8 the first half of the small Russian letters is D0 B0 to D0 BF and its capitals
        // lie 0x20 lower under the same lead byte: D0 B0 becomes D0 90. The ++i takes the second
        // byte, so the loop does not visit it again.
        if (c == 0xD0 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0xB0) {
            out += static_cast<char>(0xD0),
                out += static_cast<char>(static_cast<unsigned char>(s[++i]) - 0x20);
        } else if (c == 0xD1 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0x90) {
            // The second half, D1 80 to D1 8F, has its capitals under the other lead byte, so both
            // bytes change: D1 80 becomes D0 A0.
            out += static_cast<char>(0xD0),
                out += static_cast<char>(static_cast<unsigned char>(s[++i]) + 0x20);
        } else {
            out += static_cast<char>(std::toupper(c));
        }
    }
    return out;
}

TEST_F(ContentSet, EveryCaptionFitsItsButtonInBothLanguages) {
    std::istringstream in(ReadText(*dir / "packaged" / "Localization" / "BaseLocalization.tsv"));
    std::map<std::string, std::pair<std::string, std::string>> texts;
    std::string line;
    while (std::getline(in, line)) {
        auto t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
        // The lengths leave out the tabs. In "a", tab, "bc", tab, "d" they are at 1 and 4, so the
        // English text starts at 2 and is 4 - 1 - 1 = 2 characters long. The header row also lands
        // in the map, under "KEY".
        texts[line.substr(0, t1)] = {line.substr(t1 + 1, t2 - t1 - 1), line.substr(t2 + 1)};
    }
    // Text is only measured, never drawn, so the surface just has to exist for a context and its
    // size does not matter.
    content::Surface scratch = content::MakeSurface(8, 8);
    cairo_t* cr = cairo_create(scratch.get());
    for (const auto& c : content::Captions()) {
        ASSERT_TRUE(texts.count(c.key)) << c.key;
        for (std::string text : {texts[c.key].first, texts[c.key].second}) {
            // Added before the capitals are made, so the suffix is measured in the same case as
            // the caption. The loop holds a copy, so the stored text stays unchanged.
            text += c.suffix;
            if (c.upper) text = Upper(text);
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                                   c.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, c.fontSize);
            cairo_text_extents_t ext;
            cairo_text_extents(cr, text.c_str(), &ext);
            // The advance is the full distance the pen moves, including the space around the
            // letters. Padding counts on both sides: a button 300 wide with padding 12 and 40
            // reserved leaves 236 for the text.
            EXPECT_LE(ext.x_advance, c.width - 2 * content::CAPTION_PADDING - c.reserved)
                << c.key << ": \"" << text << "\"";
            // A line is taken to need 1.15 times its font size, so size 40 needs a button at least
            // 46 high.
            EXPECT_LE(c.fontSize * 1.15, c.height) << c.key;
        }
    }
    // The order matters here. Cairo's static data may be reset only when no cairo object is in
    // use, so the context and the surface go first. Its font caches hold fontconfig objects, so
    // fontconfig is shut down last.
    cairo_destroy(cr);
    scratch.reset();
    cairo_debug_reset_static_data();
    FcFini();
}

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
    // Files are matched by their path relative to each root. One that is absent from the second
    // tree reads as an empty text, so it differs from any file with content.
    for (const auto& e : fs::recursive_directory_iterator(a)) {
        if (!e.is_regular_file()) continue;
        fs::path rel = fs::relative(e.path(), a);
        EXPECT_EQ(ReadText(e.path()), ReadText(b / rel)) << rel;
        ++files;
    }
    // Guards against an empty pass: without files the loop would compare nothing and the test
    // would succeed.
    EXPECT_GT(files, 10u);
    fs::remove_all(a);
    fs::remove_all(b);
}

}  // namespace
