// The bundle manager against the local game server serving the generated content.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "BootWorld.h"
#include "bundles/AtlasHolder.h"
#include "bundles/ImageRequester.h"
#include "core/IUIPopupManager.h"
#include "core/InformPopupData.h"
#include "data/LevelData.h"
#include "engine/bundle/BundleArchive.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Image.h"
#include "engine/scene/Scene.h"
#include "tests/support/ScriptedServer.h"

namespace boot_test {
namespace {

// Runs the bundle manager through whole client runs against files served from disk. A first run
// fills the cache, the test changes the served files or the cached ones, and NewManager starts
// another run over the same cache folder. The clock moves only through StepUntil and StepFor, and
// the served configuration has to be in place before Initialize because it carries the server's
// address. Outcomes are read from the recorded fetches, the captured log and the loader's cached
// versions. The last test stands apart: it checks sprite lookup over several atlases and needs no
// server.
class BundleManagerTest : public BootWorld {
  protected:
    // Waits for the resource manager as well as the main bundles, so a test starts with both
    // ready. A failed ASSERT in here leaves only Boot; the calling test carries on after it.
    void Boot() {
        UseServedConfig();
        manager->Initialize("ZZ");
        ASSERT_TRUE(StepUntil([this] { return MainBundlesLoaded() && resources->IsInited(); }));
    }

    // One round holds all the pictures, and each picture carries only a ResourceID, which doubles
    // as the name of the bundle to load.
    std::shared_ptr<LevelData> Level(std::vector<std::string> pictureIds) {
        auto level = std::make_shared<LevelData>();
        level->Rounds = std::make_shared<std::vector<std::shared_ptr<RoundData>>>();
        auto round = std::make_shared<RoundData>();
        round->Pictures = std::make_shared<std::vector<PictureData>>();
        for (auto& id : pictureIds) {
            PictureData picture;
            picture.ResourceID = id;
            round->Pictures->push_back(picture);
        }
        level->Rounds->push_back(round);
        return level;
    }

