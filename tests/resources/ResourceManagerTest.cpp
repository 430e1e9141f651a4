/*
 * Runs a ResourceManager against a packaged database in a temporary folder and a second database
 * inside a bundle. Creating the manager fills the record table from the packaged file; Init then
 * fetches the bundled database through the Entry's bundle manager and lays its records over the
 * first ones. From there a test follows an id to its record, to the file or bundle asset behind
 * it, and into the cache. Outcomes are judged by returned objects, recorded bundle calls and
 * counted log lines, so message wording is part of what is tested.
 */
#include <gtest/gtest.h>

#include "ResourceFixture.h"
#include "data/MaterialResource.h"
#include "data/PictureData.h"
#include "data/ResourceManager.h"
#include "data/SoundResourceData.h"
#include "data/TemplateResource.h"
#include "data/VisualEffectResourceData.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Templates.h"

using namespace restest;

namespace {

// The record main_resource_database tells Init where the second database is. "dup" appears in two
// sections to show which one wins. 4294967298 is 2^32 + 2: cut to 32 bits it would pass as the
// valid kind 2. The doubled backslashes are JSON escapes, so the paths hold single ones.
const char* const kPackagedDatabase = R"({
  "BaseResources": [{"GroupTitle": "Packaged", "Resources": [
    {"Id": "main_resource_database", "Path": "Databases\\main_resource_database", "Bundle": "main", "Type": 5},
    {"Id": "shared", "Path": "Texts\\shared_packaged", "Type": 2},
    {"Id": "dup", "Path": "Texts\\first", "Type": 2},
    {"Id": "coin", "Path": "Icons\\coin", "AtlasName": "ui_atlas", "Type": 1},
    {"Id": "star", "Path": "Icons\\star", "Type": 1},
    {"Id": "curtain", "Path": "Animations\\curtain", "Type": 0},
    {"Id": "miss_fx", "Path": "Effects\\miss", "Type": 0},
    {"Id": "glow", "Path": "Materials\\glow", "Type": 4},
    {"Id": "absent_text", "Path": "Texts\\absent", "Type": 2},
    {"Type": 2, "Path": "no id"},
    {"Id": "bad_kind", "Type": 9},
    {"Id": "huge_kind", "Type": 4294967298}]}],
  "SoundsGroups": [{"GroupTitle": "Packaged", "SoundResources": [
    {"Id": "tap", "Path": "Sounds\\tap", "Type": 3, "Volume": 0.5, "SoundType": 0},
    {"Id": "far_type", "Path": "Sounds\\x", "Type": 3, "SoundType": 1e20},
    {"Id": "far_mode", "Path": "Sounds\\x", "Type": 3, "PlayMode": -6e61}]}],
  "Pictures": [{"Id": "dup", "Path": "Texts\\second", "Type": 2}]
})";

// "shared" replaces the packaged record of that id. coin_loose and coin_atlas have the same path
// and differ in AtlasName alone, which decides whether a sprite or an atlas is requested.
// not_loaded names a bundle that the fixture does not add.
const char* const kBundleDatabase = R"({
  "BaseResources": [{"GroupTitle": "Bundled", "Resources": [
    {"Id": "shared", "Path": "Texts\\shared_bundle", "Bundle": "main", "Type": 2},
    {"Id": "nick", "Path": "Texts\\nick", "Bundle": "main", "Type": 2},
    {"Id": "pic_12", "Path": "Pictures/level1/pic_12", "Bundle": "pic_bundle", "Type": 0},
    {"Id": "coin_loose", "Path": "Sprites\\coin", "Bundle": "ui", "Type": 1},
    {"Id": "coin_atlas", "Path": "Sprites\\coin", "Bundle": "ui", "AtlasName": "ui_icons", "Type": 1},
    {"Id": "not_loaded", "Path": "Texts\\x", "Bundle": "elsewhere", "Type": 2}]}],
  "SoundsGroups": [{"GroupTitle": "SFX", "SoundResources": [
    {"Id": "hit", "Path": "Sounds\\hit", "Bundle": "sounds", "Type": 3, "Duration": 0.25}]}],
  "VisualEffects": [{"Id": "coin_effect", "Path": "Effects\\coin_effect", "Bundle": "main", "Type": 0,
                     "Duration": 1.2}]
})";

