#pragma once
// The server's HTTP transport: the route table every route registers on, the limits that keep slow
// or greedy clients from taking the server from the others, and the answer of a request the routes
// never see (no such route, a head or body too large). How the bytes move is the job of a subclass:
// EventTransport (event loops, the server's own) or HttplibTransport (a worker per connection, kept
// for comparison).
//
// Limits:
// - `maxConnections` open at once in all, `connectionsPerAddress` from one source address; a
//   connection over either is answered HTTP 503 and closed at once.
// - A request head of more than `maxHeadBytes` or `maxHeaderCount` header lines is answered 431,
//   a body over `maxBody` 413; both close the connection.
// - A whole request, head and body, must arrive within `requestSeconds` of its first byte, the next
//   request of a kept-alive connection (or the first of a new one) within `idleSeconds`; a write
//   that makes no progress for `ioSeconds` closes the connection (a client that never reads).
// - A connection that has been answered waits its turn behind the others before its next request
//   is read, so a busy connection cannot starve the rest.
//
// Refusals are logged once per source address a minute, however many requests they cut. Deadlines
// bound waits on sockets, so they run on the steady clock like the kernel's socket time-outs.

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gameserver {

struct TransportLimits {
    // Workers that run the routes (the store's work); connections never hold one while waiting.
    int threads = 16;
    // Event loops; 0 runs one per core the process may use.
    int eventLoops = 0;
    int maxConnections = 10000;
    int connectionsPerAddress = 16;
    std::size_t maxHeadBytes = 16 * 1024;
    int maxHeaderCount = 100;
    double requestSeconds = 10;
    double ioSeconds = 5;
    double idleSeconds = 30;
    std::size_t maxBody = 64 * 1024;
    // Bytes of events queued for a stream that its client does not read; past them it is closed.
    std::size_t maxStreamBacklog = 256 * 1024;
};

// The server's end of a long-lived event stream (text/event-stream). Any thread may send; the
// stream holds no worker while open. Every call is safe after the client has gone.
class EventStream {
  public:
    // What a transport's connection gives its streams.
    class Sink {
      public:
        virtual ~Sink() = default;
        virtual void SendEvent(std::string text) = 0;
        virtual void CloseStream() = 0;
        virtual bool StreamClosed() const = 0;
    };

    explicit EventStream(std::weak_ptr<Sink> sink) : _sink(std::move(sink)) {}

    // Sends `data` as one event ("data: LINE" for each of its lines); false once the stream is
    // closed.
    bool Send(std::string_view data);
    void Close();
    bool IsOpen() const {
        const auto sink = _sink.lock();
        return sink && !sink->StreamClosed();
    }

  private:
    std::weak_ptr<Sink> _sink;
};

class Transport {
  public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    // Called on a worker with the request of a stream route; keeps `stream` for as long as it
    // sends (or refuses the stream by closing it).
    using StreamHandler = std::function<void(const httplib::Request&, std::shared_ptr<EventStream>)>;

    explicit Transport(TransportLimits limits) : _limits(limits) {}
    virtual ~Transport() = default;
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    const TransportLimits& Limits() const { return _limits; }

    // Routes: `pattern` is a regular expression the whole path must match; its groups are the
    // request's `matches` (a pattern with no special characters is compared as text and sets
    // none). A GET route answers HEAD too (without the body).
    void Get(const std::string& pattern, Handler handler);
    void Post(const std::string& pattern, Handler handler);
    // A GET route whose answer is an event stream that stays open.
    void Stream(const std::string& pattern, StreamHandler handler);

    // Binds the listening socket; the port, or -1.
    virtual int Bind(const std::string& host, int port) = 0;
    // Serves on threads of its own; returns once connections are accepted.
    virtual void Start() = 0;
    // Closes idle connections and requests still arriving at once, waits for the requests being
    // answered.
    virtual void Stop() = 0;

  protected:
    struct Route {
        std::regex pattern;
        // The path itself when the pattern matches only that text: compared without the regex
        // engine, which is most of a bare route's lookup.
        std::optional<std::string> literal;
        Handler handler;
        StreamHandler stream;
    };
    // The route of `method` and `path` (matches set into `req`), or null.
    const Route* Find(const std::string& method, httplib::Request& req) const;
    // Runs the route of `req` into `res`: its answer, a JSON 404 or the JSON answer of an error
    // the route raised.
    void Handle(httplib::Request& req, httplib::Response& res) const;
    // The same with the route Find gave for `req` (null: none), so it is not looked up twice.
    void Handle(httplib::Request& req, httplib::Response& res, const Route* route) const;
    // Logs `message` about `address` unless a line about it went out in the last minute.
    void LogRefusal(const std::string& address, const std::string& message);

    TransportLimits _limits;

  private:
    std::vector<Route> _get;
    std::vector<Route> _post;
    std::mutex _logMutex;
    std::unordered_map<std::string, std::chrono::steady_clock::time_point> _logged;
};

// The transport of that name: "event" (EventTransport) or, when built with them, "httplib"
// (HttplibTransport) and "microhttpd" (MicroHttpdTransport); null for another name.
std::unique_ptr<Transport> MakeTransport(const std::string& name, const TransportLimits& limits);

// The JSON error answer the transport gives for `status` (no route, head or body too large, …).
void ErrorAnswer(httplib::Response& res, int status);
// Compresses the body of `res` with gzip when the request accepts it and the body is text or JSON
// of 1 KiB or more (the client's HTTP library accepts compressed answers).
void CompressIfAccepted(const httplib::Request& req, httplib::Response& res);
// The reason phrase of an HTTP status.
const char* StatusText(int status);
// The bytes of `res` on the wire: its status line, headers, Content-Length and (unless `head`)
// body; `close` adds "Connection: close".
std::string Serialize(const httplib::Response& res, bool close, bool head);
// Decodes %XX escapes (a malformed one stays as it is).
std::string DecodePath(std::string_view path);

}  // namespace gameserver
