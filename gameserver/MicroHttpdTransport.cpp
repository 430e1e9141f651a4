/*
 * Serves each request as a small state machine that the library steps by calling Access
 * repeatedly: the first call makes a Call, later ones add body pieces, the call with no data left
 * hands the request to a worker, and the one after the resume queues the answer. The Call travels
 * in the library's per-request pointer until Completed frees it. Bind makes the workers and the
 * daemon, but requests get 503 until Start opens the ready gate. Stop closes the gate, waits for
 * the workers and only then ends the daemon.
 */
#include "gameserver/MicroHttpdTransport.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <optional>
#include <thread>

namespace gameserver {

namespace {

// One request of a connection, from its first call to its completion.
struct Call {
    httplib::Request req;
    httplib::Response res;
    // Set when a piece would push the body past maxBody; the rest of the upload is still taken in,
    // and the answer is 413.
    bool tooLarge = false;
    // Access comes again with an empty upload after the resume; this flag keeps it from running
    // the route twice.
    bool dispatched = false;
    // Atomic because a worker sets it and an event thread reads it.
    std::atomic<bool> answered{false};
};

MHD_Result AddHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
    static_cast<httplib::Request*>(cls)->headers.emplace(key, value ? value : "");
    return MHD_YES;
}

// The library passes a null value for an argument without "=", such as "?debug"; it is kept as an
// empty string.
MHD_Result AddParam(void* cls, MHD_ValueKind, const char* key, const char* value) {
    static_cast<httplib::Request*>(cls)->params.emplace(key, value ? value : "");
    return MHD_YES;
}

// Counts the cores in the affinity mask, not those of the machine: a process pinned to 2 of 16
// cores gets 2. It falls back to 1 when the mask cannot be read.
int UsableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return 1;
}

}  // namespace

struct MicroHttpdTransport::Impl {
    explicit Impl(MicroHttpdTransport& o) : owner(o) {}

    MicroHttpdTransport& owner;
    MHD_Daemon* daemon = nullptr;
    std::optional<boost::asio::thread_pool> workers;
    std::atomic<bool> ready{false};

    static MHD_Result Access(void* cls, MHD_Connection* connection, const char* url, const char* method,
                             const char* version, const char* upload, size_t* uploadSize, void** state) {
        auto& impl = *static_cast<Impl*>(cls);
        if (!*state) {
            *state = new Call;
            return MHD_YES;
        }
        auto& call = *static_cast<Call*>(*state);
        // A non-zero size means a piece of the body. Setting it to zero tells the library the
        // piece was consumed, and a later call that arrives with zero marks the end of the body.
        if (*uploadSize > 0) {
            if (call.req.body.size() + *uploadSize > impl.owner._limits.maxBody) {
                call.tooLarge = true;
            } else {
                call.req.body.append(upload, *uploadSize);
            }
            *uploadSize = 0;
            return MHD_YES;
        }
        if (!call.dispatched) {
            call.dispatched = true;
            call.req.method = method;
            call.req.path = url;
            call.req.version = version;
            MHD_get_connection_values(connection, MHD_HEADER_KIND, AddHeader, &call.req);
            MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, AddParam, &call.req);
            if (const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS)) {
                // The cast to an IPv4 address holds because Bind opens only AF_INET sockets.
                const auto* address = reinterpret_cast<const sockaddr_in*>(info->client_addr);
                char text[INET_ADDRSTRLEN] = {};
                inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
                call.req.remote_addr = text;
                call.req.remote_port = ntohs(address->sin_port);
            }
            // A refusal needs no worker: it is marked answered and falls through to be queued on
            // this same call.
            if (call.tooLarge || !impl.ready) {
                ErrorAnswer(call.res, call.tooLarge ? 413 : 503);
                call.answered = true;
            } else {
                // Suspended before the post: a quick worker could otherwise resume the connection
                // first, and the late suspend would leave it waiting with nobody to wake it.
                MHD_suspend_connection(connection);
                boost::asio::post(*impl.workers, [&impl, &call, connection] {
                    impl.owner.Handle(call.req, call.res);
                    CompressIfAccepted(call.req, call.res);
                    // Set before the resume, so that the Access call it triggers finds the answer
                    // ready.
                    call.answered = true;
                    MHD_resume_connection(connection);
                });
                return MHD_YES;
            }
        }
        if (!call.answered) return MHD_YES;
        const bool head = call.req.method == "HEAD";
        // The library takes its own copy of the body, since the Call that holds it is deleted in
        // Completed.
        auto* response = MHD_create_response_from_buffer(head ? 0 : call.res.body.size(),
                                                         call.res.body.data(), MHD_RESPMEM_MUST_COPY);
        for (const auto& [name, value] : call.res.headers)
            MHD_add_response_header(response, name.c_str(), value.c_str());
        const MHD_Result queued =
            MHD_queue_response(connection, static_cast<unsigned>(call.res.status), response);
        // Drops only this function's reference; a queued response keeps its own until it is sent.
        MHD_destroy_response(response);
        return queued;
    }

    static void Completed(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
        delete static_cast<Call*>(*state);
        *state = nullptr;
    }
};

