#pragma once
// A scripted HTTP server for tests: listens on 127.0.0.1 on a free port and answers each path as
// scripted, so a test can make the faults a real server does not make (a 503, a slow or silent
// answer, a cut connection, a broken body). Every request it gets is recorded.
//
//   test::ScriptedServer server;                       // listening once constructed
//   server.Script("/api/profile/", {.status = 503});
//   server.Script("/slow", {.body = "{}", .delaySeconds = 2});
//   client.Send(HttpRequest::Get(server.Url("/api/profile/")));
//
// - A path without a script is answered 404. Scripts match the path without its query string,
//   for any method. A sequence gives its answers in order and repeats the last one.
// - Waits (delays, pauses between chunks) are real time, and end early when the server stops, so
//   stopping never waits for a slow script. Stop() (or the destructor) returns once every worker
//   has finished; a client still holding an idle keep-alive connection delays it by at most the
//   keep-alive time-out (1 s): drop clients first.
// - Thread-safe: scripts may be changed and records read while requests are served.
// - Ignores SIGPIPE for the process (a dropped connection must not kill the test).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {

struct RecordedRequest {
    std::string method;
    std::string path;    // without the query string
    std::string target;  // as sent, with the query string
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name (case-insensitive), or empty.
    std::string Header(const std::string& name) const;
};

struct ScriptedAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    // Waits this long before answering.
    double delaySeconds = 0;
    // Closes the connection without answering (after the delay).
    bool drop = false;
    // Sends the body in this many pieces with a pause between them (the length is announced up
    // front, so a client can show progress).
    int chunks = 1;
    double chunkPauseSeconds = 0;
    // When set, cuts the connection after this many bytes of the body.
    std::int64_t cutAfterBytes = -1;
    // Sends the body with chunked transfer encoding: no length is announced.
    bool unannouncedLength = false;
};

class ScriptedServer {
  public:
    using Handler = std::function<ScriptedAnswer(const RecordedRequest&)>;

    // Starts listening; throws std::runtime_error when it cannot.
    ScriptedServer();
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    int Port() const;
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path = {}) const;

    void Script(const std::string& path, ScriptedAnswer answer);
    void ScriptSequence(const std::string& path, std::vector<ScriptedAnswer> answers);
    void Handle(const std::string& path, Handler handler);
    void ClearScripts();

    std::vector<RecordedRequest> Requests() const;
    std::size_t RequestCount(const std::string& path = {}) const;
    void ClearRequests();
    // Waits (real time, at most `timeoutSeconds`) until `count` requests have been recorded.
    bool WaitForRequests(std::size_t count, double timeoutSeconds = 5) const;

    void Stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace test
