// The bundle format, the versioned cache and typed asset loading.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundleArchive.h"
#include "engine/bundle/BundleLoader.h"
#include "engine/bundle/BundleManifest.h"
#include "engine/log/PlatformLog.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Gathers the messages of every channel but Info, so warnings count as well as errors. The
// listener holds `this`, which ties the object to the place where it was built.
struct LogCapture {
    std::vector<std::string> errors;
    ScopedLogListener listener{[this](LogChannel c, std::string_view m) {
        if (c != LogChannel::Info) errors.emplace_back(m);
    }};
    bool Mentions(std::string_view text) const {
        for (const auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }
};

// One entry for each kind of asset the tests load. The names `icons.png` and `icons.atlas.json`
// share a stem on purpose, and the atlas refers to the PNG as its texture. The PNG and WAV
// contents are only a few bytes long, enough for tests that check sizes and do not decode.
Bytes SampleBundle() {
    BundleArchiveWriter w;
    w.Add("layout.json", std::string_view(R"({"id": 1})"));
    w.Add("localization.tsv", std::string_view("KEY\tEN\tRU\nhi\tHello\tПривет\n"));
    w.Add("hit.wav", std::string_view("RIFF...."));
    w.Add("icons.png", Bytes{0x89, 'P', 'N', 'G'});
    w.Add("icons.atlas.json", std::string_view(R"({"texture": "icons.png", "width": 64, "height": 32,
              "sprites": {"coin": {"x": 0, "y": 0, "w": 32, "h": 32}, "star": {"x": 32, "y": 0, "w": 32, "h": 32,
              "border": [1, 2, 3, 4]}}})"));
    // Finish gives a result that may be empty. It is dereferenced unchecked here, as these entries
    // are expected to pack.
    return *w.Finish();
}

class TempFolder {
  public:
    test::TempDir dir{"dovetide-bundle"};
    // Initialised from `dir`, so it has to stay declared after it.
    fs::path path = dir.Path();
};

// Serves one byte string for any address and counts the fetches.
struct CountingServer {
    Bytes body;
    int status = 200;
    int fetches = 0;
    // The returned function holds `this`, so the server must outlive every loader that uses it.
    // The tests declare it before the loader for that reason.
    BundleFetcher Fetcher() {
        return [this](const std::string&) -> std::unique_ptr<BundleFetch> {
            ++fetches;
            // A fetch that is finished from the start, so a request on this server is done as soon
            // as Request returns and no frames need to run.
            struct Done : BundleFetch {
                BundleFetchResult r;
                bool IsDone() override { return true; }
                float Progress() override { return 1; }
                BundleFetchResult TakeResult() override { return r; }
            };
            auto f = std::make_unique<Done>();
            // The body is copied into each fetch, so taking one result leaves the server able to
            // answer again.
            f->r = {true, status, body, ""};
            return f;
        };
    }
};

TEST(BundleArchive, SameEntriesGiveTheSameBytesWhateverTheOrderOfAdding) {
    BundleArchiveWriter a, b;
    // The two writers get the same entries in opposite order. Equal output matters because a
    // version is the hash of the bundle's bytes: the same content must give the same version.
    a.Add("x.json", std::string_view("{}"));
    a.Add("y.png", Bytes(1000, 7));
    b.Add("y.png", Bytes(1000, 7));
    b.Add("x.json", std::string_view("{}"));
    EXPECT_EQ(*a.Finish(), *b.Finish());
}

TEST(AssetBundle, LoadsEveryKindByNameWithOrWithoutExtension) {
    auto bundle = AssetBundle::FromBytes("sample", SampleBundle());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->LoadTemplate("layout")->json["id"], 1);
    EXPECT_EQ(bundle->LoadJson("layout.json")->json["id"], 1);
    EXPECT_EQ(bundle->LoadText("localization")->Text().substr(0, 3), "KEY");
    // Eight is the length of the stored text: the asset holds the entry's raw bytes, not decoded
    // audio.
    EXPECT_EQ(bundle->LoadAudio("hit")->bytes.size(), 8u);
    EXPECT_EQ(bundle->LoadTexture("icons")->bytes.size(), 4u);
    // The stem `icons` fits both the PNG and the atlas, so the kind that is asked for decides
    // which entry is taken.
    auto atlas = bundle->LoadSpriteAtlas("icons");
    ASSERT_TRUE(atlas && atlas->atlas);
    EXPECT_EQ(atlas->atlas->sprites.size(), 2u);
    auto star = bundle->LoadSprite("star");  // found inside the atlas
    ASSERT_TRUE(star && star->rect);
    EXPECT_EQ(star->rect->x, 32);
    EXPECT_EQ(star->rect->border[3], 4);
    // A sprite from an atlas carries the bytes of the atlas's texture, here the four bytes of
    // `icons.png`.
    EXPECT_EQ(star->bytes.size(), 4u);
}

