// g++ 12 warns of uninitialised members inside its own <regex> when optimising with the
// sanitizers on (a false alarm in the library's automaton); the route table compiles its patterns
// here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "gameserver/Transport.h"

#include <zlib.h>

#include <cctype>
#include <exception>
#include <utility>

#include "engine/log/PlatformLog.h"
#include "gameserver/EventTransport.h"
#ifdef DOVETIDE_HTTPLIB_TRANSPORT
#include "gameserver/HttplibTransport.h"
#endif
#ifdef DOVETIDE_MICROHTTPD_TRANSPORT
#include "gameserver/MicroHttpdTransport.h"
#endif
#include "gameserver/HttpAnswers.h"

namespace gameserver {

namespace {

// Matches requests to registered routes, runs their handlers and turns the answers into HTTP
// bytes. Get, Post and Stream fill two route lists; Find picks a route from them, and Handle runs
// it and makes sure that failures and bare error statuses still get an answer. The lists are read
// without a lock, and Find returns pointers into them, so routes must be registered before
// requests are served. Only the refusal log has a mutex. CompressIfAccepted has to run before
// Serialize, which takes Content-Length from the final body.
constexpr auto kLogEvery = std::chrono::minutes(1);
// Addresses remembered for the log; past this the ones quiet for a minute are forgotten.
constexpr std::size_t kLoggedAddresses = 4096;

// Returns -1 for a character that is not a hex digit, which is how DecodePath recognises a
// malformed escape.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The text a pattern matches when it has no special characters of a regular expression.
std::optional<std::string> LiteralOf(const std::string& pattern) {
    // A dot counts as special too: "/a.json" goes through the regex engine, while "/bare" is
    // compared as text.
    if (pattern.find_first_of("\\^$.|?*+()[]{}") != std::string::npos) return std::nullopt;
    return pattern;
}

}  // namespace

bool EventStream::Send(std::string_view data) {
    // The stream holds its sink weakly, so a handler that keeps the stream does not keep the
    // connection's object alive. The lock holds it just for this call.
    const auto sink = _sink.lock();
    if (!sink) return false;
    std::string text;
    text.reserve(data.size() + 16);
    std::size_t at = 0;
    // Each line gets its own "data: " prefix, because a bare newline would end the field. "a\nb"
    // becomes "data: a\ndata: b\n" and the blank line added after the loop ends the event. Empty
    // data still makes one empty data line, and a trailing newline adds another.
    while (true) {
        const std::size_t end = data.find('\n', at);
        text += "data: ";
        text.append(data.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        text += '\n';
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    text += '\n';
    sink->SendEvent(std::move(text));
    return true;
}

void EventStream::Close() {
    if (const auto sink = _sink.lock()) sink->CloseStream();
}

void Transport::Get(const std::string& pattern, Handler handler) {
    // The regex is compiled here even for a literal path, so a malformed pattern throws
    // std::regex_error at registration and not during a request.
    _get.push_back(Route{std::regex(pattern), LiteralOf(pattern), std::move(handler), {}});
}

void Transport::Post(const std::string& pattern, Handler handler) {
    _post.push_back(Route{std::regex(pattern), LiteralOf(pattern), std::move(handler), {}});
}

void Transport::Stream(const std::string& pattern, StreamHandler handler) {
    // Stream routes share the GET list but leave `handler` empty; Handle answers such a route with
    // 404, so a transport must look at `stream` before calling it.
    _get.push_back(Route{std::regex(pattern), LiteralOf(pattern), {}, std::move(handler)});
}

const Transport::Route* Transport::Find(const std::string& method, httplib::Request& req) const {
    const auto& routes = method == "GET" || method == "HEAD" ? _get : method == "POST" ? _post : _get;
    // Other methods were given the GET list above only to bind the reference; they leave here
    // without a lookup.
    if (method != "GET" && method != "HEAD" && method != "POST") return nullptr;
    // The first match in order of registration wins, so a narrow pattern must be registered before
    // a broader one that also covers its paths. After a regex match, `req.matches` holds iterators
    // into `req.path`, so the path must stay unchanged until the handler is done.
    for (const auto& route : routes) {
        if (route.literal ? req.path == *route.literal
                          : std::regex_match(req.path, req.matches, route.pattern))
            return &route;
    }
    return nullptr;
}

void Transport::Handle(httplib::Request& req, httplib::Response& res) const {
    Handle(req, res, Find(req.method, req));
}

void Transport::Handle(httplib::Request& req, httplib::Response& res, const Route* route) const {
    if (!route || !route->handler) {
        ErrorAnswer(res, 404);
        return;
    }
    try {
        route->handler(req, res);
    } catch (const std::exception& e) {
        engine::PlatformLog::Error("gameserver: " + req.path + " failed: " + e.what());
        // Drops whatever the handler had set before it threw, so no half-built answer goes out.
        // The exception's text goes to the log only.
        res = httplib::Response{};
        Answer(res, 500, 500, "internal error");
    } catch (...) {
        engine::PlatformLog::Error("gameserver: " + req.path + " failed: unknown error");
        res = httplib::Response{};
        Answer(res, 500, 500, "internal error");
    }
    // -1 is the library's mark for a status that was never set; a handler that only fills the body
    // thus answers 200.
    if (res.status == -1) res.status = 200;
    // A handler may refuse by setting just a status, such as 403; the JSON body is added here. An
    // error that already has a body is left as it is.
    if (res.status >= 400 && res.body.empty()) {
        Warn(req.path + ": request refused");
        ErrorAnswer(res, res.status);
    }
}

void Transport::LogRefusal(const std::string& address, const std::string& message) {
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(_logMutex);
        // Runs before the insert and drops only entries at least a minute old, so an address still
        // in its quiet minute is not logged early.
        if (_logged.size() >= kLoggedAddresses) {
            std::erase_if(_logged, [&](const auto& entry) { return now - entry.second >= kLogEvery; });
        }
        const auto [it, fresh] = _logged.try_emplace(address, now);
        if (!fresh) {
            // The time moves only when a line is logged. Refusals at 0, 20 and 61 seconds log the
            // first and the third; if each refusal moved it, an address refused without pause
            // would never be logged again.
            if (now - it->second < kLogEvery) return;
            it->second = now;
        }
    }
    // Logged after the mutex is released, so writing the line does not hold up other threads'
    // refusals.
    Warn(message + " (further refusals of " + address + " are not logged for a minute)");
}

std::unique_ptr<Transport> MakeTransport(const std::string& name, const TransportLimits& limits) {
    if (name == "event") return std::make_unique<EventTransport>(limits);
#ifdef DOVETIDE_HTTPLIB_TRANSPORT
    if (name == "httplib") return std::make_unique<HttplibTransport>(limits);
#endif
#ifdef DOVETIDE_MICROHTTPD_TRANSPORT
    if (name == "microhttpd") return std::make_unique<MicroHttpdTransport>(limits);
#endif
    return nullptr;
}

void ErrorAnswer(httplib::Response& res, int status) {
    const char* message = status == 404   ? "no such route"
                          : status == 413 ? "body too large"
                          : status == 431 ? "request head too large"
                          : status == 503 ? "too many connections"
                                          : "request refused";
    // The code passed beside the HTTP status differs from it only for 400, 413 and 431, which
    // share kBadRequest: a 413 stays 413 on the wire, while a 404 has 404 in both places.
    const int code = status == 413 || status == 431 || status == 400 ? kBadRequest : status;
    res.headers.clear();
    Answer(res, status, code, message);
}

void CompressIfAccepted(const httplib::Request& req, httplib::Response& res) {
    constexpr std::size_t kSmallest = 1024;
    if (res.body.size() < kSmallest || res.has_header("Content-Encoding")) return;
    const std::string type = res.get_header_value("Content-Type");
    if (!type.starts_with("application/json") && !type.starts_with("text/")) return;
    // An event stream also begins with "text/" and would pass the check above.
    if (type.starts_with("text/event-stream")) return;
    std::string accepted = req.get_header_value("Accept-Encoding");
    for (char& c : accepted) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto gzip = accepted.find("gzip");
    if (gzip == std::string::npos) return;
    // Five characters are enough to tell a refusal from a fraction: "gzip;q=0, br" gives ";q=0,"
    // and stops here, while "gzip;q=0.5" gives ";q=0." and goes on.
    const std::string weight = accepted.substr(gzip + 4, 5);
    if (weight.starts_with(";q=0") && !weight.starts_with(";q=0.")) return;
    z_stream stream{};
    // 31 is zlib's largest window, 15 bits, plus 16 to ask for a gzip wrapper instead of a zlib
    // one.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    // deflateBound gives room for the worst case, so a single deflate call with Z_FINISH can
    // complete the stream.
    std::string out(deflateBound(&stream, static_cast<uLong>(res.body.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(res.body.data());
    stream.avail_in = static_cast<uInt>(res.body.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // The body is replaced only after a complete stream; on failure the answer goes out
    // uncompressed.
    if (rc != Z_STREAM_END) return;
    res.body = std::move(out);
    res.set_header("Content-Encoding", "gzip");
}

const char* StatusText(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 206:
            return "Partial Content";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 413:
            return "Payload Too Large";
        case 415:
            return "Unsupported Media Type";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        default:
            return "Unknown";
    }
}

std::string Serialize(const httplib::Response& res, bool close, bool head) {
    std::string out;
    out.reserve(res.body.size() + 160);
    out += "HTTP/1.1 ";
    out += std::to_string(res.status);
    out += ' ';
    out += StatusText(res.status);
    out += "\r\n";
    bool typed = false;
    for (const auto& [name, value] : res.headers) {
        // Both are written below from the real body size and from `close`, so a handler's own
        // values can neither repeat nor contradict them.
        if (EqualNoCase(name, "Content-Length") || EqualNoCase(name, "Connection")) continue;
        typed = typed || EqualNoCase(name, "Content-Type");
        out += name;
        out += ": ";
        out += value;
        out += "\r\n";
    }
    if (!typed && !res.body.empty()) out += "Content-Type: text/plain\r\n";
    out += "Content-Length: ";
    out += std::to_string(res.body.size());
    out += "\r\n";
    if (close) out += "Connection: close\r\n";
    out += "\r\n";
    // A HEAD answer keeps the Content-Length of the body it leaves out.
    if (!head) out += res.body;
    return out;
}

std::string DecodePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        // The bound needs both digits to be present, so "%4" at the end is copied as it stands.
        // Output is not scanned again: "%2541" becomes "%41", not "A".
        if (path[i] == '%' && i + 2 < path.size()) {
            const int high = HexDigit(path[i + 1]);
            const int low = HexDigit(path[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += path[i];
    }
    return out;
}

}  // namespace gameserver
