// The transport under abuse: slow requests from many addresses, busy keep-alive clients, header
// floods, more connections than any worker pool, clients that half close or never read, event
// streams by the thousand. Each is judged by whether a normal request is answered meanwhile and by
// counts; the time-outs only keep a failing test from hanging.

#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "RawSocket.h"
#include "ServerFixture.h"
#include "engine/log/PlatformLog.h"
#include "gameserver/EventTransport.h"

namespace gameserver::test {
namespace {

constexpr const char* kVersion = "GET /api/version/ HTTP/1.1\r\nHost: x\r\n\r\n";

// Sends `data` in pieces, stopping once the server answers or closes; then waits (10 s at most)
// for the rest of the answer. What the server sent.
std::string SendUntilAnswered(int sock, const std::string& data) {
    std::string received;
    char buffer[4096];
    for (std::size_t at = 0; at < data.size();) {
        const std::size_t piece = std::min<std::size_t>(4096, data.size() - at);
        const ssize_t n = send(sock, data.data() + at, piece, MSG_NOSIGNAL);
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
        const ssize_t got = recv(sock, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) received.append(buffer, static_cast<std::size_t>(got));
        if (got == 0 || !received.empty()) break;
    }
    ClosedWithin(sock, 10, &received);
    return received;
}

// Sends one request and reads one whole answer (by its Content-Length); its status, or 0.
int Exchange(int sock, const std::string& request) {
    if (send(sock, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
        return 0;
    timeval timeout{30, 0};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string answer;
    char buffer[4096];
    while (true) {
        const auto end = answer.find("\r\n\r\n");
        if (end != std::string::npos) {
            const auto length = answer.find("Content-Length: ");
            const std::size_t body = length == std::string::npos ? 0 : std::stoul(answer.substr(length + 16));
            if (answer.size() >= end + 4 + body) break;
        }
        const ssize_t n = recv(sock, buffer, sizeof buffer, 0);
        if (n <= 0) return 0;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    return answer.starts_with("HTTP/1.1 ") ? std::stoi(answer.substr(9, 3)) : 0;
}

// Sends a byte to each of `socks` every half second while it lives.
class Dripper {
  public:
    explicit Dripper(std::vector<int> socks)
        : _socks(std::move(socks)), _thread([this] {
              while (!_stop) {
                  for (const int sock : _socks) send(sock, "X", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                  for (int i = 0; i < 10 && !_stop; ++i)
                      std::this_thread::sleep_for(std::chrono::milliseconds(50));
              }
          }) {}
    ~Dripper() {
        _stop = true;
        _thread.join();
        for (const int sock : _socks) close(sock);
    }

  private:
    std::vector<int> _socks;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

class TransportTest : public SqliteServerTest {};

// 200 clients from 200 addresses, each sending its head (or, with the head sent, its body) a byte
// at a time, hold more connections than a pool of workers; a player is still served.
TEST_F(TransportTest, SlowRequestsFromManyAddressesDoNotStarveTheOthers) {
    Start();
    const std::vector<std::pair<const char*, std::string>> kinds = {
        {"slow heads", "GET /api/version/ HTTP/1.1\r\nX-Slow: "},
        {"slow bodies", "POST /identity/anonymous HTTP/1.1\r\nContent-Length: 60000\r\n\r\n{"}};
    for (const auto& [kind, start] : kinds) {
        std::vector<int> drips;
        for (int i = 0; i < 200; ++i) {
            const int sock = Connection(server->Port(), LoopbackAddress(i).c_str());
            ASSERT_GE(sock, 0) << kind << ": connection " << i;
            send(sock, start.data(), start.size(), MSG_NOSIGNAL);
            drips.push_back(sock);
        }
        Dripper dripper(std::move(drips));
        const auto answer = NewClient().Get("/api/version/");
        EXPECT_EQ(answer.http, 200) << kind
                                    << ": a player is served while the slow clients hold their connections";
    }
}

// 100 keep-alive clients that send requests back to back, more than a pool of workers: every one
// of them is served in its turn, none waits while the others go on.
TEST_F(TransportTest, BusyKeepAliveClientsDoNotStarveEachOther) {
    options.connectionsPerAddress = 200;
    Start();
    constexpr int kClients = 100;
    constexpr int kEach = 5;
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::vector<int> served(kClients, 0);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client http("127.0.0.1", server->Port());
            http.set_keep_alive(true);
            http.set_read_timeout(60, 0);
            while (!stop) {
                const auto answer = http.Get("/api/version/");
                if (answer && answer->status == 200 && ++served[static_cast<std::size_t>(c)] == kEach) ++done;
            }
        });
    }
    // Failure guard only: served clients keep their connections busy until every one has had its
    // share or a minute has passed.
    for (int i = 0; i < 600 && done < kClients; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop = true;
    for (auto& thread : clients) thread.join();
    int starved = 0;
    for (const int n : served) starved += n < kEach;
    EXPECT_EQ(starved, 0) << "clients served fewer than " << kEach << " times while the others went on";
}

// Head limits: too many bytes in all, too many lines, one line too long; each is answered 431 and
// closed before the rest of the flood is read, and the server serves on.
TEST_F(TransportTest, HeaderFloodsAreRefusedWith431) {
    Start();
    std::string lines;
    for (int i = 0; i < 1000; ++i)
        lines += "X-Flood-" + std::to_string(i) + ": " + std::string(4000, 'f') + "\r\n";
    std::string shortLines;
    for (int i = 0; i < 150; ++i) shortLines += "X-Line-" + std::to_string(i) + ": v\r\n";
    const std::vector<std::pair<const char*, std::string>> floods = {
        {"a thousand lines of 4 KB", lines},
        {"150 short lines", shortLines},
        {"one line of 40 KB", "X-Long: " + std::string(40000, 'l') + "\r\n"}};
    for (const auto& [flood, headers] : floods) {
        const int sock = Connection(server->Port(), "127.0.0.5");
        ASSERT_GE(sock, 0);
        const std::string answer =
            SendUntilAnswered(sock, "GET /api/version/ HTTP/1.1\r\nHost: x\r\n" + headers + "\r\n");
        close(sock);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 431 ")) << flood << ": " << answer.substr(0, 200);
        EXPECT_NE(answer.find("\"status\":1"), std::string::npos) << flood << ": a JSON refusal";
    }
    EXPECT_EQ(NewClient().Get("/api/version/").http, 200);
}

// More connections open at once than any pool of workers, each answered, kept open and answered
// again; past the cap of all connections, one more is refused with 503.
TEST_F(TransportTest, HoldsHundredsOfConnectionsOpenAndServesThemAll) {
    options.maxConnections = 300;
    Start();
    std::vector<int> socks;
    for (int i = 0; i < 300; ++i) {
        socks.push_back(Connection(server->Port(), LoopbackAddress(i / 10).c_str()));
        ASSERT_GE(socks.back(), 0) << "connection " << i;
    }
    for (int round = 0; round < 2; ++round) {
        int answered = 0;
        for (const int sock : socks) answered += Exchange(sock, kVersion) == 200;
        EXPECT_EQ(answered, 300) << "round " << round;
    }
    const int over = Connection(server->Port(), "127.0.0.9");
    ASSERT_GE(over, 0);
    std::string answer;
    EXPECT_TRUE(ClosedWithin(over, 10, &answer));
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 503 ")) << answer;
    close(over);
    close(socks.back());
    socks.pop_back();
    // The closed one's place is given to the next (its close is seen by the server in its turn).
    bool servedAgain = false;
    for (int attempt = 0; attempt < 100 && !servedAgain; ++attempt) {
        const int next = Connection(server->Port(), "127.0.0.9");
        servedAgain = next >= 0 && Exchange(next, kVersion) == 200;
        if (next >= 0) close(next);
        if (!servedAgain) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(servedAgain);
    for (const int sock : socks) close(sock);
}

// A connection with no request under way is closed after the idle time, whether it never sent
// anything or was answered; one that half closes after its request still gets its answer.
TEST_F(TransportTest, IdleConnectionsCloseAndHalfClosedOnesAreAnswered) {
    options.idleSeconds = 1;
    Start();
    const int silent = Connection(server->Port(), "127.0.0.6");
    const int answered = Connection(server->Port(), "127.0.0.6");
    ASSERT_GE(silent, 0);
    ASSERT_GE(answered, 0);
    ASSERT_EQ(Exchange(answered, kVersion), 200);
    EXPECT_TRUE(ClosedWithin(silent, 30)) << "never sent a byte";
    EXPECT_TRUE(ClosedWithin(answered, 30)) << "answered, then silent";
    close(silent);
    close(answered);

    const int half = Connection(server->Port(), "127.0.0.6");
    ASSERT_GE(half, 0);
    send(half, kVersion, std::strlen(kVersion), MSG_NOSIGNAL);
    shutdown(half, SHUT_WR);
    std::string answer;
    EXPECT_TRUE(ClosedWithin(half, 30, &answer));
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 ")) << answer;
    close(half);
}

// A body announced over the limit is refused before it is sent (a client that waits for
// "100 Continue" hears 413), and a body within it is asked for.
TEST_F(TransportTest, AnnouncedBodiesAreRefusedOrAskedFor) {
    Start();
    const std::vector<std::tuple<std::size_t, const char*>> cases = {{70000, "HTTP/1.1 413 "},
                                                                     {2, "HTTP/1.1 100 Continue"}};
    for (const auto& [length, expected] : cases) {
        const int sock = Connection(server->Port(), "127.0.0.7");
        ASSERT_GE(sock, 0);
        const std::string head =
            "POST /identity/anonymous HTTP/1.1\r\nContent-Type: application/json\r\n"
            "Expect: 100-continue\r\nContent-Length: " +
            std::to_string(length) + "\r\n\r\n";
        send(sock, head.data(), head.size(), MSG_NOSIGNAL);
        timeval timeout{30, 0};
        setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        char buffer[512];
        const ssize_t n = recv(sock, buffer, sizeof buffer, 0);
        const std::string answer(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
        EXPECT_TRUE(answer.starts_with(expected)) << length << ": " << answer;
        close(sock);
    }
}

// Refusals are logged once per address a minute, not once per request.
TEST_F(TransportTest, RefusalsAreLoggedOncePerAddress) {
    options.connectionsPerAddress = 1;
    Start();
    std::atomic<int> lines{0};
    engine::ScopedLogListener listener([&](engine::LogChannel, std::string_view text) {
        if (text.find("127.0.0.8") != std::string_view::npos) ++lines;
    });
    const int held = Connection(server->Port(), "127.0.0.8");
    ASSERT_TRUE(Served(held));
    int refused = 0;
    for (int i = 0; i < 20; ++i) {
        const int over = Connection(server->Port(), "127.0.0.8");
        std::string answer;
        ClosedWithin(over, 10, &answer);
        refused += answer.starts_with("HTTP/1.1 503 ");
        close(over);
    }
    EXPECT_EQ(refused, 20);
    EXPECT_EQ(lines, 1);
    close(held);
}

// A client that accepts gzip gets the answer compressed, and the same text once decompressed.
TEST_F(TransportTest, AnswersAreCompressedForClientsThatAcceptIt) {
    Start();
    Client player = SignIn();
    const httplib::Headers bearer = {{"Authorization", "Bearer " + player.token}};
    httplib::Client plain("127.0.0.1", server->Port());
    plain.set_decompress(false);
    const auto uncompressed = plain.Get("/api/content/", bearer);
    ASSERT_TRUE(uncompressed);
    ASSERT_GE(uncompressed->body.size(), 1024u) << "an answer large enough to be compressed";
    EXPECT_FALSE(uncompressed->has_header("Content-Encoding"));

    auto gzip = bearer;
    gzip.emplace("Accept-Encoding", "gzip");
    const auto raw = plain.Get("/api/content/", gzip);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->get_header_value("Content-Encoding"), "gzip");
    EXPECT_LT(raw->body.size(), uncompressed->body.size());

    httplib::Client decoding("127.0.0.1", server->Port());
    const auto decoded = decoding.Get("/api/content/", gzip);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->body, uncompressed->body);
}

// The transport alone, with two workers: routes of its own.
class EventTransportTest : public ::testing::Test {
  protected:
    void StartTransport() {
        transport = std::make_unique<EventTransport>(limits);
        transport->Get("/plain", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("plain", "text/plain");
        });
        transport->Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1 << 20, 'b'), "application/octet-stream");
        });
        transport->Stream("/events", [this](const httplib::Request&, std::shared_ptr<EventStream> stream) {
            std::lock_guard lock(mutex);
            streams.push_back(std::move(stream));
        });
        port = transport->Bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        transport->Start();
    }
    std::size_t StreamCount() {
        std::lock_guard lock(mutex);
        return streams.size();
    }

