// Load tool for the local game server: N clients play the match cycle (start, five finds and a
// report for each of two pictures, the finds PACE seconds apart as a player makes them, completion,
// profile) for a while over loopback, and the same number of clients fetch a fixed body from a bare
// route of the same transport in the same run, for the ratio; once for each transport.
//   gameserver_load [--clients 50] [--seconds 30] [--pace 0.35] [--dir /tmp/dovetide_load]
//                   [--check full|status] [--only bare|match] [--postgres URI]
//                   [--client-cpus LIST] [--transports event,httplib] [--idle 2000] [--drips 200]
//                   [--workers N] [--event-loops N]
// --pace 0 plays unpaced: the servers run with a find floor of 0 (as the tests run them) and each
//   client sends its next request as soon as the last is answered, so 50 clients load the server
//   to its limit; at a player's pace (the default, above the floor of 0.3 s) they send about three
//   requests a second each and measure the clients' sleep rather than the server. The rows beside
//   idle connections and drips always play at a player's pace: they measure the latency of normal
//   requests, not the server's limit.
// --transports: the transports measured, in turn (event, httplib, microhttpd: those built).
// --event-loops: the event transport's loops (default: one per core the server may use).
// --workers: the route workers of the event and libmicrohttpd transports (default: the server's);
//   the cpp-httplib transport has one per client and 16 more, as it needs a worker per connection.
// --idle N (default 2000) and --drips N (default 200), after the transports: a dovetide-server
//   process of the event transport plays the match cycle alone, then beside N idle connections
//   (from many 127.x addresses), then beside N connections that send a byte of a head every 0.9 s
//   (each from an address of its own); the rows give the p99 of each and the server's memory.
//   0 leaves the part out.
// --postgres runs the match cycle three times in the run: against the SQLite server in this
// process, then against one and against two dovetide-server processes on the PostgreSQL database
// of URI, each client sending its requests to the processes in turn (nothing sticky).
// --check full (the default) parses every answer; --check status parses only the profile the next
// match needs and reads the status of the other answers from the end of their text (the server
// writes members in name order, so "status" is the last), which leaves more of the machine to the
// server. --only runs one of the two parts (for a profiler).
// --client-cpus (a list like "4-7,9") pins the client threads to those cores, so that under
//   taskset -c 0-3 gameserver_load --client-cpus 4-11
// the servers (the game server and the bare route, each run in a child process of a session of
// its own on the process's cores) and the clients never share a core; the server's CPU per
// request is the child's own.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "gameserver/GameServer.h"
#include "gameserver/Transport.h"

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

void WriteContent(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "server");
    json pictures = json::array();
    for (int i = 1; i <= 8; ++i)
        pictures.push_back(
            {{"id", "pic_" + std::to_string(i)}, {"difficulty", 1}, {"differences", {0, 1, 2, 1, 0}}});
    const json content = {{"balance",
                           {{"time_between_matches", 0},
                            {"coins_for_video_ads_rewards", 25},
                            {"initial_resources", {{"coins", 100}, {"stars", 0}, {"medals", 0}}},
                            {"miss_penalty", {{"coins", 20}}},
                            {"reset_next_match_timer_cost", {{"coins", 30}}},
                            {"open_hint_cost", {{"coins", 10}}},
                            {"daily_bonus", {{"1", {{"coins", 10}}}}},
                            {"icons_max_count", 8},
                            {"rare_match_multiplier", 2},
                            {"times_by_difficulty", {10, 20, 30}},
                            {"scores_by_difficulty", {10, 20, 30}}}},
                          {"vanity_items", json::array()},
                          {"quests", {{{"day", 1}, {"reward", 50}}}},
                          {"quest_goals",
                           {{{"id", 1},
                             {"description", "d"},
                             {"difficulty", 0},
                             {"type", 1},
                             {"group", 0},
                             {"max_count", 10},
                             {"parameters", ""}}}},
                          {"pictures", pictures},
                          {"league", {{{"id", 1}, {"title", "l"}, {"stars_bonus", {1}}, {"order", 1}}}}};
    std::ofstream(dir / "server" / "content.json") << content.dump();
    std::ofstream(dir / "server" / "main_config.json") << json{{"ServerType", 0}}.dump();
}