const char* const kAtlas = R"({"texture": "ui_atlas.png", "width": 64, "height": 32,
  "sprites": {"coin": {"x": 16, "y": 0, "w": 16, "h": 8, "border": [1, 2, 3, 4], "pivot": [0.5, 0.25]},
              "gem": {"x": 0, "y": 0, "w": 16, "h": 16}}})";

class ResourceManagerTest : public ResourceFixture {
  protected:
    // The files have to be in place before Manager() is first called, because the packaged
    // database is read when the manager is created. scratch.png can be used repeatedly, as Png
    // reads its bytes back before the next call overwrites the file.
    ResourceManagerTest() {
        Write("MainResourceDatabase.json", kPackagedDatabase);
        Write("Texts/shared_packaged.txt", "packaged");
        Write("Texts/first.txt", "first");
        Write("Texts/second.txt", "second");
        Write("Icons/ui_atlas.atlas.json", kAtlas);
        Write("Icons/ui_atlas.png", Png(64, 32, folder / "scratch.png"));
        Write("Icons/star.png", Png(8, 4, folder / "scratch.png"));
        Write("Animations/curtain.json", R"({"format": "curtain", "clips": []})");
        Write("Materials/glow.json", R"({"shader": "additive"})");
        Write("Sounds/tap.wav", Wav(0.1));
        // miss_fx has no file: its template is this function, registered with a slash although the
        // record's path has a backslash.
        templates.Register("Effects/miss", [](engine::Node& root) { root.CreateChild("Particles"); });

        engine::BundleArchiveWriter main, pic, ui, sounds;
        // Entries are named by the last part of a record's path plus an extension, so
        // "Texts\shared_bundle" is found as shared_bundle.txt.
        main.Add("main_resource_database.json", std::string_view(kBundleDatabase));
        main.Add("shared_bundle.txt", std::string_view("bundle"));
        main.Add("nick.txt", std::string_view("Ann\nBob\n"));
        main.Add("coin_effect.json", std::string_view(R"({"format": "dovetide-effect", "sprite": "coin"})"));
        pic.Add("pic_12.json", std::string_view(R"({"format": "picture"})"));
        ui.Add("ui_icons.png", Png(64, 32, folder / "scratch.png"));
        ui.Add("ui_icons.atlas.json",
               std::string_view(
                   R"({"texture": "ui_icons.png", "sprites": {"coin": {"x": 0, "y": 16, "w": 8, "h": 8}}})"));
        sounds.Add("hit.wav", Wav(0.5));
        // Bundles.Add finishes the archive, so the entries have to be in the writer by then.
        bundles.Add("main", main);
        bundles.Add("pic_bundle", pic);
        bundles.Add("ui", ui);
        bundles.Add("sounds", sounds);
    }

    // The manager is created on the first call, so a test can change the folder beforehand. The
    // Entry is given the pointer for code that is not handed a manager, such as
    // PictureData::Get().
    ResourceManager& Manager() {
        if (!manager) {
            manager = std::make_unique<ResourceManager>(rt, folder, &renderer, &templates);
            entry.resourceManager = manager.get();
        }
        return *manager;
    }

    engine::NullRenderer renderer;
    engine::TemplateRegistry templates;
    // Declared last and so destroyed first, while the renderer and templates it was given pointers
    // to still exist.
    std::unique_ptr<ResourceManager> manager;
};