    // Serves a new `name` bundle (one text entry) and a platform bundle whose manifest lists it.
    engine::BundleHash ReplaceOnServer(const std::string& name) {
        // The entry is stored as changed.txt and asked for later as "changed", without the
        // extension.
        engine::BundleArchiveWriter bundle;
        bundle.Add("changed.txt", std::string_view("a new version"));
        const engine::Bytes bytes = *bundle.Finish();
        EXPECT_TRUE(engine::WriteFileBytes(bundlesDir / name, bytes));
        auto platform = engine::BundleLoader::LoadFromFile("android", bundlesDir / "android");
        // Starting from the served manifest keeps the hashes of the other bundles as they were,
        // which is what lets a test expect those to come from the cache.
        auto manifest = engine::BundleManifest::Parse(
            platform->LoadText(engine::BundleManifest::ASSET_NAME)->Text(), "android");
        // Taken over the very bytes written to disk, so the manifest entry and the served file
        // agree.
        const engine::BundleHash hash = engine::BundleHash::Of(bytes);
        manifest->Set(name, hash);
        engine::BundleArchiveWriter writer;
        writer.Add("assetbundlemanifest.json", manifest->ToJson());
        EXPECT_TRUE(engine::WriteFileBytes(bundlesDir / "android", *writer.Finish()));
        return hash;
    }
};

TEST_F(BundleManagerTest, ColdBootDownloadsEverythingAndWarmBootOnlyTheManifest) {
    Boot();
    // Cold: the platform bundle once (without a cached copy of a previous run, that download is
    // the current manifest) and the main bundles once each; nothing is evicted.
    EXPECT_EQ(Fetches("android"), 1);
    // Exact counts: a second fetch of the same bundle would fail here just as a missing one would.
    for (const char* name : {"main", "ui", "sounds"}) EXPECT_EQ(Fetches(name), 1) << name;
    EXPECT_EQ(log.Count(" was cleaned"), 0);
    EXPECT_TRUE(resources->IsInited());
    EXPECT_TRUE(manager->GetAsset("main", "localization", engine::AssetKind::Text));

    // Clears the recorded fetches and makes a new loader over the same cache folder, so what
    // follows counts the second run alone.
    NewManager();
    manager->Initialize("ZZ");
    ASSERT_TRUE(StepUntil([this] { return MainBundlesLoaded(); }));
    EXPECT_EQ(fetched, std::vector<std::string>{"android"});
}

TEST_F(BundleManagerTest, ChangedBundleIsEvictedAndDownloadedTheOthersComeFromTheCache) {
    Boot();
    // The old version of sounds is cached by now. The change has to be on the server before the
    // next Initialize, which reads the manifest.
    const engine::BundleHash fresh = ReplaceOnServer("sounds");
    NewManager();
    manager->Initialize("ZZ");
    ASSERT_TRUE(StepUntil([this] { return MainBundlesLoaded(); }));
    // Order counts too: the platform bundle has to arrive first, since its manifest is what shows
    // that sounds has changed.
    EXPECT_EQ(fetched, (std::vector<std::string>{"android", "sounds"}));
    EXPECT_EQ(log.Count("sounds was cleaned"), 1);
    // A list of exactly one hash proves two things, that the new version was stored and that the
    // old one is gone.
    EXPECT_EQ(loader->CachedVersions("sounds"), std::vector<engine::BundleHash>{fresh});
    EXPECT_TRUE(manager->GetAsset("sounds", "changed", engine::AssetKind::Text));
}

// A bundle the new manifest no longer lists goes from the cache; a cached one it still lists
// unchanged stays.
TEST_F(BundleManagerTest, ABundleRemovedFromTheManifestIsEvicted) {
    Boot();
    bool preloaded = false;
    manager->PreloadLevel(
        Level({"picture_001", "picture_002"}), [&](const std::vector<std::string>&) { preloaded = true; },
        nullptr);
    ASSERT_TRUE(StepUntil([&] { return preloaded; }));
    // Without this check the empty list expected at the end would prove nothing, as the picture
    // might never have been cached.
    ASSERT_FALSE(loader->CachedVersions("picture_001").empty());
    const auto kept = loader->CachedVersions("picture_002");
    ASSERT_FALSE(kept.empty());

    auto platform = engine::BundleLoader::LoadFromFile("android", bundlesDir / "android");
    const auto served = engine::BundleManifest::Parse(
        platform->LoadText(engine::BundleManifest::ASSET_NAME)->Text(), "android");
    // Only the manifest loses picture_001; its file stays in the served folder. The eviction
    // therefore has to come from comparing the cache with the manifest, not from a failed
    // download.
    engine::BundleManifest without;
    for (const auto& name : served->GetAllAssetBundles())
        if (name != "picture_001") without.Set(name, *served->GetAssetBundleHash(name));
    engine::BundleArchiveWriter writer;
    writer.Add("assetbundlemanifest.json", without.ToJson());
    ASSERT_TRUE(engine::WriteFileBytes(bundlesDir / "android", *writer.Finish()));

    NewManager();
    manager->Initialize("ZZ");
    ASSERT_TRUE(StepUntil([this] { return MainBundlesLoaded(); }));
    EXPECT_EQ(log.Count("picture_001 was cleaned"), 1);
    EXPECT_TRUE(loader->CachedVersions("picture_001").empty());
    EXPECT_EQ(log.Count("picture_002 was cleaned"), 0);
    // The same list of versions as before the second run: neither dropped nor replaced.
    EXPECT_EQ(loader->CachedVersions("picture_002"), kept);
}

TEST_F(BundleManagerTest, DamagedCachedBundleIsFetchedAgain) {
    Boot();
    const auto versions = loader->CachedVersions("main");
    // The path below uses versions[0], so exactly one cached version is required. A cached file
    // lies at cache/name/hash.bundle.
    ASSERT_EQ(versions.size(), 1u);
    const fs::path file = dir / "cache" / "main" / (versions[0].ToString() + ".bundle");
    auto bytes = *engine::ReadFileBytes(file);
    // Flips one byte in the middle. The file keeps its size and its name with the old hash, so the
    // damage shows only in its contents.
    bytes[bytes.size() / 2] ^= 0xFF;
    ASSERT_TRUE(engine::WriteFileBytes(file, bytes));

    NewManager();
    manager->Initialize("ZZ");
    ASSERT_TRUE(StepUntil([this] { return MainBundlesLoaded(); }));
    EXPECT_EQ(fetched, (std::vector<std::string>{"android", "main"}));
}

TEST_F(BundleManagerTest, PlatformBundleIsRequestedAgainWithGrowingPausesUntilItArrives) {
    // Both paths lie under the same temporary folder, so the rename is a plain move and the bundle
    // can be put back unchanged later.
    fs::rename(bundlesDir / "android", dir / "android.away");
    UseServedConfig();
    manager->Initialize("ZZ");
    // Nine seconds end well after the fifth attempt at 7.5 s. The pauses so far are 0.5, 1, 2 and
    // 4 s; one more doubling would put the sixth attempt at about 15.5 s, so the count is not
    // taken near an edge.
    StepFor(9);
    EXPECT_FALSE(manager->Initialized());
    // Attempts at about 0, 0.5, 1.5, 3.5 and 7.5 s.
    EXPECT_EQ(Fetches("android"), 5);
    fs::rename(dir / "android.away", bundlesDir / "android");
    // The default limit of 6000 frames at 1/30 s gives 200 s on the stepped clock, room enough for
    // a further long pause.
    EXPECT_TRUE(StepUntil([this] { return MainBundlesLoaded(); }));
}

TEST_F(BundleManagerTest, LevelPicturesArePreloadedAndUnloadedWithTheirCache) {
    Boot();
    std::vector<std::string> arrived, all;
    // An unknown picture must not hold up the level: the completion handler still runs, with the
    // names of the two that exist.
    auto level = Level({"picture_001", "picture_002", "no_such_picture"});
    manager->PreloadLevel(
        level, [&](const std::vector<std::string>& names) { all = names; },
        [&](const std::string& name) { arrived.push_back(name); });
    ASSERT_TRUE(StepUntil([&] { return !all.empty(); }));
    EXPECT_EQ(all, (std::vector<std::string>{"picture_001", "picture_002"}));
    // The handler for single bundles ran once for each name, in the order the final list gives.
    EXPECT_EQ(arrived, all);
    EXPECT_EQ(log.Count("Can't preload bundle from base resource no_such_picture. Base resource with "
                        "no_such_picture id doesn't exist"),
              1);
    EXPECT_EQ(manager->GetLoadingProgressForBundle("picture_001"), 1.0f);

    // A preload of a level that is already in memory downloads nothing.
    fetched.clear();
    // Has to be emptied, or the wait below would end at once on the names left from the first
    // preload.
    all.clear();
    manager->PreloadLevel(
        level, [&](const std::vector<std::string>& names) { all = names; }, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !all.empty(); }));
    EXPECT_TRUE(fetched.empty());

