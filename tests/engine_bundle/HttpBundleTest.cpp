// Bundles downloaded over real HTTP from a loopback server, cached by version.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/bundle/BundleArchive.h"
#include "engine/bundle/BundleLoader.h"
#include "engine/bundle/HttpBundleFetcher.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Packs one text entry and returns it as a string for the scripted answer's body. The iterator
// constructor keeps zero bytes, where one taking a C string would stop at the first.
std::string SampleArchive() {
    BundleArchiveWriter w;
    w.Add("greeting.txt", std::string_view("hello"));
    Bytes bytes = *w.Finish();
    return std::string(bytes.begin(), bytes.end());
}

// The order of the members matters: `cache` is built from `tempDir`, and `http` takes the loop of
// `rt`, so it must be created after it and destroyed before it.
struct HttpBundleLoader : ::testing::Test {
    test::TempDir tempDir{"dovetide-http-bundle"};
    fs::path cache = tempDir / "cache";
    Runtime rt{Runtime::Manual};
    HttpClient http{rt.Loop()};
    test::ScriptedServer server;

    // Steps frames (real network time passes meanwhile) until the request is done.
    bool Finish(BundleRequest& request) {
        // The turn limit keeps a lost answer from hanging the test: 2000 waits of 5 ms come to
        // about 10 seconds.
        for (int i = 0; i < 2000 && !request.IsDone(); ++i) {
            // Waits for the network first, so the frame that follows has something to hand on.
            http.WaitForActivity(0.005);
            rt.Step(0.016);
        }
        return request.IsDone();
    }
};

}  // namespace

TEST_F(HttpBundleLoader, DownloadsOnceThenServesTheCachedVersion) {
    const std::string archive = SampleArchive();
    test::ScriptedAnswer answer;
    answer.body = archive;
    answer.contentType = "application/octet-stream";
    // Splits the answer into four pieces, so the download has to be joined correctly for the hash
    // to match.
    answer.chunks = 4;
    server.Script("/bundles/android-1/main", answer);
    BundleLoader loader(cache, MakeHttpFetcher(http));
    const Bytes bytes(archive.begin(), archive.end());
    const BundleHash version = BundleHash::Of(bytes);

    auto first = loader.Request(server.Url("/bundles/android-1/main"), "main", version);
    ASSERT_TRUE(Finish(*first));
    ASSERT_TRUE(first->Bundle()) << first->Error();
    auto greeting = first->Bundle()->LoadText("greeting");
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->Text(), "hello");
    EXPECT_FALSE(first->FromCache());

    auto second = loader.Request(server.Url("/bundles/android-1/main"), "main", version);
    // No Finish call here: a cached version is ready when Request returns, without a single frame.
    EXPECT_TRUE(second->IsDone());
    EXPECT_TRUE(second->FromCache());
    EXPECT_EQ(server.RequestCount("/bundles/android-1/main"), 1u);
}

TEST_F(HttpBundleLoader, ServerErrorsAndClosedPortsGiveNoBundle) {
    test::ScriptedAnswer missing;
    missing.status = 404;
    missing.body = "no such bundle";
    server.Script("/bundles/android-1/gone", missing);
    BundleLoader loader(cache, MakeHttpFetcher(http));

    auto notFound = loader.Request(server.Url("/bundles/android-1/gone"), "gone", BundleHash{});
    ASSERT_TRUE(Finish(*notFound));
    EXPECT_FALSE(notFound->Bundle());
    EXPECT_EQ(notFound->HttpStatus(), 404);
    EXPECT_FALSE(notFound->IsNetworkError());

    // Nothing is expected to listen on port 1 of the loopback address, so the connection is
    // refused and there is no HTTP answer. That makes it a network error, unlike the 404 above.
    auto refused = loader.Request("http://127.0.0.1:1/bundles/android-1/main", "main", BundleHash{});
    ASSERT_TRUE(Finish(*refused));
    EXPECT_FALSE(refused->Bundle());
    EXPECT_TRUE(refused->IsNetworkError());
    EXPECT_TRUE(loader.CachedVersions("gone").empty());
}