MicroHttpdTransport::MicroHttpdTransport(TransportLimits limits)
    : Transport(limits), _impl(std::make_unique<Impl>(*this)) {}

MicroHttpdTransport::~MicroHttpdTransport() {
    Stop();
}

int MicroHttpdTransport::Bind(const std::string& host, int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    // inet_pton accepts only numeric IPv4 addresses, so "localhost" is translated by hand and any
    // other host name gives -1.
    if (inet_pton(AF_INET, host == "localhost" ? "127.0.0.1" : host.c_str(), &address.sin_addr) != 1)
        return -1;
    _impl->workers.emplace(static_cast<std::size_t>(std::max(1, _limits.threads)));
    const int loops = _limits.eventLoops > 0 ? _limits.eventLoops : UsableCores();
    // The port argument is 0 because the socket address carries the port. The idle timeout is in
    // whole seconds and 0 would turn it off, so 0.5 is raised to 1.
    _impl->daemon = MHD_start_daemon(
        MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG, 0, nullptr, nullptr,
        &Impl::Access, _impl.get(), MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_THREAD_POOL_SIZE,
        static_cast<unsigned>(loops), MHD_OPTION_CONNECTION_LIMIT,
        static_cast<unsigned>(_limits.maxConnections), MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        static_cast<unsigned>(_limits.connectionsPerAddress), MHD_OPTION_CONNECTION_TIMEOUT,
        static_cast<unsigned>(std::max(1.0, _limits.idleSeconds)), MHD_OPTION_CONNECTION_MEMORY_LIMIT,
        static_cast<size_t>(_limits.maxHeadBytes + 4096), MHD_OPTION_LISTEN_BACKLOG_SIZE,
        static_cast<unsigned>(SOMAXCONN), MHD_OPTION_NOTIFY_COMPLETED, &Impl::Completed, nullptr,
        MHD_OPTION_END);
    if (!_impl->daemon) return -1;
    // Asks the daemon for its port, since a requested port 0 lets the system choose one.
    const auto* info = MHD_get_daemon_info(_impl->daemon, MHD_DAEMON_INFO_BIND_PORT);
    return info ? info->port : -1;
}

void MicroHttpdTransport::Start() {
    _impl->ready = true;
}

void MicroHttpdTransport::Stop() {
    // Makes a second Stop harmless, such as the destructor's after an explicit one, and covers a
    // transport that was never bound.
    if (!_impl->daemon) return;
    _impl->ready = false;
    MHD_quiesce_daemon(_impl->daemon);
    // Waits for the posted routes, each of which resumes its connection; the library does not
    // allow a daemon to be stopped while connections are still suspended.
    _impl->workers->join();
    MHD_stop_daemon(_impl->daemon);
    _impl->daemon = nullptr;
}

}  // namespace gameserver
