/*
 * Runs an HTTP server on its own thread and turns scripted answers into real responses, faults
 * included. A request is copied and recorded, then matched to a script by path, delayed, and
 * finally answered whole, streamed in pieces or cut off. Worker threads and the test share the
 * scripts, the records and the stop flag under one mutex, and one condition variable reports both
 * new requests and the stop. Stopping raises the flag before it joins the thread, so that waiting
 * workers wake first.
 */
#include "tests/support/ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <httplib.h>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace test {
namespace {

// The sizes are compared first because std::equal with three iterators would read past a shorter
// b. The casts matter too: tolower is undefined for a negative char.
bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Ports are stored in network byte order, hence ntohs. Other socket families give -1, which is no
// port number.
int PortOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// Finds this process's socket of the connection between the two ports and shuts it down, so the
// server closes it without writing an answer (the HTTP library gives handlers no socket).
void ShutDownConnection(int localPort, int remotePort) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (...) {
            continue;
        }
        sockaddr_storage local{}, peer{};
        socklen_t localLength = sizeof local, peerLength = sizeof peer;
        // Descriptors that are not sockets fail here; a listening socket has no peer and fails the
        // next call.
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) continue;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
        // Both ports must match in this direction. With the server on 40000 and a client on 51000
        // in the same process, the client's own socket has them reversed and is passed over. The
        // socket is shut down but not closed, since the library still owns the descriptor.
        if (PortOf(local) == localPort && PortOf(peer) == remotePort) {
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

}  // namespace

std::string RecordedRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (EqualsNoCase(key, name)) return value;
    return {};
}

struct ScriptedServer::Impl {
    // Holds either a list of answers or a handler; a handler, when set, wins. next counts the
    // answers given and may run past the end of the list.
    struct Script {
        std::vector<ScriptedAnswer> answers;
        std::size_t next = 0;
        Handler handler;
    };

    httplib::Server server;
    std::thread thread;
    int port = -1;

    // Guards scripts, requests and stopping. Take it for any access to them once the server is
    // listening.
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::map<std::string, Script> scripts;
    std::vector<RecordedRequest> requests;
    bool stopping = false;

    // Waits `seconds` of real time; false when the server stopped meanwhile.
    bool Pause(double seconds) {
        if (seconds <= 0) return true;
        std::unique_lock lock(mutex);
        // wait_for returns the predicate's value, true when stopping, hence the negation. A newly
        // recorded request also wakes this wait, but the predicate sends it back to sleep for the
        // rest of the time.
        return !changed.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
    }

    // Records the request before looking for a script, so unscripted paths are recorded too, and
    // WaitForRequests can return before the answer has gone out.
    ScriptedAnswer Choose(const RecordedRequest& request) {
        Handler handler;
        {
            std::lock_guard lock(mutex);
            requests.push_back(request);
            changed.notify_all();
            auto it = scripts.find(request.path);
            if (it == scripts.end()) {
                ScriptedAnswer missing;
                missing.status = 404;
                missing.body = R"({"error":"no script for this path"})";
                return missing;
            }
            Script& script = it->second;
            if (!script.handler) {
                if (script.answers.empty()) return {};
                // With two answers, next = 0, 1, 2, 3 picks 0, 1, 1, 1. The empty check above
                // keeps size() - 1 from wrapping around.
                const std::size_t i = std::min(script.next, script.answers.size() - 1);
                ++script.next;
                return script.answers[i];
            }
            // Copied so that it runs without the lock: a handler may then call back into the
            // server without a deadlock, and its script may be replaced meanwhile. Several workers
            // can run the same handler at once.
            handler = script.handler;
        }
        return handler(request);
    }

    void Serve(const httplib::Request& req, httplib::Response& res) {
        RecordedRequest recorded;
        recorded.method = req.method;
        recorded.path = req.path;
        recorded.target = req.target;
        recorded.body = req.body;
        for (const auto& [key, value] : req.headers) recorded.headers.emplace_back(key, value);

        ScriptedAnswer answer = Choose(recorded);
        // A stop during the delay is treated like a drop. The status set below does not reach the
        // client, as the socket is already shut down.
        if (!Pause(answer.delaySeconds) || answer.drop) {
            ShutDownConnection(req.local_port, req.remote_port);
            res.status = 500;
            return;
        }
        res.status = answer.status;
        for (const auto& [key, value] : answer.headers) res.set_header(key, value);
        const bool streamed = answer.chunks > 1 || answer.cutAfterBytes >= 0 || answer.unannouncedLength;
        if (!streamed) {
            res.set_content(answer.body, answer.contentType);
            return;
        }
        // The library calls the provider after Serve has returned, so the body must outlive
        // answer; the lambdas share its ownership.
        auto body = std::make_shared<std::string>(std::move(answer.body));
        const std::size_t pieces = static_cast<std::size_t>(std::max(1, answer.chunks));
        // Rounds up: 10 bytes in 3 pieces gives 4, 4 and 2. Rounding can also yield fewer pieces
        // than asked: 5 bytes in 4 gives 2, 2 and 1. The minimum of 1 covers an empty body.
        const std::size_t piece = std::max<std::size_t>(1, (body->size() + pieces - 1) / pieces);
        const std::int64_t cut = answer.cutAfterBytes;
        const double pause = answer.chunkPauseSeconds;
        auto provide = [this, body, piece, cut, pause](std::size_t offset, httplib::DataSink& sink) {
            if (offset > 0 && !Pause(pause)) return false;
            std::size_t n = std::min(piece, body->size() - offset);
            if (cut >= 0) {
                const auto allowed = static_cast<std::size_t>(cut);
                // Returning false makes the library abandon the response. With a piece of 4 and a
                // cut at 5, the calls write 4 bytes, then 1, then fail here.
                if (offset >= allowed) return false;
                n = std::min(n, allowed - offset);
            }
            return sink.write(body->data() + offset, n);
        };
        if (answer.unannouncedLength) {
            res.set_chunked_content_provider(answer.contentType,
                                             [body, provide](std::size_t offset, httplib::DataSink& sink) {
                                                 // Without an announced length the library cannot
                                                 // tell where the body ends, so done() has to send
                                                 // the closing chunk.
                                                 if (offset >= body->size()) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 return provide(offset, sink);
                                             });
        } else {
            res.set_content_provider(body->size(), answer.contentType,
                                     [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         return provide(offset, sink);
                                     });
        }
    }
};