TEST(AssetBundle, MissingAssetsAndWrongKindsGiveNothingAndNameTheBundle) {
    auto bundle = AssetBundle::FromBytes("sample", SampleBundle());
    ASSERT_TRUE(bundle);
    LogCapture log;
    EXPECT_FALSE(bundle->LoadText("nothing_here"));
    EXPECT_FALSE(bundle->LoadAudio("layout"));  // a JSON is not a clip
    EXPECT_FALSE(bundle->LoadSprite("moon"));   // in no atlas
    // One message for each of the three failed loads, and none of them throws.
    EXPECT_EQ(log.errors.size(), 3u);
    EXPECT_TRUE(log.Mentions("Bundle sample"));
}

TEST(SpriteAtlas, MembersOfTheWrongKindOrBeyondTheirRangeGiveNoAtlasAndNeverThrow) {
    // Wraps one sprite's JSON in an otherwise valid atlas, so a refusal can come only from that
    // sprite.
    const auto parse = [](const std::string& sprite) {
        return SpriteAtlas::FromJson(
            "icons",
            nlohmann::json::parse(R"({"texture": "icons.png", "sprites": {"coin": )" + sprite + "}}"));
    };
    const auto good =
        parse(R"({"x": 1, "y": 2.0, "w": 3, "h": null, "pivot": [0, 1], "border": [1, 2, 3, 4]})");
    ASSERT_TRUE(good);
    // 2.0 is accepted for a whole-number member because nothing is lost, while 2.5 is refused
    // below.
    EXPECT_EQ(good->sprites.at(0).y, 2);
    EXPECT_EQ(good->sprites.at(0).h, 0);  // null keeps the default
    EXPECT_EQ(good->sprites.at(0).border[3], 4);
    // Wrong types, a fraction and numbers out of range. 4294967296 is 2^32 and would turn into 0
    // if it were cut to 32 bits, -3000000000 lies below the smallest 32-bit int, and 1e300 does
    // not fit a float. One bad element inside an array is enough to refuse the atlas.
    for (const char* sprite :
         {R"({"x": "1"})", R"({"w": 2.5})", R"({"h": 1e20})", R"({"x": 4294967296})", R"({"y": -3000000000})",
          R"({"border": [0, 0, 0, 1e20]})", R"({"border": [0, "1", 0, 0]})", R"({"border": "wide"})",
          R"({"pivot": ["a", 0]})", R"({"pivot": [1e300, 0]})", R"({"pivot": 0.5})", "7"}) {
        SCOPED_TRACE(sprite);
        // The inner check sees that there is no atlas, the outer one that this was reported by an
        // empty result and not by an exception.
        EXPECT_NO_THROW(EXPECT_FALSE(parse(sprite)));
    }
    // The atlas's own size obeys the same range rule as its sprites, even when it has no sprites
    // at all.
    EXPECT_FALSE(SpriteAtlas::FromJson(
        "icons", nlohmann::json::parse(R"({"texture": "icons.png", "width": 6e61, "sprites": {}})")));
}

TEST(AssetBundle, UnloadWithAssetsReleasesWhatWasTakenWithoutKeepsIt) {
    for (bool withAssets : {false, true}) {
        auto bundle = AssetBundle::FromBytes("sample", SampleBundle());
        auto text = bundle->LoadText("localization");
        // The flag decides only the fate of assets already handed out. In both cases the bundle
        // itself is finished, and the load below must fail.
        bundle->Unload(withAssets);
        EXPECT_EQ(text->IsReleased(), withAssets);
        EXPECT_FALSE(text->bytes.empty());  // the caller's copy stays readable either way
        LogCapture log;
        EXPECT_FALSE(bundle->LoadText("localization"));
    }
}

TEST(BundleArchive, DamagedArchivesAreRefusedWithTheBundleName) {
    BundleArchiveWriter w;
    w.Add("a.png", Bytes(4000, 'a'));  // stored: its bytes sit in the archive as they are
    Bytes good = *w.Finish();
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    Bytes flipped = good;
    // XOR with 0xFF changes every bit, so the byte is sure to differ. Offset 2000 is about the
    // middle of the 4000 stored bytes.
    flipped[2000] ^= 0xFF;  // inside the entry's data: its checksum fails
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}}, {"garbage", Bytes(100, 'x')}, {"truncated", truncated}, {"flipped", flipped}};
    for (const auto& [name, bytes] : cases) {
        // A new capture for each case, so a message from an earlier archive cannot satisfy this
        // one.
        LogCapture log;
        EXPECT_FALSE(AssetBundle::FromBytes(name, bytes)) << name;
        EXPECT_TRUE(log.Mentions(std::string("Bundle ") + name)) << name;
    }
}