TEST_F(ResourceManagerTest, LaterRecordsWinWithinAndAcrossDatabases) {
    ResourceManager& rm = Manager();
    EXPECT_EQ(*rm.GetTextResource("dup", false), "second");  // Pictures come after the base groups
    EXPECT_EQ(*rm.GetTextResource("shared", false), "packaged");
    // nick is found in the bundled database alone, so it is unknown until Init. The second
    // argument keeps the expected miss out of the log.
    EXPECT_FALSE(rm.GetBaseResource<BaseResourceData>("nick", true));

    rm.Init();
    EXPECT_TRUE(rm.IsInited());
    EXPECT_EQ(*rm.GetTextResource("shared", false), "bundle");
    EXPECT_EQ(*rm.GetTextResource("nick", false), "Ann\nBob\n");

    // Init runs once: the database is not fetched again.
    const auto calls = bundles.calls.size();
    rm.Init();
    EXPECT_EQ(bundles.calls.size(), calls);

    // Records without an id, with an unknown kind or with a number beyond its range are skipped
    // with a line each.
    EXPECT_EQ(Count("a record is skipped"), 5);
}

TEST_F(ResourceManagerTest, RecordsComeBackWithTheirType) {
    ResourceManager& rm = Manager();
    rm.Init();
    auto tap = rm.GetBaseResource<SoundResourceData>("tap");
    ASSERT_TRUE(tap);
    EXPECT_FLOAT_EQ(tap->Volume, 0.5f);
    EXPECT_TRUE(rm.GetBaseResource<BaseResourceData>("tap"));
    // A record of another type gives nothing. The zero count at the end of the test shows that
    // this is not logged as an unknown id, since tap does exist.
    EXPECT_FALSE(rm.GetBaseResource<VisualEffectResourceData>("tap"));
    auto fx = rm.GetBaseResource<VisualEffectResourceData>("coin_effect");
    ASSERT_TRUE(fx);
    EXPECT_FLOAT_EQ(fx->Duration, 1.2f);
    EXPECT_EQ(Count("Can't found resource with ID"), 0);
}