    TransportLimits limits{.threads = 2, .eventLoops = 2};
    std::unique_ptr<EventTransport> transport;
    int port = 0;
    std::mutex mutex;
    std::vector<std::shared_ptr<EventStream>> streams;
};

// Paths with no pattern characters are compared as text, the others as patterns, the first route
// registered winning either way; a pattern's groups reach its handler.
TEST_F(EventTransportTest, RoutesMatchTheWholePathInTheirOrder) {
    transport = std::make_unique<EventTransport>(limits);
    const auto answer = [](std::string text) {
        return [text](const httplib::Request& req, httplib::Response& res) {
            std::string body = text;
            for (std::size_t i = 1; i < req.matches.size(); ++i) body += ":" + req.matches[i].str();
            res.set_content(body, "text/plain");
        };
    };
    transport->Get("/api/profile/", answer("literal"));
    transport->Get(R"(/files/([a-z]+)/(\d+))", answer("files"));
    transport->Get("/a.c", answer("dot"));
    transport->Get("/ord.*", answer("pattern first"));
    transport->Get("/order", answer("literal second"));
    transport->Post("/api/profile/", answer("posted"));
    port = transport->Bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    transport->Start();
    const struct {
        const char* method;
        const char* path;
        int status;
        const char* body;
    } cases[] = {
        {"GET", "/api/profile/", 200, "literal"},
        {"GET", "/api/profile/?since=1", 200, "literal"},
        {"GET", "/api/%70rofile/", 200, "literal"},
        {"POST", "/api/profile/", 200, "posted"},
        {"GET", "/api/profile", 404, nullptr},
        {"GET", "/api/profile/x", 404, nullptr},
        {"GET", "/API/profile/", 404, nullptr},
        {"GET", "/files/abc/42", 200, "files:abc:42"},
        {"GET", "/files/abc/42/", 404, nullptr},
        {"GET", "/abc", 200, "dot"},
        {"GET", "/a.c", 200, "dot"},
        {"GET", "/order", 200, "pattern first"},
    };
    httplib::Client client("127.0.0.1", port);
    for (const auto& c : cases) {
        const auto res =
            std::string(c.method) == "GET" ? client.Get(c.path) : client.Post(c.path, "", "text/plain");
        ASSERT_TRUE(res) << c.method << " " << c.path;
        EXPECT_EQ(res->status, c.status) << c.method << " " << c.path;
        if (c.body) {
            EXPECT_EQ(res->body, c.body) << c.method << " " << c.path;
        }
    }
}