    // The level still contains the unknown picture, so unloading has to cope with a name that was
    // never loaded.
    manager->UnloadLevel(*level);
    for (const char* name : {"picture_001", "picture_002"}) {
        EXPECT_EQ(manager->GetLoadingProgressForBundle(name), 0.0f) << name;
        EXPECT_TRUE(loader->CachedVersions(name).empty()) << name;
        EXPECT_FALSE(manager->IsBundleLoaded(name));
    }
    EXPECT_EQ(log.Count("Cache was cleanded for picture_001"), 1);
}

TEST_F(BundleManagerTest, BundleMissingOnTheServerIsReloadedUntilItArrives) {
    Boot();
    // The manifest read during Boot still lists the picture, so the manager knows its hash and
    // keeps asking for a file the server does not have.
    fs::rename(bundlesDir / "picture_003", dir / "picture_003.away");
    bool done = false;
    manager->PreloadLevel(
        Level({"picture_003"}), [&](const std::vector<std::string>&) { done = true; }, nullptr);
    StepFor(5);
    EXPECT_FALSE(done);
    EXPECT_LT(manager->GetLoadingProgressForBundle("picture_003"), 1.0f);
    // Two failures are enough to show a repeated attempt. A lower bound leaves the exact pauses
    // open.
    EXPECT_GE(log.Count("Bundle with name: picture_003 wasn't loaded."), 2);
    fs::rename(dir / "picture_003.away", bundlesDir / "picture_003");
    EXPECT_TRUE(StepUntil([&] { return done; }));
    EXPECT_TRUE(manager->IsBundleLoaded("picture_003"));
}

