/*
 * Carries bundle downloads over the engine's HTTP client. Each fetch starts its exchange on
 * construction, answers polls from it, and finally translates the client's result into the form
 * BundleRequest checks.
 */
#include "engine/bundle/HttpBundleFetcher.h"

namespace engine {
namespace {

class HttpFetch final : public BundleFetch {
  public:
    HttpFetch(HttpClient& http, const std::string& url) {
        HttpRequest request = HttpRequest::Get(url);
        request.binary = true;
        request.maxBodyBytes = 0;
        _exchange = http.Send(std::move(request), {});
    }

    bool IsDone() override { return _exchange.Done(); }
    float Progress() override { return static_cast<float>(_exchange.Progress()); }

    BundleFetchResult TakeResult() override {
        const HttpResult& r = _exchange.Result();
        BundleFetchResult result;
        result.networkOk = r.answered;
        result.status = static_cast<int>(r.status);
        result.error = r.error;
        if (r.outcome == HttpOutcome::Success) {
            result.body.assign(r.body.begin(), r.body.end());
        } else if (r.outcome == HttpOutcome::BodyError || r.outcome == HttpOutcome::Cancelled) {
            // Without this, an answer with status 200 but an unusable body would pass the network
            // and status checks with no bytes, and be reported as a mismatched or damaged archive.
            result.networkOk = false;  // nothing usable arrived
        }
        return result;
    }

  private:
    HttpExchange _exchange;
};

}  // namespace

BundleFetcher MakeHttpFetcher(HttpClient& http) {
    return [&http](const std::string& url) -> std::unique_ptr<BundleFetch> {
        return std::make_unique<HttpFetch>(http, url);
    };
}

}  // namespace engine
