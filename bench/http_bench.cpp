// The HTTP client against a loopback server: 1,000 sequential GETs through the client, the same
// GETs through curl's easy interface (one reused handle, so both keep their connection), and the
// cost of one poll with 20 exchanges in flight. The client's figure should be at least 0.9 of the
// easy interface's in items per second.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "tests/support/ScriptedServer.h"

namespace {

constexpr int kGets = 1000;

test::ScriptedServer& Server() {
    static test::ScriptedServer server;
    static const bool scripted = [] {
        server.Script("/api/profile/", {.body = R"({"status":0,"profile":{"coins":120,"medals":35}})"});
        server.Script("/silent", {.body = "{}", .delaySeconds = 600});
        return true;
    }();
    (void)scripted;
    return server;
}

void BM_ClientSequentialGets(benchmark::State& state) {
    const std::string url = Server().Url("/api/profile/");
    // Without Accept-Encoding, like the easy handle below: the server's compression would
    // dominate both figures and hide the client's own cost.
    engine::HttpClient http({.acceptCompressed = false});
    for (auto _ : state) {
        for (int i = 0; i < kGets; ++i) {
            auto exchange = http.Send(engine::HttpRequest::Get(url));
            while (!exchange.Done()) {
                http.WaitForActivity(0.1);
                http.Poll();
            }
            if (!exchange.Result().Ok()) state.SkipWithError(exchange.Result().error.c_str());
            benchmark::DoNotOptimize(exchange.Result().body.data());
        }
        state.PauseTiming();
        Server().ClearRequests();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kGets);
}
BENCHMARK(BM_ClientSequentialGets)->Unit(benchmark::kMillisecond);

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

void BM_CurlEasySequentialGets(benchmark::State& state) {
    const std::string url = Server().Url("/api/profile/");
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* easy = curl_easy_init();
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    for (auto _ : state) {
        for (int i = 0; i < kGets; ++i) {
            body.clear();
            if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("curl_easy_perform failed");
            benchmark::DoNotOptimize(body.data());
        }
        state.PauseTiming();
        Server().ClearRequests();
        state.ResumeTiming();
    }
    curl_easy_cleanup(easy);
    state.SetItemsProcessed(state.iterations() * kGets);
}
BENCHMARK(BM_CurlEasySequentialGets)->Unit(benchmark::kMillisecond);

// One frame's poll while 20 exchanges wait for an answer that does not come.
void BM_PollTwentyInFlight(benchmark::State& state) {
    engine::HttpClient http;
    std::vector<engine::HttpExchange> exchanges;
    for (int i = 0; i < 20; ++i)
        exchanges.push_back(http.Send(engine::HttpRequest::Get(Server().Url("/silent"))));
    // Let the connections open and the requests go out before measuring.
    for (int i = 0; i < 200 && Server().RequestCount("/silent") < 20; ++i) {
        http.WaitForActivity(0.01);
        http.Poll();
    }
    for (auto _ : state) http.Poll();
    if (http.InFlight() != 20) state.SkipWithError("an exchange ended early");
    exchanges.clear();
    Server().ClearRequests();
}
BENCHMARK(BM_PollTwentyInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