// The cores of a list like "4-7,9"; empty when the list is empty or malformed.
std::vector<int> ParseCpus(const std::string& list) {
    std::vector<int> cpus;
    std::size_t at = 0;
    while (at < list.size()) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        const std::string item = list.substr(at, comma - at);
        const std::size_t dash = item.find('-');
        try {
            const int first = std::stoi(item.substr(0, dash));
            const int last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 1));
            if (first < 0 || last < first || last >= CPU_SETSIZE) return {};
            for (int cpu = first; cpu <= last; ++cpu) cpus.push_back(cpu);
        } catch (const std::exception&) {
            return {};
        }
        at = comma + 1;
    }
    return cpus;
}

// The cores the client threads run on (all when empty).
std::vector<int> gClientCpus;

void PinClientThread() {
    if (gClientCpus.empty()) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : gClientCpus) CPU_SET(cpu, &set);
    if (pthread_setaffinity_np(pthread_self(), sizeof set, &set) != 0)
        std::fprintf(stderr, "cannot pin a client thread to --client-cpus\n");
}

struct Result {
    long requests = 0;
    long failures = 0;
    std::vector<double> latencies;  // milliseconds
    double clientCpu = 0;           // seconds of CPU of the client threads
    double processCpu = 0;          // seconds of CPU of the whole process in the run
};

double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

template <class Body>
Result Run(int clients, double seconds, Body body) {
    std::vector<Result> results(static_cast<std::size_t>(clients));
    std::vector<std::thread> threads;
    const auto end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    const double processStart = CpuSeconds(RUSAGE_SELF);
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            PinClientThread();
            auto& result = results[static_cast<std::size_t>(c)];
            result.latencies.reserve(200000);
            const double start = CpuSeconds(RUSAGE_THREAD);
            body(c, end, result);
            result.clientCpu = CpuSeconds(RUSAGE_THREAD) - start;
        });
    }
    for (auto& thread : threads) thread.join();
    Result total;
    total.processCpu = CpuSeconds(RUSAGE_SELF) - processStart;
    for (auto& r : results) {
        total.clientCpu += r.clientCpu;
        total.requests += r.requests;
        total.failures += r.failures;
        total.latencies.insert(total.latencies.end(), r.latencies.begin(), r.latencies.end());
    }
    std::sort(total.latencies.begin(), total.latencies.end());
    return total;
}

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1,
                           static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
}

// Times one request into `result`; false when it failed.
template <class Call>
bool Timed(Result& result, Call call) {
    const auto start = Clock::now();
    const bool ok = call();
    result.latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    ++result.requests;
    if (!ok) ++result.failures;
    return ok;
}

// `serverCpu`: the CPU seconds of the server process in the run, or negative when the server
// shared this process (its figure is then the process's less the clients').
void Print(const char* name, const Result& r, double seconds, double serverCpu = -1) {
    std::printf("%-16s requests %8ld  failures %ld  %9.0f req/s  p50 %.3f ms  p99 %.3f ms\n", name,
                r.requests, r.failures, static_cast<double>(r.requests) / seconds,
                Percentile(r.latencies, 0.5), Percentile(r.latencies, 0.99));
    // The clients share the machine with the server: their CPU is part of what limits the figure.
    const double perRequest = 1e6 / static_cast<double>(std::max(1L, r.requests));
    const double server = serverCpu >= 0 ? serverCpu : r.processCpu - r.clientCpu;
    std::printf("%-16s cpu: clients %.1f s (%.1f us/request), server %.1f s (%.1f us/request)\n", "",
                r.clientCpu, r.clientCpu * perRequest, server, server * perRequest);
}

// A server run in a child process that leads a session of its own: the scheduler shares the
// machine between sessions first, so a server in the load tool's own process would share one
// session's part of a busy machine with its clients, and the clients' CPU would limit the
// figures as much as the server's. The child inherits the tool's cores (taskset) and never runs
// the client threads. It serves until Finish, which returns its CPU seconds over its life.
class Apart {
  public:
    // `start` (in the child) starts a server and returns its port (0: it did not start) and what
    // stops it.
    template <class Start>
    explicit Apart(Start start) {
        int up[2];
        int down[2];
        if (pipe(up) != 0 || pipe(down) != 0) return;
        // What this process has printed but not written yet would be written by the child too.
        std::fflush(stdout);
        std::fflush(stderr);
        _pid = fork();
        if (_pid == 0) {
            setsid();
            close(up[0]);
            close(down[1]);
            auto [port, stop] = start();
            const int sent = port;
            if (write(up[1], &sent, sizeof sent) != sizeof sent) _exit(1);
            char byte;
            while (read(down[0], &byte, 1) > 0) {
            }
            if (stop) stop();
            const double cpu = CpuSeconds(RUSAGE_SELF);
            if (write(up[1], &cpu, sizeof cpu) != sizeof cpu) _exit(1);
            _exit(0);
        }
        close(up[1]);
        close(down[0]);
        _from = up[0];
        _to = down[1];
        if (_pid < 0 || read(_from, &_port, sizeof _port) != sizeof _port) _port = 0;
    }
    ~Apart() { Finish(); }
    Apart(const Apart&) = delete;
    Apart& operator=(const Apart&) = delete;