TEST_F(BundleManagerTest, ASecondRequestForANameJoinsTheRunningDownloadOfTheSameVersion) {
    Boot();
    // The same version: the second request joins the running download; both end with it.
    const auto hash = *manager->Manifest()->GetAssetBundleHash("picture_004");
    // Both routines start before a frame is stepped, so the second finds the first still under
    // way.
    auto first = manager->Host()->Start(manager->LoadBundleWrapper("picture_004", hash));
    auto second = manager->Host()->Start(manager->LoadBundleWrapper("picture_004", hash));
    ASSERT_TRUE(StepUntil([&] { return manager->IsBundleLoaded("picture_004"); }));
    // The bundle can count as loaded before both routines have returned; the extra half second
    // lets them finish before their state is checked.
    StepFor(0.5);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(Fetches("picture_004"), 1);
    EXPECT_EQ(log.Count("Trying to cache already downloaded bundle"), 0);
    // A request for a loaded bundle does nothing.
    fetched.clear();
    manager->Host()->Start(manager->LoadBundleWrapper("picture_004", hash));
    StepFor(0.2);
    EXPECT_TRUE(fetched.empty());
}

TEST_F(BundleManagerTest, SlowPictureDownloadsAndRepeatedPreloadsLoadEverythingFetchingEachOnce) {
    Boot();
    // The level's pictures come slowly from the scripted server, in pieces; a profile (and with it
    // a preload of the level) arrives again while each of them is downloading.
    test::ScriptedServer slow;
    const std::vector<std::string> pictures = {"picture_001", "picture_002", "picture_003"};
    const std::string folder = "/android-" + std::string(DOVETIDE_VERSION) + "/";
    for (const auto& name : pictures) {
        const auto bytes = engine::ReadFileBytes(bundlesDir / name);
        ASSERT_TRUE(bytes) << name;
        // Each body comes in four chunks with a pause of 0.05 s between them, which leaves time
        // for another preload to arrive in the middle of a download.
        slow.Script(folder + name, {.body = std::string(bytes->begin(), bytes->end()),
                                    .contentType = "application/octet-stream",
                                    .chunks = 4,
                                    .chunkPauseSeconds = 0.05});
    }
    // Set only after Boot, so the main bundles came from the game server. The fetcher looks at
    // routeUrl on each call, so no new manager is needed. Only the part after the last slash is
    // kept, and the scripted folder is put before it.
    routeUrl = [&slow, folder](const std::string& url) {
        return slow.Url(folder + url.substr(url.rfind('/') + 1));
    };
    auto allLoaded = [&] {
        for (const auto& name : pictures)
            if (!manager->IsBundleLoaded(name)) return false;
        return true;
    };
    const auto level = Level(pictures);
    std::size_t seen = 0;
    // Ends as soon as the pictures are loaded; the limit of 40 keeps a manager that never finishes
    // from looping forever.
    for (int preload = 0; preload < 40 && !allLoaded(); ++preload) {
        manager->PreloadLevel(level, {}, {});
        // The next preload comes once a download is under way.
        StepUntil([&] { return slow.RequestCount() > seen || allLoaded(); }, 3000, 0.01);
        seen = slow.RequestCount();
        StepFor(0.05, 0.01);
    }
    ASSERT_TRUE(StepUntil(allLoaded, 3000)) << "requests: " << slow.RequestCount();
    for (const auto& name : pictures) {
        // One request per picture, however many preloads were made.
        EXPECT_EQ(slow.RequestCount(folder + name), 1u) << name;
        EXPECT_EQ(manager->GetLoadingProgressForBundle(name), 1.0f) << name;
    }
    EXPECT_EQ(log.Count("wasn't loaded"), 0);
}