// Which asset each kind of record resolves to, and what it asks of the bundle manager.
TEST_F(ResourceManagerTest, ResolvesEveryKindFromPackagedResourcesAndBundles) {
    ResourceManager& rm = Manager();
    rm.Init();
    rm.UnloadUnusedAssets();  // the database Init read is cached: start from an empty cache
    struct Case {
        const char* id;
        // The position of the asset's type among the alternatives of ResourceAsset, compared with
        // index() below.
        std::size_t kind;
        const char* bundleCall;  // "" when the asset is packaged
    };
    // After Init, "shared" points into the bundle and has to ask for it, while "dup" has no bundle
    // and must leave the call list empty. The middle part of a call is the last part of the path,
    // except for coin_atlas, where the atlas ui_icons is requested in place of the sprite.
    const Case cases[] = {
        {"shared", IResourceManager::IndexOf<std::string>(), "main/shared_bundle/Text"},
        {"dup", IResourceManager::IndexOf<std::string>(), ""},
        {"coin", IResourceManager::IndexOf<engine::Sprite>(), ""},
        {"star", IResourceManager::IndexOf<engine::Sprite>(), ""},
        {"tap", IResourceManager::IndexOf<engine::AudioClip>(), ""},
        {"hit", IResourceManager::IndexOf<engine::AudioClip>(), "sounds/hit/Audio"},
        {"curtain", IResourceManager::IndexOf<TemplateResource>(), ""},
        {"miss_fx", IResourceManager::IndexOf<TemplateResource>(), ""},
        {"glow", IResourceManager::IndexOf<MaterialResource>(), ""},
        {"pic_12", IResourceManager::IndexOf<TemplateResource>(), "pic_bundle/pic_12/ObjectTemplate"},
        {"coin_loose", IResourceManager::IndexOf<engine::Sprite>(), "ui/coin/Sprite"},
        {"coin_atlas", IResourceManager::IndexOf<engine::Sprite>(), "ui/ui_icons/SpriteAtlas"},
        {"main_resource_database", IResourceManager::IndexOf<ResourceDatabase>(),
         "main/main_resource_database/Json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Cleared for each case, so the comparison also fails on a second or an unrelated request.
        bundles.calls.clear();
        ResourceAsset asset = rm.GetResourceAsset(c.id, c.kind, false);
        EXPECT_EQ(asset.index(), c.kind);
        if (*c.bundleCall)
            EXPECT_EQ(bundles.calls, std::vector<std::string>{c.bundleCall});
        else
            EXPECT_TRUE(bundles.calls.empty());
    }
    EXPECT_EQ(Count("doesn't found"), 0);
}

TEST_F(ResourceManagerTest, AtlasSpritesAreCutFromTheirAtlas) {
    ResourceManager& rm = Manager();
    rm.Init();
    // Icons\coin with atlas ui_atlas: the atlas Icons\ui_atlas, sprite coin.
    auto coin = rm.GetResource<engine::Sprite>("coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->name, "coin");
    EXPECT_EQ(coin->rect, (engine::PixelRect{16, 0, 16, 8}));
    EXPECT_EQ(coin->texture->Width(), 64);
    EXPECT_FLOAT_EQ(coin->border.left, 1);
    // The atlas lists border as left, top, right, bottom: [1, 2, 3, 4] gives top 2 and bottom 4.
    EXPECT_FLOAT_EQ(coin->border.top, 2);
    EXPECT_FLOAT_EQ(coin->border.bottom, 4);
    // The atlas gives the pivot's y as 0.25 and the sprite stores it from the opposite edge: 1 -
    // 0.25 = 0.75.
    EXPECT_FLOAT_EQ(coin->pivot.y, 0.75f);
    // Sprites of one atlas share its texture.
    auto gemRecord = BaseResourceData("gem", "Icons\\gem", "", "ui_atlas", ResourceType::Sprite);
    // gem is in the atlas but in neither database, so the record is passed directly and no id
    // lookup takes place.
    auto gem = rm.GetResource<engine::Sprite>(gemRecord);
    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->texture, coin->texture);

    auto star = rm.GetResource<engine::Sprite>("star");
    ASSERT_TRUE(star);
    // A sprite without an atlas covers its whole picture, here 8 by 4 pixels.
    EXPECT_EQ(star->rect, (engine::PixelRect{0, 0, 8, 4}));

    auto bundled = rm.GetResource<engine::Sprite>("coin_atlas");
    ASSERT_TRUE(bundled);
    EXPECT_EQ(bundled->rect, (engine::PixelRect{0, 16, 8, 8}));
}

TEST_F(ResourceManagerTest, TemplatesInstantiateUnderAParent) {
    ResourceManager& rm = Manager();
    rm.Init();
    // A builder is chosen by the document's "format" value. This one names the child after the
    // "sprite" field, so the document in the bundle yields a child called coin.
    rm.RegisterDocumentBuilder("dovetide-effect", [](engine::Node& root, const nlohmann::json& doc) {
        root.CreateChild(doc["sprite"]);
    });
    engine::Node parent("Parent");
    auto registered = rm.GetResource<TemplateResource>("miss_fx");
    ASSERT_TRUE(registered);
    engine::Node* miss = registered->Instantiate(parent);
    ASSERT_TRUE(miss);
    // The instance is named after the last part of the path Effects\miss, not after the id
    // miss_fx.
    EXPECT_EQ(miss->Name(), "miss");
    EXPECT_TRUE(miss->Find("Particles"));

    auto document = rm.GetResource<TemplateResource>("coin_effect");
    ASSERT_TRUE(document);
    engine::Node* coin = document->Instantiate(parent);
    ASSERT_TRUE(coin);
    EXPECT_TRUE(coin->Find("coin"));
    // The instance keeps its source document in a component, so later code can read fields that
    // the builder did not use.
    ASSERT_TRUE(coin->GetComponent<TemplateDocument>());
    EXPECT_EQ((*coin->GetComponent<TemplateDocument>()->Document)["format"], "dovetide-effect");
}

TEST_F(ResourceManagerTest, APictureResolvesItsLayoutByItsResourceId) {
    Manager().Init();
    PictureData picture;
    picture.ResourceID = "pic_12";
    auto layout = picture.Get();
    ASSERT_TRUE(layout);
    // The same object comes back, not an equal copy, so the picture and the manager share one
    // cached layout.
    EXPECT_EQ(layout, Manager().GetResource<TemplateResource>("pic_12"));

    lines.clear();
    picture.ResourceID = "pic_missing";
    EXPECT_FALSE(picture.Get());
    EXPECT_EQ(Count("Resource with id pic_missing doesn't found"), 1);
}

TEST_F(ResourceManagerTest, NotFoundIsLoggedOnceOrIgnored) {
    ResourceManager& rm = Manager();
    rm.Init();
    lines.clear();

    EXPECT_FALSE(rm.GetResource<std::string>("no_such_id"));
    EXPECT_EQ(Count("Resource with id no_such_id doesn't found or has incorrect data"), 1);
    // The total is checked too: an unknown id must not also log the record lookup's own "Can't
    // found resource with ID" line.
    EXPECT_EQ(lines.size(), 1u);

    lines.clear();
    EXPECT_FALSE(rm.GetResource<std::string>("no_such_id", true));
    EXPECT_FALSE(rm.GetBaseResource<BaseResourceData>("no_such_id", true));
    EXPECT_TRUE(lines.empty());

    EXPECT_FALSE(rm.GetBaseResource<BaseResourceData>("no_such_id"));
    EXPECT_EQ(Count("Can't found resource with ID no_such_id"), 1);

    // A record whose asset cannot be had: the resolution warning names it, then the not-found line.
    lines.clear();
    EXPECT_FALSE(rm.GetTextResource("absent_text", false));
    // Bundle and atlas are empty for this record, which leaves the bare spaces in the expected
    // text.
    EXPECT_EQ(Count("Can't found resource with type Text, name absent_text, bundle , atlas "), 1);
    EXPECT_EQ(Count("Resource with id absent_text doesn't found"), 1);
    // A bundle that is not loaded gives nothing the same way.
    EXPECT_FALSE(rm.GetTextResource("not_loaded", true));
    // The flag silences the not-found line but not this warning, which concerns a record that
    // exists and whose asset cannot be had.
    EXPECT_EQ(Count("type Text, name not_loaded, bundle elsewhere, atlas "), 1);

    // An asset of another kind than asked for is nothing too.
    lines.clear();
    EXPECT_FALSE(rm.GetResource<engine::AudioClip>("shared"));
    EXPECT_EQ(Count("Resource with id shared doesn't found"), 1);
}

// Init is not called, so no database sits in the cache and the counts are exact: sprite, texture
// and text make 3.
TEST_F(ResourceManagerTest, UnreferencedAssetsAreReleasedEveryTenSecondsOfRealTime) {
    ResourceManager& rm = Manager();
    auto held = rm.GetResource<engine::Sprite>("star");  // the sprite and its texture
    ASSERT_TRUE(held);
    // The returned text is dropped at once, which leaves the cache as its last holder.
    EXPECT_TRUE(rm.GetTextResource("dup", false));
    EXPECT_EQ(rm.CachedAssetCount(), 3u);

    rt.GetClock().SetTimeScale(0);  // scaled time stands still; real time goes on
    rt.Step(10);
    EXPECT_EQ(rm.CachedAssetCount(), 3u);  // not more than 10 s yet
    // The total is now 10.01 seconds, past the limit. The sprite stays because held refers to it,
    // and the texture because the sprite does.
    rt.Step(0.01);
    EXPECT_EQ(rm.CachedAssetCount(), 2u);  // the text only the cache held is gone

    held.reset();
    rt.Step(5);
    EXPECT_EQ(rm.CachedAssetCount(), 2u);
    // The interval starts again after a release: 5 seconds are too few, 5 + 5.1 = 10.1 are enough.
    // The texture becomes free only once the sprite is gone, so one release has to go on until
    // nothing more can be dropped.
    rt.Step(5.1);
    EXPECT_EQ(rm.CachedAssetCount(), 0u);  // the sprite, then the texture it held
}

TEST_F(ResourceManagerTest, AssetsOfAnUnloadedBundleAreLoadedAgain) {
    ResourceManager& rm = Manager();
    rm.Init();
    auto first = rm.GetResource<engine::AudioClip>("hit");
    ASSERT_TRUE(first);
    EXPECT_EQ(rm.GetResource<engine::AudioClip>("hit"), first);  // cached

    // first still holds the clip, yet the cache must not hand it out once its bundle is unloaded.
    // The request goes to the bundle manager again, as the recorded call shows, and the unloaded
    // bundle has nothing to give.
    bundles.loaded["sounds"]->Unload(true);
    bundles.calls.clear();
    EXPECT_FALSE(rm.GetResource<engine::AudioClip>("hit", true));
    EXPECT_EQ(bundles.calls, std::vector<std::string>{"sounds/hit/Audio"});
}

TEST_F(ResourceManagerTest, AMissingOrDamagedPackagedDatabaseLeavesTheTableEmpty) {
    std::filesystem::remove(folder / "MainResourceDatabase.json");
    EXPECT_EQ(Manager().ResourceCount(), 0u);
    EXPECT_EQ(Count("Packaged resource database MainResourceDatabase not found"), 1);
    // The packaged file is read once per manager, so a new one is needed to see the damaged file.
    manager.reset();

    // The text breaks off inside a list and cannot be parsed. That is logged and leaves an empty
    // table; it does not throw.
    Write("MainResourceDatabase.json", "{\"BaseResources\": [");
    EXPECT_EQ(Manager().ResourceCount(), 0u);
    EXPECT_EQ(Count("Resource database MainResourceDatabase is not a JSON object"), 1);
}

TEST(ResourceRecords, CopiesCarryTheirFields) {
    SoundResourceData sound;
    sound.Id = "hit";
    sound.Path = "Sounds\\hit";
    sound.Bundle = "sounds";
    // Given a value so that its absence from the copy is visible: Copy leaves the atlas name
    // empty.
    sound.AtlasName = "not copied";
    sound.Type = ResourceType::Sound;
    sound.Volume = 0.3f;
    sound.Duration = 2;
    sound.SoundType = SoundType::Replica;
    sound.PlayMode = SoundPlaymode::Loop;
    sound.Offset = 0.5f;
    sound.FadeTime = 0.1f;
    sound.Position = {1, 2, 3};
    auto copy = sound.Copy();
    EXPECT_EQ(copy->Id, "hit");
    EXPECT_EQ(copy->Bundle, "sounds");
    EXPECT_TRUE(copy->AtlasName.empty());
    EXPECT_EQ(copy->SoundType, SoundType::Replica);
    EXPECT_EQ(copy->PlayMode, SoundPlaymode::Loop);
    EXPECT_FLOAT_EQ(copy->Offset, 0.5f);
    EXPECT_EQ(copy->Position, (engine::Vec3{1, 2, 3}));

    VisualEffectResourceData fx;
    fx.Id = "miss_effect";
    fx.Duration = 0.6f;
    fx.Type = ResourceType::ObjectTemplate;
    EXPECT_FLOAT_EQ(fx.Copy()->Duration, 0.6f);
    EXPECT_EQ(fx.Copy()->Id, "miss_effect");
}

// The cut is made after the last separator of either kind, so "Mixed/a\b" gives b and not a\b. A
// name without separators is returned whole.
TEST(ResourceRecords, LastSegmentFollowsBackslashesAndSlashes) {
    EXPECT_EQ(BaseResourceData::LastSegment("Pictures/level1/pic_12"), "pic_12");
    EXPECT_EQ(BaseResourceData::LastSegment("Icons\\coin"), "coin");
    EXPECT_EQ(BaseResourceData::LastSegment("Mixed/a\\b"), "b");
    EXPECT_EQ(BaseResourceData::LastSegment("plain"), "plain");
}

}  // namespace