ScriptedServer::ScriptedServer() : _impl(std::make_unique<Impl>()) {
    std::signal(SIGPIPE, SIG_IGN);
    auto& server = _impl->server;
    // A worker is held for the whole of a delay or a paused body, so the pool is large enough for
    // slow answers to run beside others.
    server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    server.set_keep_alive_timeout(1);
    server.set_tcp_nodelay(true);  // headers and body go out in separate writes
    server.set_read_timeout(5);
    server.set_write_timeout(5);
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content(R"({"error":"scripted server handler failed"})", "application/json");
    });
    auto serve = [impl = _impl.get()](const httplib::Request& req, httplib::Response& res) {
        impl->Serve(req, res);
    };
    server.Get(".*", serve);
    server.Post(".*", serve);
    server.Put(".*", serve);
    server.Patch(".*", serve);
    server.Delete(".*", serve);
    server.Options(".*", serve);

    // Binding happens before the thread starts, so the port is known here and later reads of it
    // need no lock.
    _impl->port = server.bind_to_any_port("127.0.0.1");
    if (_impl->port <= 0) throw std::runtime_error("scripted server: cannot bind a loopback port");
    _impl->thread = std::thread([impl = _impl.get()] { impl->server.listen_after_bind(); });
    for (int i = 0; i < 5000 && !server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!server.is_running()) {
        // The destructor does not run when a constructor throws, and destroying a thread that is
        // still joinable would end the process.
        Stop();
        throw std::runtime_error("scripted server: did not start listening");
    }
}

ScriptedServer::~ScriptedServer() {
    Stop();
}

// Can be called again: by then the server is not running and the thread is no longer joinable.
void ScriptedServer::Stop() {
    {
        std::lock_guard lock(_impl->mutex);
        _impl->stopping = true;
        _impl->changed.notify_all();
    }
    if (_impl->server.is_running()) _impl->server.stop();
    if (_impl->thread.joinable()) _impl->thread.join();
}

int ScriptedServer::Port() const {
    return _impl->port;
}

std::string ScriptedServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_impl->port) + path;
}

void ScriptedServer::Script(const std::string& path, ScriptedAnswer answer) {
    ScriptSequence(path, {std::move(answer)});
}

// Replaces whatever the path had, a handler included, and starts again from the first answer.
void ScriptedServer::ScriptSequence(const std::string& path, std::vector<ScriptedAnswer> answers) {
    std::lock_guard lock(_impl->mutex);
    _impl->scripts[path] = Impl::Script{std::move(answers), 0, {}};
}

void ScriptedServer::Handle(const std::string& path, Handler handler) {
    std::lock_guard lock(_impl->mutex);
    _impl->scripts[path] = Impl::Script{{}, 0, std::move(handler)};
}

void ScriptedServer::ClearScripts() {
    std::lock_guard lock(_impl->mutex);
    _impl->scripts.clear();
}

std::vector<RecordedRequest> ScriptedServer::Requests() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->requests;
}

// An empty path counts all requests.
std::size_t ScriptedServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(_impl->mutex);
    if (path.empty()) return _impl->requests.size();
    return static_cast<std::size_t>(std::count_if(_impl->requests.begin(), _impl->requests.end(),
                                                  [&](const RecordedRequest& r) { return r.path == path; }));
}

void ScriptedServer::ClearRequests() {
    std::lock_guard lock(_impl->mutex);
    _impl->requests.clear();
}

// Counts requests for all paths since the last ClearRequests, including those recorded before this
// call. Returns false on time-out.
bool ScriptedServer::WaitForRequests(std::size_t count, double timeoutSeconds) const {
    std::unique_lock lock(_impl->mutex);
    return _impl->changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                   [&] { return _impl->requests.size() >= count; });
}

}  // namespace test
