#pragma once
// The HTTP client: exchanges run concurrently on libcurl's multi interface and are advanced by
// Poll(), once per frame on the main thread. A client built on a FrameLoop polls itself in the
// Network phase (before the Routines phase, so a routine sees an answer in the frame it arrived);
// one built without a loop is polled by its owner.
//
//   engine::HttpClient http(runtime.Loop());
//   auto exchange = http.Send(engine::HttpRequest::Get(url), [](const engine::HttpResult& r) { ... });
//
//   engine::Routine Load(engine::HttpClient& http, std::string url) {
//       engine::HttpResult r = co_await http.Fetch(engine::HttpRequest::Get(url));
//       ...
//   }
//
// Rules:
// - Main thread only. Completion callbacks run only inside Poll(), after curl's work for the
//   frame is done, in the order the exchanges finished. A callback may start, cancel or drop
//   exchanges and may even destroy the client (the remaining callbacks of that poll are dropped).
//   A callback that throws is logged and the poll goes on.
// - Outcomes: Success (status below 400), HttpError (the server answered with 400 or more; the
//   body is still there), NetworkError (no answer: refused, unreachable, timed out, connection cut;
//   status 0 and the curl code in transportCode), BodyError (the answer could not be taken: a text
//   body that is not UTF-8, a body over the size limit, a download file that cannot be written),
//   Cancelled.
// - An exchange belongs to its HttpExchange handle: dropping the handle cancels it, unless the
//   handle was detached. Cancelling is silent: the callback does not run; Done() becomes true with
//   the outcome Cancelled. Destroying the client cancels every exchange still in flight the same
//   way, detached ones included; handles stay valid and report Cancelled.
// - Text answers are checked to be UTF-8; binary answers and downloads to a file are not.
//   A body larger than the request's limit (16 MiB by default) ends the exchange as BodyError.
// - Downloads write to "<file>.part" and rename it to the file once the answer is complete and
//   successful; on any failure the partial file is removed and the file is left as it was.
// - A POST or PUT without a Content-Type header is sent as application/json. "Expect:" is always
//   sent empty (curl would otherwise wait for 100-continue on large bodies). TLS certificates are
//   always verified. Redirects are followed (up to 8, http and https only).
// - Connections are kept open and reused by later exchanges to the same server (keep-alive; HTTP/2
//   multiplexing where a TLS server offers it), at most maxConnectionsPerHost at once per server.
// - Time-outs: every exchange has some. The whole exchange: the request's, else the client's
//   default (0: none, for downloads of any size). Always: connecting (connectTimeoutSeconds) and a
//   stall, no byte received for stallTimeoutSeconds (a server that holds its answer, a cut link),
//   both on by default.
// - Offline: while the reachability callback (SetReachability) says the device has no network,
//   every exchange fails at once as a NetworkError, as it would on a device without network.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/routine/Routine.h"

namespace engine {

enum class HttpMethod { Get, Post, Put, Delete };

enum class HttpOutcome { Success, HttpError, NetworkError, BodyError, Cancelled };

const char* ToString(HttpOutcome outcome);

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

inline constexpr std::uint64_t kDefaultMaxBodyBytes = 16ull << 20;

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpHeaders headers;
    std::string body;
    // Seconds for the whole exchange; unset: the client's default; 0: none.
    std::optional<double> timeoutSeconds;
    // The largest body accepted; unset: the client's default; 0: no limit.
    std::optional<std::uint64_t> maxBodyBytes;
    // Text answers must be UTF-8; binary ones are taken as they come.
    bool binary = false;
    // When set, the body is written to this file instead of HttpResult::body (binary).
    std::filesystem::path downloadTo;

    static HttpRequest Get(std::string url, HttpHeaders headers = {});
    // A POST of a JSON text, with Content-Type: application/json.
    static HttpRequest PostJson(std::string url, std::string json, HttpHeaders headers = {});
    // A binary download into `file`, without size limit unless one is set.
    static HttpRequest Download(std::string url, std::filesystem::path file);
};

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::NetworkError;
    // The HTTP status of the answer; 0 when the server did not answer.
    long status = 0;
    // The server answered with a status line (false for network errors and cancels).
    bool answered = false;
    std::string body;
    // For every outcome but Success: what went wrong ("HTTP/1.1 503 Service Unavailable",
    // "Couldn't connect to server: ...", "the answer is not valid UTF-8").
    std::string error;
    // The curl code (0 when curl finished the transfer without error).
    int transportCode = 0;
    HttpHeaders headers;
    std::uint64_t bytesReceived = 0;

    bool Ok() const { return outcome == HttpOutcome::Success; }
    bool IsNetworkError() const { return outcome == HttpOutcome::NetworkError; }
    bool IsHttpError() const { return outcome == HttpOutcome::HttpError; }
    // The first response header of that name (case-insensitive), or empty.
    std::string Header(std::string_view name) const;
};