    int Port() const { return _port; }

    double Finish() {
        if (_pid <= 0) return -1;
        close(_to);
        double cpu = -1;
        if (read(_from, &cpu, sizeof cpu) != sizeof cpu) cpu = -1;
        close(_from);
        waitpid(_pid, nullptr, 0);
        _pid = -1;
        return cpu;
    }

  private:
    pid_t _pid = -1;
    int _port = 0;
    int _from = -1;
    int _to = -1;
};

// A dovetide-server process on `database`; its port, or 0 when it did not start.
struct Child {
    pid_t pid = -1;
    int port = 0;
};
Child Spawn(const std::string& database, const std::filesystem::path& dir, int index, int threads,
            double findFloor, int perAddress = 0) {
    int out[2];
    if (pipe(out) != 0) return {};
    const std::string content = (dir / "content").string();
    const std::string secret = (dir / "identity-secret").string();
    const std::string admin = (dir / ("admin-token-" + std::to_string(index))).string();
    const std::string threadCount = std::to_string(threads);
    const std::string connections = std::to_string(std::min(threads, 32));
    const std::string addressCap = std::to_string(perAddress > 0 ? perAddress : threads);
    const std::string floor = std::to_string(findFloor);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(DOVETIDE_SERVER_BINARY, DOVETIDE_SERVER_BINARY, "--host", "127.0.0.1", "--port", "0", "--db",
              database.c_str(), "--content", content.c_str(), "--secret", secret.c_str(), "--admin-token",
              admin.c_str(), "--rate-limit", "0", "--threads", threadCount.c_str(),
              "--connections-per-address", addressCap.c_str(), "--db-connections", connections.c_str(),
              "--find-floor", floor.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    const auto colon = line.rfind(':');
    if (line.rfind("listening on http://127.0.0.1:", 0) != 0 || colon == std::string::npos) return {pid, 0};
    return {pid, std::stoi(line.substr(colon + 1))};
}

// Signs a new player in at `port`; its bearer token.
std::string SignIn(int port) {
    httplib::Client http("127.0.0.1", port);
    const auto identity = http.Post("/identity/anonymous", "{}", "application/json");
    if (!identity) return {};
    const std::string idToken = json::parse(identity->body)["id_token"];
    const auto connect =
        http.Post("/api/auth/firebase/", json{{"token", idToken}}.dump(), "application/json");
    if (!connect) return {};
    return json::parse(connect->body).value("access_token", "");
}

// The match cycle of `clients` players for `seconds`, each request sent to the next of `ports`.
Result MatchCycle(const std::vector<int>& ports, int clients, double seconds, bool parseAll, double pace,
                  std::atomic<long>& matches) {
    std::vector<std::string> tokens(static_cast<std::size_t>(clients));
    for (int c = 0; c < clients; ++c) tokens[static_cast<std::size_t>(c)] = SignIn(ports[0]);
    // Match ids of this run's own, so runs on one database never meet.
    const unsigned run = std::random_device{}() & 0xffffu;
    return Run(clients, seconds, [&](int c, Clock::time_point end, Result& result) {
        std::vector<std::unique_ptr<httplib::Client>> http;
        for (int port : ports) {
            http.push_back(std::make_unique<httplib::Client>("127.0.0.1", port));
            http.back()->set_keep_alive(true);
            http.back()->set_tcp_nodelay(true);
        }
        std::size_t turn = static_cast<std::size_t>(c);
        auto next = [&]() -> httplib::Client& { return *http[turn++ % http.size()]; };
        const httplib::Headers headers = {{"Authorization", "Bearer " + tokens[static_cast<std::size_t>(c)]}};
        auto post = [&](const char* path, const json& body) {
            return Timed(result, [&] {
                const auto r = next().Post(path, headers, body.dump(), "application/json");
                if (!r || r->status != 200) return false;
                if (!parseAll) return r->body.ends_with(",\"status\":0}");
                const auto answer = json::parse(r->body, nullptr, false);
                return answer.is_object() && answer.value("status", -1) == 0;
            });
        };
        const auto first = next().Get("/api/profile/", headers);
        if (!first) return;
        json profile = json::parse(first->body)["profile"];
        for (long n = 0; Clock::now() < end; ++n) {
            char id[64];
            std::snprintf(id, sizeof id, "%04x%04x-0000-4000-8000-%012lx", run, c & 0xffff,
                          static_cast<unsigned long>(n) & 0xffffffffffUL);
            post("/api/start_match/", {{"match_id", id}, {"is_special", false}});
            const std::string level = std::to_string(profile["current_level"].get<int>());
            const auto& round = profile["p_levels"][level]["rounds"][0];
            // As an honest client plays: each find sent as it is made, at the player's pace (the
            // server refuses finds sooner than its floor), then the picture's report.
            for (std::size_t i = 0; i < 2 && i < round.size(); ++i) {
                for (int d = 0; d < 5; ++d) {
                    if (pace > 0) std::this_thread::sleep_for(std::chrono::duration<double>(pace));
                    post("/api/send_event/",
                         {{"type", "found_difference"},
                          {"ep", {{"picture_id", round[i]}, {"difference_id", d}, {"match_id", id}}}});
                }
                post("/api/finish_picture/", {{"match_id", id},
                                              {"picture_id", round[i]},
                                              {"g_medals", 30},
                                              {"differences_id", {1, 2, 3, 4, 5}}});
            }
            // A lost match keeps the player on a level of two pictures, so every cycle is fifteen
            // requests.
            post("/api/complete_match/", {{"match_id", id},
                                          {"medals_count", 60},
                                          {"is_win", false},
                                          {"result", 0},
                                          {"total_differences", 10}});
            Timed(result, [&] {
                const auto r = next().Get("/api/profile/", headers);
                if (!r || r->status != 200) return false;
                profile = json::parse(r->body)["profile"];
                return true;
            });
            ++matches;
        }
    });
}

// A connection to `port` from the loopback address `source`; -1 when it cannot be made.
int ConnectFrom(int port, const std::string& source) {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0) return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    const int one = 1;
    setsockopt(sock, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &one, sizeof one);
    if (bind(sock, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(sock, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        close(sock);
        return -1;
    }
    return sock;
}

// The loopback address of number `n`: 127.2.0.1, 127.2.0.2, …
std::string Loopback(int n) {
    return "127.2." + std::to_string(n / 250) + "." + std::to_string(1 + n % 250);
}

// A memory figure of process `pid` ("VmRSS", "VmHWM") in MB.
double MemoryMb(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return 0;
}

// The list "a,b,c" as its items.
std::vector<std::string> Items(const std::string& list) {
    std::vector<std::string> items;
    std::size_t at = 0;
    while (at <= list.size()) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        if (comma > at) items.push_back(list.substr(at, comma - at));
        at = comma + 1;
    }
    return items;
}

}  // namespace

