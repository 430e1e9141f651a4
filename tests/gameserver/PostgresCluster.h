#pragma once
// A throwaway PostgreSQL cluster for the game server's tests: made with the installed initdb in a
// temporary folder of its own, served on a free loopback port by a user that is not root (the
// server refuses to run as root), started once per test program at its first use and stopped
// when the program ends (a watchdog process stops it too when the program dies without ending,
// crashed or killed). Each test takes a fresh database of it.
//
//   std::string why;
//   if (auto* cluster = PostgresCluster::Get(why)) options.database = cluster->NewDatabase();
//   else GTEST_SKIP() << why;

#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

namespace gameserver::test {

class PostgresCluster {
  public:
    // The program's cluster; null with `why` saying what is missing when PostgreSQL cannot be
    // started on this machine.
    static PostgresCluster* Get(std::string& why) {
        static std::mutex mutex;
        static std::unique_ptr<PostgresCluster> cluster;
        static std::string failure;
        std::lock_guard lock(mutex);
        if (!cluster && failure.empty()) {
            auto started = std::make_unique<PostgresCluster>();
            if (started->Start(failure)) cluster = std::move(started);
        }
        why = "PostgreSQL cannot be started here: " + failure;
        return cluster.get();
    }

    ~PostgresCluster() {
        if (!_dir.empty()) {
            if (_running) Run(_bin + "/pg_ctl -D " + (_dir / "data").string() + " -m immediate -w stop");
            std::error_code ec;
            std::filesystem::remove_all(_dir, ec);
        }
        if (_watchdog >= 0) close(_watchdog);
    }

    // The URI of a new, empty database of the cluster.
    std::string NewDatabase() {
        static std::atomic<int> counter{0};
        const std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(++counter);
        Execute("postgres", "CREATE DATABASE " + name);
        return Uri(name);
    }

    std::string Uri(const std::string& database) const {
        return "postgresql://dovetide@127.0.0.1:" + std::to_string(_port) + "/" + database;
    }

    // Runs fixed SQL (no quotes in it) on `database` with the cluster's psql; false on failure.
    bool Execute(const std::string& database, const std::string& sql) const {
        const std::string command = _bin + "/psql -X -q -v ON_ERROR_STOP=1 -d " + Uri(database) + " -c \"" +
                                    sql + "\" >>" + (_dir / "psql.log").string() + " 2>&1";
        return std::system(command.c_str()) == 0;
    }

    // Public for make_unique; use Get.
    PostgresCluster() = default;
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

  private:
    // The newest installed server's programs.
    static std::string FindBin() {
        std::string best;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
            const auto bin = entry.path() / "bin";
            if (std::filesystem::exists(bin / "initdb") && std::filesystem::exists(bin / "pg_ctl") &&
                std::filesystem::exists(bin / "psql") &&
                (best.empty() ||
                 std::stoi(entry.path().filename().string()) >
                     std::stoi(std::filesystem::path(best).parent_path().filename().string())))
                best = bin.string();
        }
        return best;
    }

    static int FreePort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        int port = 0;
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
        close(fd);
        return port;
    }

    // Runs `command` as the cluster's user; its output goes to the cluster's log.
    int Run(const std::string& command) const {
        const std::string as = _user.empty() ? command : "runuser -u " + _user + " -- " + command;
        return std::system((as + " >>" + (_dir / "setup.log").string() + " 2>&1").c_str());
    }

    std::string Log() const {
        std::ifstream in(_dir / "setup.log");
        std::stringstream text;
        text << in.rdbuf();
        std::string all = text.str();
        return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
    }

    bool Start(std::string& why) {
        _bin = FindBin();
        if (_bin.empty()) {
            why = "no initdb under /usr/lib/postgresql/*/bin (scripts/install-deps installs postgresql)";
            return false;
        }
        // Under /tmp, which every user may reach, so the cluster's user can reach its folder.
        const std::filesystem::path parent = std::filesystem::is_directory("/tmp")
                                                 ? std::filesystem::path("/tmp")
                                                 : std::filesystem::temp_directory_path();
        std::string pattern = (parent / "dovetide-pg-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            why = "cannot make a temporary folder";
            return false;
        }
        _dir = pattern;
        if (geteuid() == 0) {
            // The server will not run as root: the cluster belongs to PostgreSQL's own user, or
            // to nobody.
            const passwd* user = getpwnam("postgres");
            if (!user) user = getpwnam("nobody");
            if (!user) {
                why = "running as root and there is no postgres or nobody user to run the server as";
                return false;
            }
            _user = user->pw_name;
            if (chown(_dir.c_str(), user->pw_uid, user->pw_gid) != 0) {
                why = "cannot give " + _dir.string() + " to " + _user;
                return false;
            }
            std::ofstream(_dir / "setup.log").close();
            if (chown((_dir / "setup.log").c_str(), user->pw_uid, user->pw_gid) != 0) {
                why = "cannot give the log to " + _user;
                return false;
            }
        }
        const std::string data = (_dir / "data").string();
        Watch(data);
        if (Run(_bin + "/initdb -D " + data + " -U dovetide --auth=trust -E UTF8 --no-locale --no-sync") !=
            0) {
            why = "initdb failed: " + Log();
            return false;
        }
        // A port taken between the look-up and the start makes the start fail: another port then.
        for (int attempt = 0; attempt < 5; ++attempt) {
            _port = FreePort();
            const std::string options = "-p " + std::to_string(_port) + " -k " + _dir.string() +
                                        " -c listen_addresses=127.0.0.1 -c max_connections=300 -c fsync=off"
                                        " -c synchronous_commit=off -c full_page_writes=off";
            if (Run(_bin + "/pg_ctl -D " + data + " -l " + (_dir / "server.log").string() +
                    " -w -t 60 -o \"" + options + "\" start") == 0) {
                _running = true;
                if (Execute("postgres", "SELECT 1")) return true;
                why = "the server started but does not answer";
                return false;
            }
        }
        why = "pg_ctl start failed: " + Log();
        return false;
    }

    // A shell that waits for this program to end (its end of the pipe closes however the program
    // ends) and then stops the cluster and removes its folder. Only this program holds the
    // pipe's writing end: the server processes the tests start do not inherit it.
    void Watch(const std::string& data) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        const std::string stop = (_user.empty() ? "" : "runuser -u " + _user + " -- ") + _bin +
                                 "/pg_ctl -D " + data + " -m immediate -w stop >/dev/null 2>&1; rm -rf " +
                                 _dir.string();
        const std::string script = "read unused; " + stop;
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(fds[0], STDIN_FILENO);
            execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[0]);
        _watchdog = fds[1];
    }

    std::string _bin;
    std::string _user;
    int _watchdog = -1;
    std::filesystem::path _dir;
    int _port = 0;
    bool _running = false;
};

}  // namespace gameserver::test