// An archive with much to inflate is read by several workers: every entry comes back byte for
// byte, and damage inside any one of them still refuses the whole archive.
TEST(BundleArchive, ALargeArchiveReadsWholeAndDamageAnywhereRefusesIt) {
    BundleArchiveWriter w;
    std::vector<Bytes> contents;
    // A fixed start value gives the same bytes on every run, so a failure can be repeated.
    std::uint32_t seed = 7;
    for (int e = 0; e < 9; ++e) {
        // Sizes run from 300000 to 308000 bytes, all different, so entries swapped between workers
        // would show up in the comparison.
        Bytes data(300000 + 1000 * e);
        for (auto& b : data) {  // text-like bytes: they deflate, but not to nothing
            seed = seed * 1664525u + 1013904223u;
            // Takes the top byte of the generator, since its low bits repeat in short cycles, and
            // maps it to the letters a to p. Sixteen equally likely letters need about four bits
            // each, so the data shrinks to roughly half.
            b = static_cast<std::uint8_t>('a' + (seed >> 24) % 16);
        }
        w.Add("sound_" + std::to_string(e) + ".wav", data);
        // The move comes after Add, which still needs the data. `contents` keeps the originals for
        // the comparison.
        contents.push_back(std::move(data));
    }
    w.Add("tiny.txt", std::string_view("x"));
    const Bytes good = *w.Finish();
    auto archive = BundleArchive::FromBytes("sounds", good);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->EntryNames().size(), 10u);
    for (int e = 0; e < 9; ++e) {
        const Bytes* read = archive->Find("sound_" + std::to_string(e) + ".wav");
        ASSERT_TRUE(read) << e;
        EXPECT_EQ(*read, contents[static_cast<std::size_t>(e)]) << e;
    }
    // Fractions of the archive's length. With nine entries of nearly equal size they land far
    // apart, so the damage hits different entries.
    for (double at : {0.1, 0.5, 0.85}) {
        Bytes damaged = good;
        damaged[static_cast<std::size_t>(static_cast<double>(damaged.size()) * at)] ^= 0x5A;
        LogCapture log;
        EXPECT_FALSE(BundleArchive::FromBytes("sounds", damaged)) << at;
        EXPECT_TRUE(log.Mentions("Bundle sounds")) << at;
    }
}

TEST(BundleManifest, RoundTripsAndRefusesBadText) {
    BundleManifest m;
    auto h = BundleHash::Of(std::string_view("abc"));
    EXPECT_EQ(h.ToString(), "900150983cd24fb0d6963f7d28e17f72");  // MD5 of "abc"
    m.Set("ui", h);
    m.Set("main", BundleHash{});
    auto back = BundleManifest::Parse(m.ToJson(), "android");
    ASSERT_TRUE(back);
    // Names come back sorted, not in the order of the Set calls.
    EXPECT_EQ(back->GetAllAssetBundles(), (std::vector<std::string>{"main", "ui"}));
    EXPECT_EQ(back->GetAssetBundleHash("ui"), h);
    // An unknown name gives an empty result, which can be told apart from `main`, whose stored
    // hash is the default one.
    EXPECT_FALSE(back->GetAssetBundleHash("pictures"));
    // In turn: no text at all, an array at the top, a number in place of the list, a hash of 2
    // digits where 32 are needed, and an entry without a name.
    for (const char* bad :
         {"", "[]", "{\"bundles\": 3}", "{\"bundles\": [{\"name\": \"a\", \"hash\": \"12\"}]}",
          "{\"bundles\": [{\"hash\": \"900150983cd24fb0d6963f7d28e17f72\"}]}"}) {
        LogCapture log;
        EXPECT_FALSE(BundleManifest::Parse(bad, "android")) << bad;
        EXPECT_TRUE(log.Mentions("Bundle android")) << bad;
    }
}

TEST(BundleLoader, ServesACachedVersionWithoutFetchingAgain) {
    TempFolder tmp;
    CountingServer server{SampleBundle()};
    BundleLoader loader(tmp.path, server.Fetcher());
    // The version is the hash of the body the server will send. The loader compares the two and
    // refuses a download that differs.
    BundleHash version = BundleHash::Of(server.body);
    auto first = loader.Request("http://x/sample", "sample", version);
    ASSERT_TRUE(first->IsDone());
    EXPECT_TRUE(first->Bundle());
    EXPECT_FALSE(first->FromCache());
    auto second = loader.Request("http://x/sample", "sample", version);
    EXPECT_TRUE(second->FromCache());
    EXPECT_TRUE(second->Bundle());
    // The counter is the real proof: two requests, one fetch.
    EXPECT_EQ(server.fetches, 1);
    EXPECT_EQ(loader.CachedVersions("sample"), std::vector<BundleHash>{version});
    EXPECT_TRUE(loader.ClearCachedVersions("sample"));
    EXPECT_TRUE(loader.CachedVersions("sample").empty());
}