int main(int argc, char** argv) {
    int clients = 50;
    double seconds = 30;
    constexpr double kPlayerPace = 0.35;  // seconds between a player's finds: above the floor of 0.3
    double pace = kPlayerPace;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "dovetide_load";
    bool parseAll = true;
    std::string only;
    std::string postgres;
    std::string transports = "event,httplib";
    int idle = 2000;
    int drips = 200;
    int workerCount = gameserver::GameServerOptions{}.threads;
    int eventLoops = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--clients") clients = std::stoi(argv[i + 1]);
        if (flag == "--seconds") seconds = std::stod(argv[i + 1]);
        if (flag == "--pace") pace = std::stod(argv[i + 1]);
        if (flag == "--dir") dir = argv[i + 1];
        if (flag == "--check") parseAll = std::string(argv[i + 1]) != "status";
        if (flag == "--only") only = argv[i + 1];
        if (flag == "--postgres") postgres = argv[i + 1];
        if (flag == "--transports") transports = argv[i + 1];
        if (flag == "--idle") idle = std::stoi(argv[i + 1]);
        if (flag == "--drips") drips = std::stoi(argv[i + 1]);
        if (flag == "--workers") workerCount = std::stoi(argv[i + 1]);
        if (flag == "--event-loops") eventLoops = std::stoi(argv[i + 1]);
        if (flag == "--client-cpus") {
            gClientCpus = ParseCpus(argv[i + 1]);
            if (gClientCpus.empty()) {
                std::fprintf(stderr, "--client-cpus: expected a list like 4-7,9\n");
                return 1;
            }
        }
    }
    // Unpaced clients would be refused by the floor of a player's pace.
    const double findFloor = pace > 0 ? gameserver::RulesSettings{}.findFloorSeconds : 0.0;
    std::filesystem::remove_all(dir);
    WriteContent(dir / "content");
    const double bareSeconds = only == "match" ? 0.0 : seconds;
    const double matchSeconds = only == "bare" ? 0.0 : seconds;
    const std::string fixed = R"({"status":0,"error_message":"","profile":null})";
    std::vector<std::pair<std::string, double>> cycles;  // match cycles a second, by transport

    for (const auto& name : Items(transports)) {
        // The thread-per-connection transport needs a worker for each client; the others keep
        // their default pool (their workers only run routes).
        const int workers = name == "httplib" ? clients + 16 : workerCount;
        gameserver::TransportLimits limits;
        limits.threads = workers;
        limits.eventLoops = eventLoops;
        limits.connectionsPerAddress = clients + 16;  // every client comes from loopback
        if (!gameserver::MakeTransport(name, limits)) {
            std::fprintf(stderr, "no transport %s in this build\n", name.c_str());
            continue;
        }
        Apart bare([&] {
            std::shared_ptr<gameserver::Transport> transport = gameserver::MakeTransport(name, limits);
            transport->Get("/bare", [&](const httplib::Request&, httplib::Response& res) {
                res.set_content(fixed, "application/json");
            });
            const int port = transport->Bind("127.0.0.1", 0);
            transport->Start();
            return std::make_pair(port, std::function<void()>([transport] { transport->Stop(); }));
        });
        const int barePort = bare.Port();
        if (barePort <= 0) {
            std::fprintf(stderr, "the bare route of %s did not start\n", name.c_str());
            return 1;
        }
        const Result bareResult = Run(clients, bareSeconds, [&](int, Clock::time_point end, Result& result) {
            httplib::Client http("127.0.0.1", barePort);
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);
            while (Clock::now() < end) {
                Timed(result, [&] {
                    const auto r = http.Get("/bare");
                    return r && r->status == 200;
                });
            }
        });
        const double bareCpu = bare.Finish();
        if (bareSeconds > 0) Print((name + " bare").c_str(), bareResult, bareSeconds, bareCpu);

        gameserver::GameServerOptions options;
        options.database = dir / (name + ".db");
        options.contentDir = dir / "content";
        options.rateLimitPerSecond = 0;
        options.rules.findFloorSeconds = findFloor;
        options.threads = workers;
        options.eventLoops = eventLoops;
        options.connectionsPerAddress = clients + 16;
        options.transport = name;
        Apart server([&] {
            auto game = std::make_shared<gameserver::GameServer>(options);
            std::string error;
            if (!game->Start(&error)) {
                std::fprintf(stderr, "cannot start the server: %s\n", error.c_str());
                return std::make_pair(0, std::function<void()>());
            }
            return std::make_pair(game->Port(), std::function<void()>([game] { game->Stop(); }));
        });
        if (server.Port() <= 0) return 1;
        // The size of the database's log, sampled through the match cycle.
        std::atomic<bool> sampling{matchSeconds > 0};
        std::atomic<std::uintmax_t> largestLog{0};
        std::thread sampler([&] {
            const auto log = std::filesystem::path(options.database.string() + "-wal");
            while (sampling) {
                std::error_code ec;
                const auto size = std::filesystem::file_size(log, ec);
                if (!ec && size > largestLog) largestLog = size;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        std::atomic<long> matches{0};
        const Result gameResult = MatchCycle({server.Port()}, clients, matchSeconds, parseAll, pace, matches);
        sampling = false;
        sampler.join();
        const double serverCpu = server.Finish();
        if (matchSeconds > 0) {
            Print((name + " match").c_str(), gameResult, matchSeconds, serverCpu);
            std::printf("%-16s database log at most %.1f MB\n", "",
                        static_cast<double>(largestLog.load()) / 1e6);
            cycles.emplace_back(name, static_cast<double>(gameResult.requests) / matchSeconds);
        }
        std::printf(
            "%s: matches %ld; throughput ratio %.2f; p99 ratio %.2f\n", name.c_str(), matches.load(),
            static_cast<double>(gameResult.requests) / static_cast<double>(std::max(1L, bareResult.requests)),
            Percentile(gameResult.latencies, 0.99) / std::max(1e-9, Percentile(bareResult.latencies, 0.99)));
    }
    for (std::size_t i = 1; i < cycles.size(); ++i) {
        std::printf("match cycle %s / %s: %.2f\n", cycles[0].first.c_str(), cycles[i].first.c_str(),
                    cycles[0].second / std::max(1e-9, cycles[i].second));
    }

    if ((idle > 0 || drips > 0) && matchSeconds > 0) {
        // A server process of its own, so that its memory is its own.
        Child child = Spawn((dir / "abuse.db").string(), dir, 9, clients + 16,
                            gameserver::RulesSettings{}.findFloorSeconds);
        const double abusePace = pace > 0 ? pace : kPlayerPace;
        if (child.port <= 0) {
            std::fprintf(stderr, "dovetide-server did not start\n");
            if (child.pid > 0) kill(child.pid, SIGTERM);
            return 1;
        }
        std::atomic<long> count{0};
        const Result alone = MatchCycle({child.port}, clients, matchSeconds, parseAll, abusePace, count);
        Print("alone match", alone, matchSeconds);
        std::printf("%-16s server memory %.1f MB (peak %.1f MB)\n", "", MemoryMb(child.pid, "VmRSS"),
                    MemoryMb(child.pid, "VmHWM"));
        if (idle > 0) {
            // Ten connections an address, as many addresses as that takes.
            std::vector<int> open;
            for (int i = 0; i < idle; ++i) {
                const int sock = ConnectFrom(child.port, Loopback(i / 10));
                if (sock >= 0) open.push_back(sock);
            }
            const Result beside = MatchCycle({child.port}, clients, matchSeconds, parseAll, abusePace, count);
            Print("idle match", beside, matchSeconds);
            std::printf("%-16s %zu idle connections open; server memory %.1f MB (peak %.1f MB)\n", "",
                        open.size(), MemoryMb(child.pid, "VmRSS"), MemoryMb(child.pid, "VmHWM"));
            for (const int sock : open) close(sock);
        }
        if (drips > 0) {
            // Each drip from an address of its own; one cut at the request deadline comes back.
            const std::string start = "GET /api/version/ HTTP/1.1\r\nX-Drip: ";
            std::vector<int> socks(static_cast<std::size_t>(drips), -1);
            std::atomic<bool> dripping{true};
            std::thread dripper([&] {
                while (dripping) {
                    for (int i = 0; i < drips; ++i) {
                        int& sock = socks[static_cast<std::size_t>(i)];
                        if (sock >= 0 && send(sock, "d", 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) continue;
                        if (sock >= 0) close(sock);
                        sock = ConnectFrom(child.port, Loopback(1000 + i));
                        if (sock >= 0) send(sock, start.data(), start.size(), MSG_NOSIGNAL);
                    }
                    for (int i = 0; i < 9 && dripping; ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            });
            const Result beside = MatchCycle({child.port}, clients, matchSeconds, parseAll, abusePace, count);
            dripping = false;
            dripper.join();
            Print("drips match", beside, matchSeconds);
            for (const int sock : socks)
                if (sock >= 0) close(sock);
        }
        kill(child.pid, SIGTERM);
        waitpid(child.pid, nullptr, 0);
    }

    if (!postgres.empty() && matchSeconds > 0) {
        std::printf("PostgreSQL (match cycle, %d clients)\n", clients);
        for (int processes = 1; processes <= 2; ++processes) {
            std::vector<Child> children;
            std::vector<int> ports;
            for (int i = 0; i < processes; ++i) {
                children.push_back(Spawn(postgres, dir, i, clients + 16, findFloor));
                ports.push_back(children.back().port);
            }
            const bool started = std::all_of(ports.begin(), ports.end(), [](int port) { return port > 0; });
            if (started) {
                std::atomic<long> count{0};
                const Result r = MatchCycle(ports, clients, matchSeconds, parseAll, pace, count);
                const std::string name = std::to_string(processes) + " process" + (processes > 1 ? "es" : "");
                Print(name.c_str(), r, matchSeconds);
                std::printf(
                    "%-16s matches %ld (the cpu figures are the tool's: the servers are processes "
                    "of their own)\n",
                    "", count.load());
            } else {
                std::fprintf(stderr, "dovetide-server did not start on %d process(es)\n", processes);
            }
            for (auto& child : children) {
                if (child.pid > 0) kill(child.pid, SIGTERM);
                if (child.pid > 0) waitpid(child.pid, nullptr, 0);
            }
            if (!started) return 1;
        }
    }
    std::filesystem::remove_all(dir);
    return 0;
}