// A thousand event streams stay open on two workers; plain requests are served beside them, and an
// event sent to each stream reaches its client.
TEST_F(EventTransportTest, HoldsAThousandEventStreamsWithoutWorkers) {
    StartTransport();
    constexpr int kStreams = 1000;
    std::vector<int> socks;
    for (int i = 0; i < kStreams; ++i) {
        const int sock = Connection(port, LoopbackAddress(i / 10).c_str());
        ASSERT_GE(sock, 0) << i;
        const std::string request = "GET /events HTTP/1.1\r\nHost: x\r\n\r\n";
        send(sock, request.data(), request.size(), MSG_NOSIGNAL);
        socks.push_back(sock);
    }
    for (int i = 0; i < 600 && StreamCount() < kStreams; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(StreamCount(), static_cast<std::size_t>(kStreams));
    httplib::Client plain("127.0.0.1", port);
    const auto answer = plain.Get("/plain");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "plain");
    {
        std::lock_guard lock(mutex);
        for (auto& stream : streams) EXPECT_TRUE(stream->Send("hello\nworld"));
    }
    int received = 0;
    for (const int sock : socks) {
        timeval timeout{30, 0};
        setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        std::string text;
        char buffer[512];
        while (text.find("\n\n", text.find("\r\n\r\n") + 4) == std::string::npos) {
            const ssize_t n = recv(sock, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        received += text.starts_with("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream") &&
                    text.ends_with("\r\n\r\ndata: hello\ndata: world\n\n");
    }
    EXPECT_EQ(received, kStreams);
    for (const int sock : socks) close(sock);
    // A stream whose client has gone reads as closed.
    bool closed = false;
    for (int i = 0; i < 600 && !closed; ++i) {
        std::lock_guard lock(mutex);
        closed = !streams.front()->IsOpen() && !streams.back()->Send("late");
        if (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(closed);
}

// A client that sends requests and never reads their answers is cut once its answers stop
// moving; another client is served meanwhile.
TEST_F(EventTransportTest, AClientThatNeverReadsIsCut) {
    limits.ioSeconds = 1;
    StartTransport();
    const int sock = Connection(port, "127.0.0.1");
    ASSERT_GE(sock, 0);
    const int small = 4096;
    setsockopt(sock, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    std::string requests;
    for (int i = 0; i < 20; ++i) requests += "GET /big HTTP/1.1\r\nHost: x\r\n\r\n";
    send(sock, requests.data(), requests.size(), MSG_NOSIGNAL);
    httplib::Client plain("127.0.0.1", port);
    const auto answer = plain.Get("/plain");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "plain");
    // The plain client has closed its connection; the reader-less one is cut.
    for (int i = 0; i < 600 && transport->OpenConnections() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(transport->OpenConnections(), 0) << "the reader-less connection is closed";
    close(sock);
}

}  // namespace
}  // namespace gameserver::test