TEST(BundleLoader, CorruptedCachedCopyIsEvictedAndFetchedAgain) {
    // With a content hash, damage shows as a mismatch with the version. The default hash says
    // nothing about the content, so there the damage has to be found in another way, and both
    // cases must end alike.
    for (bool zeroVersion : {false, true}) {
        TempFolder tmp;
        CountingServer server{SampleBundle()};
        BundleLoader loader(tmp.path, server.Fetcher());
        BundleHash version = zeroVersion ? BundleHash{} : BundleHash::Of(server.body);
        ASSERT_TRUE(loader.Request("u", "sample", version)->Bundle());
        // The cache keeps a copy at root, bundle name, then the version in hex with `.bundle`. The
        // test depends on this layout to reach the file behind the loader's back.
        fs::path file = tmp.path / "sample" / (version.ToString() + ".bundle");
        ASSERT_TRUE(fs::exists(file));
        Bytes damaged = *ReadFileBytes(file);
        damaged[damaged.size() / 2] ^= 0x55;
        WriteFileBytes(file, damaged);

        LogCapture log;
        EXPECT_FALSE(loader.Cache().Contains("sample", version));  // removed on the check
        EXPECT_FALSE(fs::exists(file));
        // With the bad copy gone, this request is a plain miss: it fetches a second time and
        // stores a good file under the same name.
        auto again = loader.Request("u", "sample", version);
        EXPECT_FALSE(again->FromCache());
        EXPECT_TRUE(again->Bundle());
        EXPECT_EQ(server.fetches, 2);
        EXPECT_TRUE(fs::exists(file));
    }
}

TEST(BundleLoader, FailedDownloadsGiveNoBundleAndCacheNothing) {
    struct Case {
        const char* name;
        int status;
        bool damaged;
        bool wrongVersion;
        const char* expect;
    };
    // Each row fails at a different step: the HTTP status, the archive's own checks, the
    // comparison with the version. The first two use the default hash, so a version mismatch
    // cannot be what stops them.
    const Case cases[] = {{"http404", 404, false, false, "HTTP error 404"},
                          {"damaged", 200, true, false, "damaged"},
                          {"stale", 200, false, true, "does not match version"}};
    for (const auto& c : cases) {
        TempFolder tmp;
        CountingServer server{c.damaged ? Bytes(64, 'z') : SampleBundle(), c.status};
        BundleLoader loader(tmp.path, server.Fetcher());
        BundleHash version = c.wrongVersion ? BundleHash::Of(std::string_view("other")) : BundleHash{};
        LogCapture log;
        auto request = loader.Request("u", c.name, version);
        ASSERT_TRUE(request->IsDone());
        EXPECT_TRUE(request->HasError()) << c.name;
        // The server did answer in all three cases, so the request has failed without a network
        // error.
        EXPECT_FALSE(request->IsNetworkError()) << c.name;
        EXPECT_FALSE(request->Bundle()) << c.name;
        EXPECT_NE(request->Error().find(c.expect), std::string::npos) << request->Error();
        EXPECT_TRUE(log.Mentions(std::string("Bundle ") + c.name)) << c.name;
        // A stored failure would be served again as if it were a cached version.
        EXPECT_TRUE(loader.CachedVersions(c.name).empty()) << c.name;
    }
}

TEST(BundleLoader, FileFetcherReadsLocalBundlesAndReportsMissingOnes) {
    TempFolder tmp;
    Bytes body = SampleBundle();
    WriteFileBytes(tmp.path / "srv" / "sample", body);
    BundleLoader loader(tmp.path / "cache", MakeFileFetcher());
    auto ok =
        loader.Request("file://" + (tmp.path / "srv" / "sample").string(), "sample", BundleHash::Of(body));
    EXPECT_TRUE(ok->Bundle());
    LogCapture log;
    auto missing = loader.Request("file://" + (tmp.path / "srv" / "none").string(), "none", BundleHash{});
    // The file fetcher reports a missing file with the HTTP status, so callers can treat local and
    // remote bundles alike.
    EXPECT_EQ(missing->HttpStatus(), 404);
    EXPECT_FALSE(missing->Bundle());
}

TEST(BundleCache, RefusesNamesThatAreNotPlainFileNames) {
    TempFolder tmp;
    BundleCache cache(tmp.path);
    LogCapture log;
    // A bundle's name becomes a folder under the cache root. An empty name would mean the root
    // itself, and dots or separators would lead to another folder.
    for (const char* bad : {"", "..", "a/b", "..\\x"})
        EXPECT_FALSE(cache.Store(bad, BundleHash{}, Bytes{1})) << bad;
}

}  // namespace