using HttpCallback = std::function<void(const HttpResult&)>;

class HttpClient;

namespace detail {
struct HttpExchangeState;
}

// The handle of one exchange (see the rules above). Move-only.
class [[nodiscard]] HttpExchange {
  public:
    HttpExchange() = default;
    explicit HttpExchange(std::shared_ptr<detail::HttpExchangeState> state) : _state(std::move(state)) {}
    HttpExchange(HttpExchange&&) noexcept = default;
    HttpExchange& operator=(HttpExchange&& other) noexcept;
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;
    ~HttpExchange();

    bool Valid() const { return static_cast<bool>(_state); }
    bool Done() const;
    // Download progress from 0 to 1: the share of the announced length received so far (0 while
    // the length is unknown), 1 once the exchange succeeded.
    double Progress() const;
    std::uint64_t BytesReceived() const;
    // The announced length of the body, 0 when unknown.
    std::uint64_t BytesExpected() const;
    // The result; meaningful once Done().
    const HttpResult& Result() const;

    // Silent cancel (no callback). Does nothing once done.
    void Cancel();
    // Lets the exchange run on without this handle; its callback still runs. The handle keeps
    // observing it.
    void Detach();

  private:
    friend class HttpAwaiter;
    std::shared_ptr<detail::HttpExchangeState> _state;
};

// `co_await client.Fetch(request)` from a routine: starts the exchange at once and resumes the
// routine in the frame its answer arrives, with the result. Killing the routine cancels the
// exchange. Built on WaitAwaiter's condition wait.
class [[nodiscard]] HttpAwaiter {
  public:
    explicit HttpAwaiter(HttpExchange exchange);

    bool await_ready() const;
    void await_suspend(Routine::Handle h);
    HttpResult await_resume();

    HttpExchange& Exchange() { return _exchange; }

  private:
    HttpExchange _exchange;
    WaitAwaiter _wait;
};

struct HttpClientOptions {
    // Applies when a request sets none; 0: no time-out for the whole exchange.
    double defaultTimeoutSeconds = 0;
    // Seconds allowed for connecting; 0: curl's default (300 s).
    double connectTimeoutSeconds = 15;
    // An exchange that receives nothing for this many seconds fails; 0: never.
    double stallTimeoutSeconds = 30;
    std::uint64_t defaultMaxBodyBytes = kDefaultMaxBodyBytes;
    // Sent as User-Agent when not empty.
    std::string userAgent;
    // Offers every compression curl can decode (Accept-Encoding); answers arrive decoded.
    bool acceptCompressed = true;
    // Connections open at once to one server (more exchanges wait for one to come free); 0: no
    // limit.
    int maxConnectionsPerHost = 6;
    // Idle connections kept open for reuse; 0: curl's default.
    int keptConnections = 8;
};

class HttpClient {
  public:
    explicit HttpClient(HttpClientOptions options = {});
    // Polls itself in the loop's Network phase for as long as it lives.
    explicit HttpClient(FrameLoop& loop, HttpClientOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts an exchange; `onDone` runs during a later Poll (never during Send). A request that
    // cannot even be started (an empty URL) finishes as a NetworkError at the next poll.
    HttpExchange Send(HttpRequest request, HttpCallback onDone = {});
    // Starts an exchange for a routine to co_await.
    HttpAwaiter Fetch(HttpRequest request) { return HttpAwaiter(Send(std::move(request))); }

    // Advances every exchange, then runs the callbacks of those that finished.
    void Poll();
    // Blocks for at most `maxSeconds` until a transfer has something to do (for tools, tests
    // and benchmarks that wait for answers outside a paced frame loop; never in the game's frame).
    void WaitForActivity(double maxSeconds);

    std::size_t InFlight() const;
    const HttpClientOptions& Options() const { return _options; }
    void SetDefaultTimeout(double seconds) { _options.defaultTimeoutSeconds = seconds; }
    // Whether the device has network, asked at each Send; none: always.
    void SetReachability(std::function<bool()> isReachable) { _isReachable = std::move(isReachable); }

    // Used by handles.
    void Cancel(detail::HttpExchangeState& state);

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    HttpClientOptions _options;
    std::function<bool()> _isReachable;
    FrameSubscription _network;
};

}  // namespace engine
