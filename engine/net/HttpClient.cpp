/*
 * Runs HTTP exchanges on one curl multi handle with no thread of its own: transfers advance only
 * inside Poll. Send builds a state shared by the caller's handle and the client's tables, curl
 * fills it through the On... callbacks, and Finish turns it into a result. Poll then marks the
 * finished exchanges done and calls their callbacks, so no callback runs inside Send; a request
 * that cannot start waits in a list for the next Poll. No lock guards the states, so Send, Poll,
 * Cancel and the handles belong on one thread.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include "engine/log/PlatformLog.h"
#include "engine/net/Utf8.h"

namespace engine {

namespace detail {

// Everything one exchange needs from Send to its callback. curl holds raw pointers into it (the
// request body, the error buffer, the callbacks' user data), so it must stay at one address and
// outlive the easy handle; the client's table holds a shared_ptr for that reason.
struct HttpExchangeState {
    HttpClient* client = nullptr;  // set while the exchange is in flight
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpRequest request;
    HttpCallback callback;
    HttpResult result;
    bool done = false;
    bool callbackPending = false;
    // Read by the handle's destructor alone: a detached exchange goes on when its handle dies.
    bool detached = false;

    // Body limit in bytes; 0 means none for a download going to its file, while a body kept in
    // memory then falls back to the default limit.
    std::uint64_t maxBody = 0;
    std::uint64_t received = 0;
    // Total size as curl reports it, 0 while unknown.
    std::uint64_t expected = 0;
    bool bodyTooLarge = false;
    bool fileError = false;
    // Set once ChooseTarget has run, so that Finish can tell an empty body, for which OnBody did
    // not run, from one already placed.
    bool targetChosen = false;
    bool toFile = false;
    std::FILE* file = nullptr;
    // Where a download is written until it is complete; empty when the body goes to memory.
    std::filesystem::path partPath;
    std::string statusLine;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace detail

namespace {

using detail::HttpExchangeState;
namespace fs = std::filesystem;

// curl's global setup must happen once and before other curl calls; call_once keeps this true when
// several clients are made, even on different threads.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return std::string(s);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, so a char above 127 has to pass through
               // unsigned char first.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool HasHeader(const HttpHeaders& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& h) { return EqualsNoCase(h.first, name); });
}

// Closes the download file if it is open and, unless keep is set, deletes the partial file. A
// flush that fails (a full disk, say) overrides keep and sets fileError, which Finish checks
// before renaming. May be called again once the file is closed: it then only does the deleting.
void CloseFile(HttpExchangeState& s, bool keep) {
    if (s.file) {
        const bool flushed = std::fflush(s.file) == 0;
        std::fclose(s.file);
        s.file = nullptr;
        if (keep && !flushed) {
            s.fileError = true;
            keep = false;
        }
    }
    if (!keep && !s.partPath.empty()) {
        std::error_code ec;
        fs::remove(s.partPath, ec);
    }
}

// Chooses where the body goes once the first bytes arrive: a download with a good status goes to
// its file, anything else (error pages included) to memory.
bool ChooseTarget(HttpExchangeState& s) {
    s.targetChosen = true;
    if (s.request.downloadTo.empty()) return true;
    // Headers arrive before the body, so the status is already known here.
    long status = 0;
    curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) return true;
    s.toFile = true;
    // The body is written under a temporary name, data/pack.bin as data/pack.bin.part, so a broken
    // transfer does not leave half a file under the final name.
    s.partPath = s.request.downloadTo;
    s.partPath += ".part";
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, opening the file fails and
    // reports it.
    if (s.partPath.has_parent_path()) fs::create_directories(s.partPath.parent_path(), ec);
    s.file = std::fopen(s.partPath.c_str(), "wb");
    if (!s.file) {
        s.fileError = true;
        s.result.error =
            "cannot write the download file '" + s.partPath.string() + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

// curl's write callback. Any return other than n ends the transfer with an error; the flags set
// before that tell Finish which outcome to report.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& s = *static_cast<HttpExchangeState*>(user);
    const std::size_t n = size * count;
    if (!s.targetChosen && !ChooseTarget(s)) return CURL_WRITEFUNC_ERROR;
    // Counted before the check, so a body of exactly the limit passes: with a limit of 1000,
    // pieces of 600 and 400 are accepted and one more byte is refused.
    s.received += n;
    // Error pages of unlimited downloads are still held to the default limit: they go to memory.
    const std::uint64_t limit = (s.maxBody == 0 && !s.toFile) ? kDefaultMaxBodyBytes : s.maxBody;
    if ((s.maxBody != 0 || !s.toFile) && s.received > limit) {
        s.bodyTooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    if (s.toFile) {
        if (std::fwrite(data, 1, n, s.file) != n) {
            s.fileError = true;
            s.result.error = "cannot write the download file '" + s.partPath.string() + "'";
            return CURL_WRITEFUNC_ERROR;
        }
    } else {
        try {
            s.result.body.append(data, n);
        } catch (const std::exception&) {  // out of memory: nothing may unwind through curl
            s.bodyTooLarge = true;
            return CURL_WRITEFUNC_ERROR;
        }
    }
    return n;
}

// Takes one header line, line ending included. The split is at the first colon, so "Host: a:80"
// gives the value "a:80"; the blank line that ends the headers has no colon and is skipped.
// Repeated headers are kept as separate entries in order of arrival.
void ParseHeaderLine(HttpExchangeState& s, std::string_view line) {
    if (line.starts_with("HTTP/")) {
        // A new response (after a redirect or an interim 100): forget the previous one's headers.
        s.statusLine = Trim(line);
        s.result.headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        s.result.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
}

// curl passes one header line per call, not null-terminated, hence the view with an explicit
// length.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& s = *static_cast<HttpExchangeState*>(user);
    const std::size_t n = size * count;
    std::string_view line(data, n);
    try {
        ParseHeaderLine(s, line);
    } catch (const std::exception&) {
        return 0;  // out of memory: ends the transfer with a write error
    }
    return n;
}

// Records the download total that Progress divides by. A return other than 0 would abort the
// transfer.
int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto& s = *static_cast<HttpExchangeState*>(user);
    s.expected = total > 0 ? static_cast<std::uint64_t>(total) : 0;
    return 0;
}

// Frees the curl objects. The easy handle goes first because it still points at the header list,
// and a handle that was added to the multi handle must be removed from it before this call.
// Nulling the pointers makes a second call harmless.
void Release(HttpExchangeState& s) {
    if (s.easy) {
        curl_easy_cleanup(s.easy);
        s.easy = nullptr;
    }
    if (s.headerList) {
        curl_slist_free_all(s.headerList);
        s.headerList = nullptr;
    }
}

void FailAtStart(HttpExchangeState& s, std::string error) {
    s.result = {};
    s.result.outcome = HttpOutcome::NetworkError;
    s.result.error = std::move(error);
}

}  // namespace

const char* ToString(HttpOutcome outcome) {
    switch (outcome) {
        case HttpOutcome::Success:
            return "Success";
        case HttpOutcome::HttpError:
            return "HttpError";
        case HttpOutcome::NetworkError:
            return "NetworkError";
        case HttpOutcome::BodyError:
            return "BodyError";
        case HttpOutcome::Cancelled:
            return "Cancelled";
    }
    return "?";
}

HttpRequest HttpRequest::Get(std::string url, HttpHeaders headers) {
    HttpRequest r;
    r.url = std::move(url);
    r.headers = std::move(headers);
    return r;
}

HttpRequest HttpRequest::PostJson(std::string url, std::string json, HttpHeaders headers) {
    HttpRequest r;
    r.method = HttpMethod::Post;
    r.url = std::move(url);
    r.body = std::move(json);
    r.headers = std::move(headers);
    // A Content-Type given by the caller wins, however its name is capitalised.
    if (!HasHeader(r.headers, "Content-Type")) r.headers.emplace_back("Content-Type", "application/json");
    return r;
}

HttpRequest HttpRequest::Download(std::string url, std::filesystem::path file) {
    HttpRequest r;
    r.url = std::move(url);
    r.downloadTo = std::move(file);
    r.binary = true;
    // 0 lifts the size limit for the file; leaving it unset would apply the client's default.
    r.maxBodyBytes = 0;
    return r;
}

// With a repeated header the first value is returned; a missing header gives an empty string, the
// same as a header with no value.
std::string HttpResult::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (EqualsNoCase(key, name)) return value;
    return {};
}

// ---- handle -------------------------------------------------------------------------------------

HttpExchange& HttpExchange::operator=(HttpExchange&& other) noexcept {
    if (this != &other) {
        // The exchange held so far moves into old, whose destructor cancels it at the end of this
        // block unless it was detached. By then this handle already holds the new one.
        HttpExchange old(std::move(*this));
        _state = std::move(other._state);
    }
    return *this;
}

// Dropping the handle cancels the exchange, so a caller that ignores what Send returns loses the
// request; Detach prevents this.
HttpExchange::~HttpExchange() {
    if (_state && !_state->detached) Cancel();
}

bool HttpExchange::Done() const {
    return !_state || _state->done;
}

// Stays 0 while the total is unknown. The cap is needed because received counts decoded bytes
// while the total is the size on the wire: 3000 bytes unpacked from a 1000-byte answer would give
// 3.0.
double HttpExchange::Progress() const {
    if (!_state) return 0;
    if (_state->done) return _state->result.Ok() ? 1.0 : 0.0;
    if (_state->expected == 0) return 0;
    return std::min(1.0, static_cast<double>(_state->received) / static_cast<double>(_state->expected));
}

std::uint64_t HttpExchange::BytesReceived() const {
    return _state ? _state->received : 0;
}
std::uint64_t HttpExchange::BytesExpected() const {
    return _state ? _state->expected : 0;
}

const HttpResult& HttpExchange::Result() const {
    static const HttpResult empty;
    return _state ? _state->result : empty;
}

void HttpExchange::Cancel() {
    if (!_state) return;
    if (_state->done) {
        _state->callback = nullptr;  // finished in this poll, not yet called back: stay silent
        return;
    }
    if (_state->client) _state->client->Cancel(*_state);
}

// The client's own reference keeps the state alive from here on, and the callback still runs. An
// explicit Cancel on this handle still works.
void HttpExchange::Detach() {
    if (_state) _state->detached = true;
}

// ---- awaiter ------------------------------------------------------------------------------------

HttpAwaiter::HttpAwaiter(HttpExchange exchange) : _exchange(std::move(exchange)) {}

bool HttpAwaiter::await_ready() const {
    return _exchange.Done();
}

void HttpAwaiter::await_suspend(Routine::Handle h) {
    // The condition holds the shared state rather than this awaiter, so it stays valid on its own
    // for as long as the wait keeps it.
    _wait = Wait::Until([state = _exchange._state] { return state->done; });
    _wait.await_suspend(h);
}

HttpResult HttpAwaiter::await_resume() {
    // An empty handle counts as done, so await_ready lets the routine straight through to here.
    if (!_exchange._state) {
        HttpResult r;
        r.outcome = HttpOutcome::Cancelled;
        r.error = "no exchange";
        return r;
    }
    // Moves the result out: the state is left without its body and headers afterwards.
    return std::move(_exchange._state->result);
}

// ---- client -------------------------------------------------------------------------------------

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    // Transfers added to the multi handle, keyed by easy handle so that Poll can match curl's
    // messages to states.
    std::unordered_map<CURL*, std::shared_ptr<HttpExchangeState>> active;
    // Requests that failed inside Send, kept until the next Poll reports them like any other
    // ending.
    std::vector<std::shared_ptr<HttpExchangeState>> failedAtStart;
    // Poll watches this through a weak_ptr to notice that a callback destroyed the client.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// A failure to create the multi handle does not throw; Send checks for it and fails each request
// through the usual path. Limits of 0 or less leave curl's own defaults in place.
HttpClient::HttpClient(HttpClientOptions options)
    : _impl(std::make_unique<Impl>()), _options(std::move(options)) {
    GlobalInit();
    _impl->multi = curl_multi_init();
    if (!_impl->multi) {
        PlatformLog::Error("HTTP: cannot create the transfer engine; every request will fail");
        return;
    }
    // Connections stay open between exchanges (keep-alive) and are taken again by the next exchange
    // to the same server, so a slow link pays its connect and DNS costs once; exchanges over the
    // per-server limit wait for a connection to come free. HTTP/2 servers (over TLS) multiplex
    // the exchanges on one connection.
    curl_multi_setopt(_impl->multi, CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_MULTIPLEX));
    if (_options.maxConnectionsPerHost > 0)
        curl_multi_setopt(_impl->multi, CURLMOPT_MAX_HOST_CONNECTIONS,
                          static_cast<long>(_options.maxConnectionsPerHost));
    if (_options.keptConnections > 0)
        curl_multi_setopt(_impl->multi, CURLMOPT_MAXCONNECTS, static_cast<long>(_options.keptConnections));
}

HttpClient::HttpClient(FrameLoop& loop, HttpClientOptions options) : HttpClient(std::move(options)) {
    _network = loop.On(FramePhase::Network, [this](const FrameContext&) { Poll(); });
}

// Exchanges still in flight end as Cancelled without their callbacks being called. Handles may
// outlive the client: they keep their states, and the cleared client pointer stops a later Cancel
// from reaching back here.
HttpClient::~HttpClient() {
    _network.Reset();
    *_impl->alive = false;
    auto active = std::move(_impl->active);
    for (auto& [easy, state] : active) {
        // curl wants each easy handle taken out of the multi handle before it is freed, and the
        // multi handle cleaned up last.
        curl_multi_remove_handle(_impl->multi, easy);
        Release(*state);
        CloseFile(*state, false);
        state->client = nullptr;
        state->callback = nullptr;
        state->result = {};
        state->result.outcome = HttpOutcome::Cancelled;
        state->result.error = "cancelled";
        state->done = true;
    }
    for (auto& state : _impl->failedAtStart) {
        state->client = nullptr;
        state->callback = nullptr;
        state->result.outcome = HttpOutcome::Cancelled;
        state->done = true;
    }
    if (_impl->multi) curl_multi_cleanup(_impl->multi);
}

std::size_t HttpClient::InFlight() const {
    return _impl->active.size() + _impl->failedAtStart.size();
}

// Starts an exchange and returns at once. Failures are not thrown or reported here: they come back
// as a NetworkError result that the next Poll delivers, so callers have one path to handle.
HttpExchange HttpClient::Send(HttpRequest request, HttpCallback onDone) {
    auto state = std::make_shared<HttpExchangeState>();
    state->request = std::move(request);
    state->callback = std::move(onDone);
    state->client = this;
    // Refers to the copy inside the state, not the parameter, because curl reads the body from it
    // after this function has returned.
    HttpRequest& r = state->request;
    state->maxBody = r.maxBodyBytes.value_or(_options.defaultMaxBodyBytes);

    auto fail = [&](std::string error) {
        FailAtStart(*state, std::move(error));
        Release(*state);
        _impl->failedAtStart.push_back(state);
        return HttpExchange(state);
    };
    if (r.url.empty()) return fail("no URL given");
    if (_isReachable && !_isReachable()) return fail("the device has no network");
    if (!_impl->multi) return fail("the transfer engine is not available");
    CURL* easy = curl_easy_init();
    if (!easy) return fail("cannot create a transfer");
    state->easy = easy;

    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, state.get());
    // Keeps curl from using signals for its timeouts, which would not be safe in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A kept connection that the network dropped while idle is found out rather than waited on.
    curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same schemes, so one that points to another scheme such as file
    // ends the transfer with an error.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // A ninth redirect ends the transfer, which Finish reports as a NetworkError.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
    if (_options.acceptCompressed) curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, state.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, state.get());
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, state.get());
    // curl leaves progress reporting off by default; without this OnProgress would not be called.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    const double timeout = r.timeoutSeconds.value_or(_options.defaultTimeoutSeconds);
    // Zero or less sets no overall limit. For curl 0 ms also means no limit, so a tiny value is
    // raised to 1: 0.0004 s would otherwise truncate to 0 and never time out.
    if (timeout > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(timeout * 1000)));
    if (_options.connectTimeoutSeconds > 0)
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         std::max(1L, static_cast<long>(_options.connectTimeoutSeconds * 1000)));
    if (_options.stallTimeoutSeconds > 0) {
        // Below one byte a second for that long: nothing is coming.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // curl takes whole seconds here, so fractions round up: 2.5 becomes 3.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                         std::max(1L, static_cast<long>(std::ceil(_options.stallTimeoutSeconds))));
    }
    // Lets curl refuse an answer whose announced length is too large before its body arrives;
    // OnBody counts the bytes for answers that announce none.
    if (state->maxBody > 0)
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(state->maxBody));
    if (!_options.userAgent.empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, _options.userAgent.c_str());

    // Post and Put send a body even when it is empty; Delete sends one only when it has content,
    // and a body set on a Get is ignored.
    const bool hasBody = r.method == HttpMethod::Post || r.method == HttpMethod::Put ||
                         (r.method == HttpMethod::Delete && !r.body.empty());
    switch (r.method) {
        case HttpMethod::Get:
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case HttpMethod::Post:
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            break;
        case HttpMethod::Put:
            // The body options below make curl treat the request as a POST; this replaces the
            // method name that is sent.
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
            break;
        case HttpMethod::Delete:
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
    }
    if (hasBody) {
        // curl does not copy this data. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    }

    curl_slist* list = nullptr;
    auto add = [&list](const std::string& line) {
        // A failed append returns null; keeping the old pointer means the lines added so far are
        // still freed.
        if (curl_slist* next = curl_slist_append(list, line.c_str())) list = next;
    };
    // curl reads "Name:" with nothing after it as an order to leave the header out; "Name;" is its
    // form for sending a header with an empty value.
    for (const auto& [name, value] : r.headers) add(value.empty() ? name + ";" : name + ": " + value);
    // Without this curl would label the body as form data.
    if (hasBody && !HasHeader(r.headers, "Content-Type")) add("Content-Type: application/json");
    // Removes the Expect header curl adds to larger bodies, so the upload does not wait for an
    // interim 100 answer.
    if (!HasHeader(r.headers, "Expect")) add("Expect:");
    // Also not copied by curl: the state owns the list until Release.
    state->headerList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    if (CURLMcode mc = curl_multi_add_handle(_impl->multi, easy); mc != CURLM_OK)
        return fail(std::string("cannot start the transfer: ") + curl_multi_strerror(mc));
    _impl->active.emplace(easy, state);
    return HttpExchange(state);
}

namespace {

// Turns the end of a transfer into the result. Must run before Release, since it asks the easy
// handle for the status.
void Finish(HttpExchangeState& s, CURLcode code) {
    HttpResult& r = s.result;
    long status = 0;
    curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &status);
    r.transportCode = static_cast<int>(code);
    r.bytesReceived = s.received;
    if (!s.targetChosen && code == CURLE_OK) ChooseTarget(s);  // an empty body still makes the file

    if (code != CURLE_OK) {
        CloseFile(s, false);
        // The flags are checked before curl's own code because a refusal in OnBody reaches here as
        // a plain write error.
        if (s.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.outcome = HttpOutcome::BodyError;
            r.error = "the answer is larger than " +
                      std::to_string(s.maxBody ? s.maxBody : kDefaultMaxBodyBytes) + " bytes";
        } else if (s.fileError) {
            r.outcome = HttpOutcome::BodyError;
            if (r.error.empty()) r.error = "cannot write the download file";
        } else {
            r.outcome = HttpOutcome::NetworkError;
            // A transfer that broke off counts as unanswered even if a status had arrived: a 200
            // that times out halfway gives status 0. The body errors above keep their status.
            status = 0;
            r.error = curl_easy_strerror(code);
            if (s.errorBuffer[0] != '\0') r.error += std::string(": ") + s.errorBuffer;
        }
        r.status = status;
        r.answered = status != 0;
        r.body.clear();
        return;
    }

    r.status = status;
    r.answered = true;
    if (status >= 400) {
        r.outcome = HttpOutcome::HttpError;
        r.error = s.statusLine.empty() ? "HTTP " + std::to_string(status) : s.statusLine;
    } else {
        r.outcome = HttpOutcome::Success;
    }
    if (s.toFile) {
        CloseFile(s, true);
        std::error_code ec;
        // Renamed only after the file is flushed and closed, so the final name appears with the
        // complete content.
        if (!s.fileError) fs::rename(s.partPath, s.request.downloadTo, ec);
        if (s.fileError || ec) {
            // The file is already closed; this call deletes the partial one.
            CloseFile(s, false);
            r.outcome = HttpOutcome::BodyError;
            r.error = "cannot store the download as '" + s.request.downloadTo.string() + "'" +
                      (ec ? ": " + ec.message() : std::string());
        }
    } else if (!s.request.binary && !IsValidUtf8(r.body)) {
        r.outcome = HttpOutcome::BodyError;
        r.error = "the answer is not valid UTF-8";
        r.body.clear();
    }
}

}  // namespace

void HttpClient::Cancel(HttpExchangeState& state) {
    // An exchange that has finished, or that belongs to another client, is left as it is.
    if (state.done || state.client != this) return;
    std::shared_ptr<HttpExchangeState> keep;  // holds the state while it is taken out of the tables
    if (auto it = _impl->active.find(state.easy); state.easy && it != _impl->active.end()) {
        keep = std::move(it->second);
        _impl->active.erase(it);
        curl_multi_remove_handle(_impl->multi, state.easy);
    }
    // A request that failed in Send has no easy handle, so it is looked for in this list instead.
    std::erase_if(_impl->failedAtStart, [&](const auto& p) { return p.get() == &state; });
    Release(state);
    CloseFile(state, false);
    state.client = nullptr;
    // A cancelled exchange does not call back; the caller sees the outcome through the handle.
    state.callback = nullptr;
    state.result = {};
    state.result.outcome = HttpOutcome::Cancelled;
    state.result.error = "cancelled";
    state.done = true;
}

void HttpClient::Poll() {
    // Taking the list leaves an empty one behind, so a request that a callback below sends and
    // that fails at once waits for the next Poll.
    std::vector<std::shared_ptr<HttpExchangeState>> finished = std::move(_impl->failedAtStart);
    _impl->failedAtStart.clear();
    if (_impl->multi && !_impl->active.empty()) {
        int running = 0;
        // Does whatever work is ready and returns without waiting for the network.
        if (CURLMcode mc = curl_multi_perform(_impl->multi, &running); mc != CURLM_OK)
            PlatformLog::Error(std::string("HTTP: transfer engine error: ") + curl_multi_strerror(mc));
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(_impl->multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = _impl->active.find(msg->easy_handle);
            if (it == _impl->active.end()) continue;
            auto state = std::move(it->second);
            _impl->active.erase(it);
            // msg belongs to curl and is invalid once its handle is removed, so its result code is
            // read before that.
            Finish(*state, msg->data.result);
            curl_multi_remove_handle(_impl->multi, state->easy);
            Release(*state);
            finished.push_back(std::move(state));
        }
    }
    if (finished.empty()) return;
    // All are marked done before any callback runs. If A and B finish together and A's callback
    // drops B's handle, Cancel finds B done and only clears its callback, which the loop below
    // then skips.
    for (auto& state : finished) {
        state->client = nullptr;
        state->done = true;
        state->callbackPending = true;
    }
    // From here on `this` may be destroyed by a callback; only locals are used.
    std::weak_ptr<bool> alive = _impl->alive;
    for (auto& state : finished) {
        // Checked before each callback: if an earlier one destroyed the client, the remaining
        // callbacks are not called.
        auto guard = alive.lock();
        if (!guard || !*guard) break;
        guard.reset();
        // Moved to a local so that a callback which cancels or drops its own exchange does not
        // destroy the function while it runs; the finished list keeps the result alive meanwhile.
        HttpCallback callback = std::move(state->callback);
        state->callback = nullptr;
        state->callbackPending = false;
        if (!callback) continue;
        try {
            callback(state->result);
        } catch (const std::exception& e) {
            PlatformLog::Error(std::string("HTTP: a completion callback threw: ") + e.what());
        } catch (...) {
            PlatformLog::Error("HTTP: a completion callback threw");
        }
    }
}

// Sleeps until a transfer has something to do or the time is up, at most 10 seconds; 0.25 waits up
// to 250 ms. It moves no data itself, so Poll must follow. Returns at once when nothing is in
// flight or a failed start is waiting for Poll.
void HttpClient::WaitForActivity(double maxSeconds) {
    if (!_impl->multi || _impl->active.empty() || !_impl->failedAtStart.empty()) return;
    const int ms = static_cast<int>(std::clamp(maxSeconds, 0.0, 10.0) * 1000);
    curl_multi_poll(_impl->multi, nullptr, 0, ms, nullptr);
}

}  // namespace engine