namespace {
// Makes `folder` one the process may not change (immutable for root, read-only otherwise), or
// undoes it; false when this file system cannot.
bool SetReadOnly(const fs::path& folder, bool readOnly) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        int flags = 0;
        // Reads the current flags first and changes one bit, so other attributes of the folder
        // survive. The immutable flag is tried first because root passes over permission bits;
        // setting it needs a privilege that an ordinary user lacks.
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = readOnly ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            const bool set = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
            ::close(fd);
            if (set) return true;
        } else {
            ::close(fd);
        }
    }
    // Reached when the flag cannot be set. For root chmod succeeds without stopping later writes,
    // so a true result alone does not prove the folder is protected.
    return ::chmod(folder.c_str(), readOnly ? 0555 : 0755) == 0;
}
}  // namespace

TEST_F(BundleManagerTest, ACacheThatCannotBeClearedIsReportedOnceAndTheGamePlaysFromTheNetwork) {
    Boot();
    // A new run on a cache it may not change: the cached manifest cannot be dropped.
    const fs::path platformCache = dir / "cache" / "android";
    ASSERT_TRUE(fs::is_directory(platformCache));
    ASSERT_TRUE(SetReadOnly(platformCache, true));
    std::error_code ec;
    // Tries the protection out by deleting a cached file. If that succeeds the folder is still
    // writable, the case cannot be set up here, and the test is skipped.
    fs::remove(fs::directory_iterator(platformCache)->path(), ec);
    if (!ec) {
        SetReadOnly(platformCache, false);
        GTEST_SKIP() << "this file system cannot make a folder read-only";
    }
    struct Popups : IUIPopupManager {
        std::vector<std::string> messages;
        UIBasePopup* ShowPopup(UIpopupType, std::any data, int, Callback, Callback, double, int) override {
            // The pointer form of any_cast gives null for another type instead of throwing, so
            // popups with other data are passed over.
            if (auto* inform = std::any_cast<InformPopupData>(&data)) messages.push_back(inform->messageKey);
            return nullptr;
        }
        void HideAll() override {}
    } popups;
    entry.popupManager = &popups;
    NewManager();
    UseServedConfig();
    manager->Initialize("ZZ");
    // Kept in a variable, not asserted here: a fatal assertion would leave the test before the
    // steps below that put the shared state back. The limit of 600 frames is 20 s on the stepped
    // clock.
    const bool ready = StepUntil([this] { return MainBundlesLoaded(); }, 600);
    Entry::SetIsGameLoaded(true);  // the warning shows once the game is loaded
    StepFor(0.1);
    Entry::SetIsGameLoaded(false);
    // The popup recorder is local to this test while entry belongs to the fixture and lives
    // longer, so the pointer must not stay behind.
    entry.popupManager = nullptr;
    SetReadOnly(platformCache, false);
    ASSERT_TRUE(ready) << "the manager never got ready on a cache it cannot clear";
    EXPECT_TRUE(manager->IsCacheNotWritable());
    // Once, although the fresh manifest could not be cached either.
    EXPECT_EQ(log.Count("The bundle cache cannot be written or cleared"), 1);
    EXPECT_EQ(popups.messages, std::vector<std::string>{"data_folder_not_writable"});
    // The current manifest came from the server, past the cached copy.
    EXPECT_EQ(Fetches("android"), 1);
}

