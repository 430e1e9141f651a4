/*
 * Runs the HTTP client against a scripted server on the local machine and checks the outcomes,
 * bodies, files and callbacks it delivers. A test scripts an answer for a path, sends a request,
 * then steps frames until the exchange is done, because results reach the caller through the
 * runtime's loop. The server's own record of requests shows what really went out, and tells a test
 * when an exchange is under way and can be cancelled. Further cases cover ownership of the
 * exchange handle, the UTF-8 check on its own, and routines that await an exchange.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/net/Utf8.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The client is built on the runtime's loop, so rt must stay declared before http. The client sits
// in a unique_ptr because some tests destroy it early or replace it with one that has other
// options.
struct HttpTest : ::testing::Test {
    Runtime rt{Runtime::Manual};
    test::ScriptedServer server;
    std::unique_ptr<HttpClient> http = std::make_unique<HttpClient>(rt.Loop());

    // Steps frames (the manual clock does not move the network: real time passes meanwhile)
    // until `done` holds, for at most about ten seconds.
    bool RunUntil(const std::function<bool()>& done) {
        // 1000 frames that wait up to 0.01 s each give the ten seconds. Time spent elsewhere in a
        // frame comes on top.
        for (int frame = 0; frame < 1000; ++frame) {
            if (done()) return true;
            // A callback may have destroyed the client during an earlier step; the frames go on
            // without it.
            if (http) http->WaitForActivity(0.01);
            rt.Step(1.0 / 60);
        }
        // The last step may have been the one that fulfilled the condition, so it is asked once
        // more.
        return done();
    }

    // Sends one request and steps frames until its callback has run. The callback writes to locals
    // by reference; that holds because the handle is declared after them and so is destroyed
    // first, which cancels an exchange that never finished. In that case the expectations fail and
    // a default result is returned.
    HttpResult Exchange(HttpRequest request) {
        HttpResult result;
        bool called = false;
        auto exchange = http->Send(std::move(request), [&](const HttpResult& r) {
            result = r;
            called = true;
        });
        EXPECT_TRUE(RunUntil([&] { return called; }));
        EXPECT_TRUE(exchange.Done());
        return result;
    }

    // Each call makes another folder, so a test calls this once and builds its paths from the
    // result. The fixture keeps the folder's owner until the test is over.
    fs::path TempDir() {
        return folders.emplace_back(std::make_unique<test::TempDir>("dovetide-http"))->Path();
    }
    // Members are destroyed in reverse order, which would take the folders away before the client.
    // Resetting it here ends its exchanges while the folders, the server and the loop still exist.
    void TearDown() override { http.reset(); }
    std::vector<std::unique_ptr<test::TempDir>> folders;
};

// Reads in binary mode so that bytes compare exactly. A file that cannot be opened gives an empty
// string, which fails a comparison with real content.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(HttpTest, StatusCodesAreToldApartFromNetworkErrors) {
    struct Case {
        int status;
        std::string body;
        HttpOutcome outcome;
    };
    const std::vector<Case> cases = {
        {200, R"({"status":0})", HttpOutcome::Success},
        {204, "", HttpOutcome::Success},
        {404, R"({"error":"missing"})", HttpOutcome::HttpError},
        {500, "oops", HttpOutcome::HttpError},
        {503, "", HttpOutcome::HttpError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The same path is scripted anew on each pass, so the latest script has to win.
        server.Script("/s", {.status = c.status, .body = c.body});
        HttpResult r = Exchange(HttpRequest::Get(server.Url("/s")));
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.status, c.status);
        // Having an answer is separate from liking it: a 503 is answered and has transport code 0,
        // just as a 200 does.
        EXPECT_TRUE(r.answered);
        EXPECT_EQ(r.transportCode, 0);
        EXPECT_EQ(r.body, c.body);  // error bodies stay readable
        if (c.outcome == HttpOutcome::HttpError) {
            EXPECT_NE(r.error.find(std::to_string(c.status)), std::string::npos);
        }
    }
}

TEST_F(HttpTest, PostSendsHeadersAndUtf8BodyAsJson) {
    server.Script("/api/auth/firebase/", {.body = R"({"status":0,"name":"Жанна"})"});
    // Large enough that curl would ask for 100-continue, were Expect not sent empty.
    const std::string big(2 << 20, 'x');
    // Mixes two-byte Cyrillic letters and a four-byte emoji with the padding, so the comparison
    // with the received body shows that no byte is changed on the way.
    const std::string json = R"({"nickname":"Ёж 🦔","pad":")" + big + R"("})";
    // The script is registered without the query: the server matches on the path alone and records
    // the full target separately.
    HttpResult r = Exchange(HttpRequest::PostJson(server.Url("/api/auth/firebase/?v=1"), json,
                                                  {{"Authorization", "Bearer t0k"}}));
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.body, R"({"status":0,"name":"Жанна"})");
    EXPECT_EQ(r.Header("content-type"), "application/json");

    HttpRequest plainPost;  // a POST without a Content-Type is sent as JSON too
    plainPost.method = HttpMethod::Post;
    plainPost.url = server.Url("/api/auth/firebase/");
    plainPost.body = "{}";
    EXPECT_TRUE(Exchange(plainPost).Ok());

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/api/auth/firebase/");
    EXPECT_EQ(requests[0].target, "/api/auth/firebase/?v=1");
    EXPECT_EQ(requests[0].body, json);
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].Header("Authorization"), "Bearer t0k");
    EXPECT_EQ(requests[0].Header("Expect"), "");
    EXPECT_EQ(requests[1].Header("Content-Type"), "application/json");
}

TEST_F(HttpTest, NoAnswerIsANetworkErrorWithStatusZero) {
    // A second server supplies a port that was just in use and is then closed, so the refusal does
    // not depend on a fixed port number.
    test::ScriptedServer closed;
    const std::string closedUrl = closed.Url("/x");
    closed.Stop();  // nothing listens on that port any more
    server.Script("/drop", {.drop = true});
    // 10000 bytes are promised and the connection ends after 100.
    server.Script("/cut", {.body = std::string(10000, 'a'), .cutAfterBytes = 100});

    struct Case {
        std::string url;
        int code;  // the curl code
    };
    const std::vector<Case> cases = {
        {closedUrl, 7},               // connection refused
        {server.Url("/drop"), 52},    // closed without an answer
        {server.Url("/cut"), 18},     // cut in the middle of the body
        {"ftp://127.0.0.1/file", 1},  // only http and https are spoken
        {"http://127.0.0.1:0/x", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        HttpResult r = Exchange(HttpRequest::Get(c.url));
        EXPECT_EQ(r.outcome, HttpOutcome::NetworkError);
        EXPECT_TRUE(r.IsNetworkError());
        // This holds for the cut answer too: although part of it arrived, neither its status nor
        // its first 100 bytes are handed on.
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(r.answered);
        EXPECT_EQ(r.transportCode, c.code) << r.error;
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.body.empty());
    }
    HttpResult empty = Exchange(HttpRequest::Get(""));
    EXPECT_EQ(empty.outcome, HttpOutcome::NetworkError);
}

TEST_F(HttpTest, SlowAnswerTimesOut) {
    server.Script("/slow", {.body = "{}", .delaySeconds = 3});
    HttpRequest request = HttpRequest::Get(server.Url("/slow"));
    request.timeoutSeconds = 0.2;
    HttpResult r = Exchange(request);
    EXPECT_EQ(r.outcome, HttpOutcome::NetworkError);
    // 28 is curl's code for an operation that timed out.
    EXPECT_EQ(r.transportCode, 28);

    // The client's default applies to requests that set none; a request's own 0 means no limit.
    http->SetDefaultTimeout(0.2);
    EXPECT_EQ(Exchange(HttpRequest::Get(server.Url("/slow"))).transportCode, 28);
    server.Script("/slowish", {.body = "{}", .delaySeconds = 0.5});
    HttpRequest patient = HttpRequest::Get(server.Url("/slowish"));
    // With the default of 0.2 s still set, the 0.5 s answer would fail; the explicit 0 has to
    // override it, not count as unset.
    patient.timeoutSeconds = 0;
    EXPECT_TRUE(Exchange(patient).Ok());
}

// Even with no time-out for the whole exchange, one that receives nothing for the stall time
// fails; one whose bytes keep coming does not.
TEST_F(HttpTest, AnAnswerThatStallsTimesOutWithoutAWholeExchangeLimit) {
    HttpClientOptions options;
    options.stallTimeoutSeconds = 1;
    // Replaces the fixture's client, as the stall time is given at construction. Nothing is in
    // flight yet that the swap could cancel.
    http = std::make_unique<HttpClient>(rt.Loop(), options);
    server.Script("/silent", {.body = "{}", .delaySeconds = 5});
    HttpRequest silent = HttpRequest::Get(server.Url("/silent"));
    silent.timeoutSeconds = 0;
    const HttpResult r = Exchange(silent);
    EXPECT_EQ(r.outcome, HttpOutcome::NetworkError);
    EXPECT_EQ(r.transportCode, 28);
    // Four chunks of 16 bytes with 0.5 s pauses take longer in total than the 1 s stall time, yet
    // no single gap reaches it. A limit on the whole exchange would fail here.
    server.Script("/trickle", {.body = std::string(64, 'x'), .chunks = 4, .chunkPauseSeconds = 0.5});
    HttpRequest trickle = HttpRequest::Get(server.Url("/trickle"));
    trickle.timeoutSeconds = 0;
    EXPECT_TRUE(Exchange(trickle).Ok());
}

// While the device has no network, every exchange fails at once as a network error and nothing
// reaches the server; with the network back, exchanges go out again.
TEST_F(HttpTest, WithoutNetworkNothingGoesOut) {
    bool reachable = false;
    // The function reads the flag by reference and is consulted again for later exchanges, so
    // flipping the flag is enough to go back online.
    http->SetReachability([&] { return reachable; });
    server.Script("/ok", {.body = "{}"});
    const HttpResult offline = Exchange(HttpRequest::Get(server.Url("/ok")));
    EXPECT_EQ(offline.outcome, HttpOutcome::NetworkError);
    EXPECT_EQ(server.RequestCount(), 0u);
    reachable = true;
    EXPECT_TRUE(Exchange(HttpRequest::Get(server.Url("/ok"))).Ok());
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(HttpTest, DownloadReportsProgressAndWritesTheFile) {
    std::string payload(256 * 1024, '\0');
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>((i * 131) & 0xFF);  // not UTF-8
    // The pauses spread the body over many frames, so polling can catch progress near a quarter, a
    // half and three quarters instead of a jump from 0 to 1.
    server.Script(
        "/bundles/android-1.0/level_1",
        {.body = payload, .contentType = "application/octet-stream", .chunks = 4, .chunkPauseSeconds = 0.15});
    // The "cache" folder does not exist yet; the download has to create it.
    const fs::path file = TempDir() / "cache" / "level_1";
    // No callback is given: the handle alone is polled for progress and for the result.
    auto exchange = http->Send(HttpRequest::Download(server.Url("/bundles/android-1.0/level_1"), file));
    std::vector<double> seen;
    ASSERT_TRUE(RunUntil([&] {
        seen.push_back(exchange.Progress());
        return exchange.Done();
    }));
    const HttpResult& r = exchange.Result();
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(exchange.Progress(), 1.0);
    EXPECT_EQ(exchange.BytesExpected(), payload.size());
    EXPECT_TRUE(r.body.empty());
    EXPECT_EQ(ReadFile(file), payload);
    // Data is gathered under the name with ".part" added, which must be gone once the download is
    // complete.
    EXPECT_FALSE(fs::exists(file.string() + ".part"));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](double p) { return p > 0.1 && p < 0.9; }));
}

TEST_F(HttpTest, FailedDownloadLeavesTheFileAsItWas) {
    const fs::path file = TempDir() / "level_2";
    // The temporary stream closes at the end of this statement, so "old" is on disk before the
    // first download starts.
    std::ofstream(file) << "old";
    server.Script("/missing", {.status = 404, .body = "not here"});
    server.Script("/cut", {.body = std::string(50000, 'b'), .cutAfterBytes = 20000});
    for (const char* path : {"/missing", "/cut"}) {
        SCOPED_TRACE(path);
        HttpResult r = Exchange(HttpRequest::Download(server.Url(path), file));
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(ReadFile(file), "old");
        EXPECT_FALSE(fs::exists(file.string() + ".part"));
    }
    // The body of an error answer goes to the result, not to the file, so the caller can still
    // read the reason.
    EXPECT_EQ(Exchange(HttpRequest::Download(server.Url("/missing"), file)).body, "not here");
}

TEST_F(HttpTest, CancelIsSilentAndDroppingTheHandleCancels) {
    server.Script("/slow", {.body = "{}", .delaySeconds = 5});
    bool called = false;
    auto exchange =
        http->Send(HttpRequest::Get(server.Url("/slow")), [&](const HttpResult&) { called = true; });
    {
        auto dropped =
            http->Send(HttpRequest::Get(server.Url("/slow")), [&](const HttpResult&) { called = true; });
        // Waits until the server has both requests, so that what follows cancels exchanges already
        // under way and not ones still waiting to be sent.
        ASSERT_TRUE(RunUntil([&] { return server.RequestCount("/slow") == 2; }));
        EXPECT_EQ(http->InFlight(), 2u);
    }
    // Leaving the block destroyed one handle, and that alone ended its exchange; the other is
    // untouched.
    EXPECT_EQ(http->InFlight(), 1u);
    exchange.Cancel();
    EXPECT_TRUE(exchange.Done());
    EXPECT_EQ(exchange.Result().outcome, HttpOutcome::Cancelled);
    EXPECT_EQ(http->InFlight(), 0u);
    // Gives a callback queued by either cancellation some frames in which to show up.
    rt.StepFor(0.2);
    EXPECT_FALSE(called);
}

TEST_F(HttpTest, DestroyingTheClientCancelsDetachedExchanges) {
    server.Script("/slow", {.body = "{}", .delaySeconds = 5});
    bool called = false;
    auto observed =
        http->Send(HttpRequest::Get(server.Url("/slow")), [&](const HttpResult&) { called = true; });
    // After Detach the handle no longer decides the exchange's life but can still observe it, as
    // the checks at the end do.
    observed.Detach();
    // The temporary handle dies at once; without Detach that would cancel the exchange and the
    // server would never count two requests.
    http->Send(HttpRequest::Get(server.Url("/slow")), [&](const HttpResult&) { called = true; }).Detach();
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount("/slow") == 2; }));
    http.reset();
    rt.StepFor(0.1);
    EXPECT_FALSE(called);
    // The handle outlives the client, so its state must not depend on the client's memory.
    EXPECT_TRUE(observed.Done());
    EXPECT_EQ(observed.Result().outcome, HttpOutcome::Cancelled);
}

TEST_F(HttpTest, CallbackMayDestroyTheClient) {
    server.Script("/a", {.body = "{}"});
    int calls = 0;
    for (int i = 0; i < 3; ++i) {
        http->Send(HttpRequest::Get(server.Url("/a")),
                   [&](const HttpResult&) {
                       // Three exchanges are started but the count must stay at 1: the first
                       // callback destroys the client from within its own delivery, and the other
                       // two callbacks must then be dropped.
                       ++calls;
                       http.reset();
                   })
            .Detach();
    }
    ASSERT_TRUE(RunUntil([&] { return !http; }));
    rt.StepFor(0.1);
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpTest, ThrowingCallbackIsLoggedAndTheClientGoesOn) {
    server.Script("/a", {.body = "{}"});
    bool second = false;
    auto first = http->Send(HttpRequest::Get(server.Url("/a")),
                            [](const HttpResult&) { throw std::runtime_error("bad handler"); });
    // The exchange counts as done although its callback threw, and the exception must not come out
    // of the frame step, or this test would end here.
    ASSERT_TRUE(RunUntil([&] { return first.Done(); }));
    auto next = http->Send(HttpRequest::Get(server.Url("/a")), [&](const HttpResult&) { second = true; });
    EXPECT_TRUE(RunUntil([&] { return second; }));
}

TEST_F(HttpTest, BodyOverTheLimitIsAnError) {
    struct Case {
        std::size_t size;
        // An empty limit leaves the client's default in force, which is different from 0.
        std::optional<std::uint64_t> limit;
        HttpOutcome outcome;
    };
    const std::vector<Case> cases = {
        {1000, 1000, HttpOutcome::Success},
        {1001, 1000, HttpOutcome::BodyError},
        {kDefaultMaxBodyBytes + 1, std::nullopt, HttpOutcome::BodyError},  // the default limit
        {3000, 0, HttpOutcome::Success},                                   // 0: no limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        server.Script("/big", {.body = std::string(c.size, 'z')});
        HttpRequest request = HttpRequest::Get(server.Url("/big"));
        request.maxBodyBytes = c.limit;
        HttpResult r = Exchange(request);
        EXPECT_EQ(r.outcome, c.outcome) << r.error;
        // The status survives because the server did answer; this is what separates a body error
        // from a network error.
        EXPECT_EQ(r.status, 200);
        if (c.outcome == HttpOutcome::BodyError) {
            EXPECT_TRUE(r.body.empty());
        }
    }
    // Without an announced length the limit still holds.
    server.Script("/streamed", {.body = std::string(5000, 'z'), .chunks = 5, .unannouncedLength = true});
    // With no length to compare in advance, the limit has to be applied to the bytes as they come:
    // five chunks of 1000 exceed 1000 with the second one.
    HttpRequest request = HttpRequest::Get(server.Url("/streamed"));
    request.maxBodyBytes = 1000;
    EXPECT_EQ(Exchange(request).outcome, HttpOutcome::BodyError);
    EXPECT_EQ(Exchange(HttpRequest::Get(server.Url("/streamed"))).body.size(), 5000u);
}

TEST_F(HttpTest, TextAnswersMustBeUtf8BinaryOnesNot) {
    // The byte f6 is an o with umlaut in Latin-1 but cannot occur in valid UTF-8.
    const std::string latin1 = "{\"name\":\"J\xf6rg\"}";
    server.Script("/latin1", {.body = latin1});
    HttpResult text = Exchange(HttpRequest::Get(server.Url("/latin1")));
    EXPECT_EQ(text.outcome, HttpOutcome::BodyError);
    EXPECT_EQ(text.status, 200);
    EXPECT_TRUE(text.body.empty());

    HttpRequest binary = HttpRequest::Get(server.Url("/latin1"));
    // Turns the text check off for this request, so the same bytes that failed above come through
    // unchanged.
    binary.binary = true;
    HttpResult raw = Exchange(binary);
    EXPECT_TRUE(raw.Ok());
    EXPECT_EQ(raw.body, latin1);
}

TEST(Utf8, RejectsMalformedSequences) {
    struct Case {
        std::string text;
        bool valid;
    };
    // The refused rows sit at the edges of the encoding: c0 af and e0 80 af both spell '/' in more
    // bytes than needed, ed a0 80 is U+D800, and f4 90 80 80 is U+110000, one past the last code
    // point. In "abcdefgh" plus d0 the fault follows eight plain bytes, so a check that takes them
    // as a block must still look at the rest.
    const std::vector<Case> cases = {
        {"", true},
        {"plain ascii, longer than eight bytes", true},
        {"\xd0\x96\xe2\x82\xac\xf0\x9f\xa6\x94", true},  // Ж € 🦔
        {"\xef\xbb\xbf{}", true},                        // byte-order mark
        {"\xc0\xaf", false},                             // overlong '/'
        {"\xe0\x80\xaf", false},                         // overlong
        {"\xed\xa0\x80", false},                         // surrogate
        {"\xf4\x90\x80\x80", false},                     // above U+10FFFF
        {"abcdefgh\xd0", false},                         // cut short
        {"\x80", false},                                 // stray continuation
        {"\xe2\x82\x41", false},                         // bad continuation
        {"\xff", false},
    };
    // PrintToString escapes the malformed bytes, so a failure message stays readable.
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
}

// ---- routines ------------------------------------------------------------------------------------

Routine FetchTwice(HttpClient* http, std::string first, std::string second, std::vector<HttpResult>* out) {
    // The URLs are parameters by value so that they live in the routine's frame across the waits;
    // the client and the output vector are plain pointers and must outlive the routine. The second
    // request is not sent until the first has its result.
    out->push_back(co_await http->Fetch(HttpRequest::Get(first)));
    out->push_back(co_await http->Fetch(HttpRequest::PostJson(second, "{}")));
}

TEST_F(HttpTest, RoutineAwaitsAnExchangeAndGetsItsResult) {
    server.Script("/api/profile/", {.body = R"({"status":0})"});
    server.Script("/api/start_match/", {.status = 500, .body = "down"});
    RoutineHost host(rt.Routines());
    std::vector<HttpResult> results;
    bool finished = false;
    host.Start(FetchTwice(http.get(), server.Url("/api/profile/"), server.Url("/api/start_match/"), &results),
               [&] { finished = true; });
    EXPECT_TRUE(results.empty());  // never answered within the starting step
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].Ok());
    EXPECT_EQ(results[0].body, R"({"status":0})");
    // An error status comes back from co_await as an ordinary result, so the routine reaches its
    // end.
    EXPECT_EQ(results[1].outcome, HttpOutcome::HttpError);
    EXPECT_EQ(results[1].status, 500);
    EXPECT_EQ(results[1].body, "down");
}

TEST_F(HttpTest, KillingTheAwaitingRoutineCancelsTheExchange) {
    server.Script("/api/profile/", {.body = "{}", .delaySeconds = 5});
    std::vector<HttpResult> results;
    {
        // The host lives in this block alone. Destroying it kills the routine at its first
        // co_await, which has to cancel the exchange it was waiting for.
        RoutineHost host(rt.Routines());
        // The second URL is never requested, since the routine dies while waiting for the first.
        host.Start(FetchTwice(http.get(), server.Url("/api/profile/"), server.Url("/x"), &results));
        ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == 1; }));
        EXPECT_EQ(http->InFlight(), 1u);
    }
    EXPECT_EQ(http->InFlight(), 0u);
    rt.StepFor(0.1);
    EXPECT_TRUE(results.empty());
}

}  // namespace