TEST_F(BundleManagerTest, LoadAskedBeforeReadinessRunsOnceReadyAndTheCallerDoesNotWait) {
    UseServedConfig();
    std::vector<std::string> loaded;
    // Start runs a routine up to its first pause without a frame being stepped. This one is
    // already finished when Start returns, so the load is kept for later and the caller is not
    // held.
    auto handle = manager->Host()->Start(manager->LoadBundlesOrdered(
        {"picture_005"}, [&](const std::string& name) { loaded.push_back(name); }));
    EXPECT_FALSE(handle.IsRunning());
    // Stays empty if the handler never runs, which tells that case apart from a handler that ran
    // too early and saw false.
    std::optional<bool> readyInHandler;
    manager->SubscribeOnManagerReady([&] { readyInHandler = manager->Initialized(); });
    manager->Initialize("ZZ");
    ASSERT_TRUE(StepUntil([&] { return !loaded.empty(); }));
    EXPECT_EQ(loaded, std::vector<std::string>{"picture_005"});
    EXPECT_EQ(readyInHandler, std::optional<bool>(true)) << "handlers ran before the manager was ready";
}

TEST_F(BundleManagerTest, AssetOfABundleNotLoadedGivesNothingAndTwoErrors) {
    // Boot is not called, so no bundle is loaded. The lookup reports the missing bundle and then
    // the missing asset, each once, and returns nothing.
    EXPECT_FALSE(manager->GetAsset("ui", "logo", engine::AssetKind::Sprite));
    EXPECT_EQ(log.Count("Bundle ui wasn't loaded!"), 1);
    EXPECT_EQ(log.Count("There is no asset logo in bundle ui"), 1);
    EXPECT_EQ(manager->LoadProgress(), 1.0f);  // no configuration: no main bundles to wait for
}

TEST(AtlasHolderTest, FirstAtlasWithTheNameWinsAndUnknownNamesAreReported) {
    engine::NullRenderer renderer{{64, 64}};
    // The width serves as a mark: it tells which atlas a sprite came from when two share a name.
    auto sprite = [](const char* name, int w) {
        auto s = std::make_shared<engine::Sprite>();
        s->name = name;
        s->rect = {0, 0, w, w};
        return s;
    };
    auto first = std::make_shared<engine::SpriteRegistry>(renderer);
    auto second = std::make_shared<engine::SpriteRegistry>(renderer);
    first->Add(sprite("coin", 1));
    second->Add(sprite("coin", 2));
    second->Add(sprite("star", 3));

    engine::Scene scene;
    engine::Node& node = scene.Root().CreateChild("holder");
    // The order of this list decides between equal names: coin is in both atlases and comes back
    // with width 1, while star is found only in the second, with width 3.
    auto& holder = node.AddComponent<AtlasHolder>(std::vector<AtlasHolder::Atlas>{first, second});
    EXPECT_EQ(holder.RequestImage("coin")->rect.w, 1);
    EXPECT_EQ(holder.RequestImage("star")->rect.w, 3);
    EXPECT_TRUE(holder.ContainsSprite("star"));
    EXPECT_FALSE(holder.ContainsSprite("moon"));
    // Capturing starts here, so the count below covers this one failed request and not the lookups
    // above.
    LogCapture log;
    EXPECT_FALSE(holder.RequestImage("moon"));
    EXPECT_EQ(log.Count("Can't find sprite: moon"), 1);

    engine::Node& image = scene.Root().CreateChild("image");
    // No Image is added by hand and no frame is stepped, so the requester has to add the Image and
    // set its sprite while it is being attached.
    image.AddComponent<ImageRequester>(&holder, "star");
    ASSERT_TRUE(image.GetComponent<engine::Image>());
    EXPECT_EQ(image.GetComponent<engine::Image>()->GetSprite()->rect.w, 3);
}

}  // namespace
}  // namespace boot_test
