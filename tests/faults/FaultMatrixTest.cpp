// The boot against a bad network and a bad device, end to end: the real boot and its services on a
// hand-stepped clock, the local game server behind a scripted fault proxy that carries every
// request (configuration, API and bundles) and breaks the ones a test names. One test per fault;
// each ends with the game loaded once, on the same player when there was one, and the player told
// whenever the boot had to wait for them. The match rows then send a won match's reports and read
// back what the server counted.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "boot/EntryLoading.h"
#include "boot/GameComposition.h"
#include "engine/anim/AnimationAsset.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScenePresenter.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Text.h"
#include "platform/AttributionService.h"
#include "protocol/AnalyticFoundDifferenceEvent.h"
#include "protocol/ServerEndpoints.h"
#include "server/ServerManager.h"
#include "tests/boot/ClientWorld.h"
#include "tests/support/ScriptedServer.h"
#include "ui/SimpleButton.h"
#include "ui/UIInformPopup.h"
#include "ui/UILoadingScreen.h"
#include "ui/UIManager.h"
#include "ui/UIPopupManager.h"
#include "ui/UISplashScreen.h"
#include "ui/UISplashScreenController.h"
#include "ui/UITemplates.h"

namespace boot_test {
namespace {

// Passes a request on to the game server on `port` and returns its answer (blocking, on the proxy's
// worker thread; "Connection: close" ends the answer with the connection).
test::ScriptedAnswer Forward(int port, const test::RecordedRequest& request) {
    test::ScriptedAnswer answer;
    answer.status = 502;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return answer;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return answer;
    }
    auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    std::string out = request.method + " " + request.target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const auto& [name, value] : request.headers) {
        const std::string key = lower(name);
        if (key == "host" || key == "connection" || key == "content-length" || key == "accept-encoding" ||
            key == "transfer-encoding" || key == "keep-alive")
            continue;
        out += name + ": " + value + "\r\n";
    }
    out += "Connection: close\r\nContent-Length: " + std::to_string(request.body.size()) + "\r\n\r\n" +
           request.body;
    for (std::size_t sent = 0; sent < out.size();) {
        const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    std::string in;
    char buffer[16384];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        in.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    const std::size_t end = in.find("\r\n\r\n");
    if (in.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return answer;
    answer.status = std::stoi(in.substr(9, 3));
    answer.body = in.substr(end + 4);
    std::istringstream head(in.substr(0, end));
    std::string line;
    std::getline(head, line);
    while (std::getline(head, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        if (lower(line.substr(0, colon)) == "content-type")
            answer.contentType = line.substr(line.find_first_not_of(' ', colon + 1));
    }
    return answer;
}

// Switches this process's power to write past file modes off (or back on), so that a folder without
// write permission is read-only even for a test run by root. False when the process cannot.
bool OverrideFileModes(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        const auto bit = 1u << (cap % 32);
        if (on) {
            data[cap / 32].effective |= data[cap / 32].permitted & bit;
        } else {
            data[cap / 32].effective &= ~bit;
        }
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

// The game server as a program of its own (so that limits set on the test's process leave its
// database alone), on a free loopback port, stopped with the object.
class ServerProcess {
  public:
    ServerProcess(const fs::path& database, const fs::path& content) {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string db = database.string(), folder = content.string();
        std::vector<std::string> args = {
            DOVETIDE_SERVER, "--host",       "127.0.0.1", "--port",       "0", "--db", db, "--content",
            folder,          "--rate-limit", "0",         "--find-floor", "0"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, DOVETIDE_SERVER, &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // Its first lines, until it says where it listens.
        std::string text;
        char buffer[512];
        const std::string mark = "listening on http://127.0.0.1:";
        for (ssize_t n; text.find('\n', text.find(mark)) == std::string::npos &&
                        (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        _out = out[0];
        const auto at = text.find(mark);
        if (at != std::string::npos) port = std::atoi(text.c_str() + at + mark.size());
    }
    ~ServerProcess() {
        Stop(SIGTERM);
        if (_out >= 0) ::close(_out);
    }
    // Ends the program at once, as a crash or a power cut would.
    void Kill() { Stop(SIGKILL); }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }

    int port = 0;

  private:
    void Stop(int signal) {
        if (_pid <= 0) return;
        ::kill(_pid, signal);
        ::waitpid(_pid, nullptr, 0);
        _pid = -1;
    }

    pid_t _pid = -1;
    int _out = -1;
};

// While it lives, no file of this process may grow (writes fail as on a full disk).
class NoRoomForFiles {
  public:
    NoRoomForFiles() {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &_old);
        const rlimit none{0, _old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoomForFiles() { ::setrlimit(RLIMIT_FSIZE, &_old); }

  private:
    rlimit _old{};
};

// LoseAnswer: the request reaches the server, its answer does not reach the client. Hold: the
// request never reaches the server and no answer comes (the connection is held open for `seconds`,
// past any time-out of the client, then closed). Damaged: a 200 whose body is a torn archive.
// Unauthorized: a 401 page of something on the way (a proxy), not the server's own answer.
// Failing: the server's own failure (HTTP 500), which the client sees as such (a dropped connection
// may be tried again by the transport before the client hears of it).
enum class Fault { Drop, Unavailable, BadJson, Slow, LoseAnswer, Hold, Damaged, Unauthorized, Failing };

// What the proxy does to the requests whose path starts with `prefix`: `times` of them (-1: all).
struct FaultRule {
    std::string prefix;
    Fault fault;
    int times = -1;
    double seconds = 5;  // Slow, Hold: this long after the request, on the stepped clock
};

class FaultMatrixTest : public ClientWorld {
  protected:
    void SetUp() override {
        ClientWorld::SetUp();
        if (HasFatalFailure()) return;
        // As the client has it: without network, no exchange goes out.
        http.SetReachability([this] { return device.IsReachable(); });
        Route();
        boot->SetConfigBaseUrl(boot_config_url);
        Entry::SetIsGameLoaded(false);
    }
    void TearDown() override {
        OverrideFileModes(true);
        entry.loader = game.Parts().Find<GameInitialLoader>();
        nextBoot.reset();
        _stopping = true;
        Mend();
        proxy.Stop();
    }

    // The proxy serves the game server's configuration with itself in every address, and passes on
    // (or breaks) every request of the configuration, the API, the identity service and the bundles.
    void Route() { Route(server->Port(), server->BaseUrl()); }
    void Route(int port, const std::string& from) {
        upstream = from;
        const std::string configPath = "/Configs/Production/DovetideAndroid/" +
                                       GameInitialLoader::ApplicationVersion() + "/main_config.json";
        test::ScriptedAnswer config =
            Forward(port, test::RecordedRequest{"GET", configPath, configPath, {}, {}});
        ASSERT_EQ(config.status, 200) << config.body;
        int replaced = 0;
        for (std::size_t at; (at = config.body.find(from)) != std::string::npos; ++replaced)
            config.body.replace(at, from.size(), proxy.Url());
        ASSERT_GT(replaced, 0) << config.body;
        if (editConfig) editConfig(config.body);
        auto pass = [this, port](const test::RecordedRequest& request) { return Pass(port, request); };
        proxy.Handle(configPath, [this, config](const test::RecordedRequest& request) {
            auto broken = Broken(request);
            if (broken) return *broken;
            return Carry([&] { return config; });
        });
        for (const auto& endpoint : ServerEndpoints::ALL) proxy.Handle(std::string(endpoint.Path), pass);
        for (const char* path : {"/identity/anonymous", "/identity/social", "/identity/social/login"})
            proxy.Handle(path, pass);
        for (const auto& file : fs::directory_iterator(bundlesDir))
            proxy.Handle(
                "/bundles/android-" + std::string(DOVETIDE_VERSION) + "/" + file.path().filename().string(),
                pass);
        boot_config_url = proxy.Url();
    }
    // A fresh boot, as a new start of the client has (the services stay).
    void NewBoot() {
        entry.loader = nullptr;
        nextBoot = std::make_unique<GameInitialLoader>(rt.Routines(), upstream);
        nextBoot->SetAttribution(attribution, AttributionSettings{});
        nextBoot->SetConfigBaseUrl(boot_config_url);
        boot = nextBoot.get();
        entry.loader = boot;
        GameInitialLoader::Config.reset();
        Entry::SetIsGameLoaded(false);
    }

    // The link the proxy makes: every exchange it carries takes `roundTrip` seconds of the stepped
    // clock (half on the way to the server, half back), and a share `loss` (0 to 1) of them is lost,
    // drawn from a generator seeded with `seed`: the request on the way (it never reaches the
    // server) or, as often, the answer on the way back. A lost exchange is a closed connection.
    void Link(double roundTrip, double loss = 0, std::uint32_t seed = 42) {
        std::lock_guard lock(_mutex);
        _roundTrip = roundTrip;
        _loss = loss;
        _lossRandom.seed(seed);
    }
    int Lost() const { return _lost.load(); }
    // Seconds of the stepped clock between `from` and `to` during which at least one exchange was
    // on the link: what the client waited on it, however many exchanges went at once.
    double LinkBusy(double from, double to) {
        std::vector<std::pair<double, double>> spans;
        {
            std::lock_guard lock(_mutex);
            for (auto [begin, end] : _carried)
                if (end > from && begin < to) spans.emplace_back(std::max(begin, from), std::min(end, to));
        }
        std::sort(spans.begin(), spans.end());
        double busy = 0, reached = from;
        for (auto [begin, end] : spans) {
            begin = std::max(begin, reached);
            if (end > begin) busy += end - begin;
            reached = std::max(reached, end);
        }
        return busy;
    }
    // Seconds of the stepped clock since the fixture started.
    double SteppedNow() const { return _now.load(); }

    void Break(FaultRule rule) {
        std::lock_guard lock(_mutex);
        _rules.push_back(std::move(rule));
    }
    void Mend() {
        std::lock_guard lock(_mutex);
        _rules.clear();
    }
    int Broke() const { return _broken.load(); }

    // Frames of `frame` seconds until `done`; false after `maxFrames`. The proxy's slow answers
    // follow this clock, and the clock stands still while the game server works on a request the
    // proxy passed on (for at most a second of real time a frame), so a slow machine does not make
    // the stepped answers late.
    template <class F>
    bool Step(F done, int maxFrames = 6000, double frame = 1.0 / 30) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            for (int wait = 0; _forwarding.load() > 0 && wait < 1000; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            http.WaitForActivity(0.002);
            rt.Step(frame);
            _now.store(_now.load() + frame);
        }
        return done();
    }

    UIInformPopup* FrontPopup() {
        auto popups = ui->PopupManager().CurrentPopups();
        return popups.empty() ? nullptr : dynamic_cast<UIInformPopup*>(popups.front());
    }
    std::string FrontMessage() {
        UIInformPopup* popup = FrontPopup();
        if (!popup) return {};
        for (const auto& panel : popup->Panels())
            if (panel.panel && panel.panel->ActiveSelf() && panel.description)
                return panel.description->GetText();
        return {};
    }
    UISplashScreen* Splash() {
        auto* controller = ui->Controller<UISplashScreenController>();
        return controller && controller->Window() ? dynamic_cast<UISplashScreen*>(controller->Window())
                                                  : nullptr;
    }
    bool PlayOffered() {
        UISplashScreen* splash = Splash();
        return splash && splash->MenuBlock()->ActiveSelf() && resources->IsInited();
    }

    // Loads the game as a player would: presses Play when it is offered and the button of every
    // popup that asks (recorded in `told`, mending the faults first when `mendWhenTold`), until
    // the game is loaded. False when it is not loaded within `seconds` of stepped time.
    bool Play(bool mendWhenTold = true, double seconds = 400) {
        const int start = completed;
        // What the client does once loaded that matters here: the game counts as loaded (popups
        // waiting for that come up) and the server sync starts.
        boot->Load([this](float) {
            ++completed;
            Entry::SetIsGameLoaded(true);
            if (auto* server = Entry::Server()) server->StartServerSync();
        });
        bool pressed = false;
        return Step(
            [&] {
                if (completed > start) return true;
                if (UIInformPopup* popup = FrontPopup()) {
                    told.push_back(FrontMessage());
                    if (onTold) onTold();
                    if (mendWhenTold) Mend();
                    popup->OnConfirm();
                    return false;
                }
                if (!pressed && PlayOffered()) {
                    pressed = true;
                    Splash()->PlayButton()->OnClick();
                }
                return false;
            },
            static_cast<int>(seconds / frameSeconds), frameSeconds);
    }
    std::int32_t PlayerId() const { return content.Profile ? content.Profile->UserId : 0; }

    // What a won match of the current level sends, as the game sends it: the start, a report of
    // each picture (all but the last `held` of them now, see FinishRest) and the completion.
    struct MatchReports {
        std::vector<std::string> pictures;
        std::vector<std::size_t> differences;  // of each picture: every one is found
        int started = 0, finished = 0, completed = 0;
    };
    std::unique_ptr<MatchReports> StartMatch() {
        auto match = std::make_unique<MatchReports>();
        auto level = content.Profile ? content.Profile->CurrentLevel() : nullptr;
        if (!level || !level->Rounds) return match;
        for (const auto& round : *level->Rounds)
            if (round && round->Pictures)
                for (const PictureData& picture : *round->Pictures) {
                    match->pictures.push_back(picture.ResourceID);
                    match->differences.push_back(picture.Differences ? picture.Differences->size() : 0);
                }
        serverManager->StartMatch(false, [m = match.get()] { ++m->started; });
        return match;
    }
    void FinishPictures(MatchReports& match, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < match.pictures.size(); ++i) {
            std::vector<std::int32_t> found(match.differences[i]);
            for (std::size_t d = 0; d < found.size(); ++d) found[d] = static_cast<std::int32_t>(d + 1);
            serverManager->FinishPicture(match.pictures[i], kPictureMedals, 0, 0, 0, 0, found,
                                         [m = &match] { ++m->finished; });
        }
    }
    // The server credits a win with the medals it accepted for the pictures, not the completion's.
    static constexpr std::int32_t kPictureMedals = 1;
    static constexpr std::int32_t kWinMedals = 3;
    void CompleteWin(MatchReports& match) {
        serverManager->CompleteMatch(true, kWinMedals, 1, 0, 0, 0, 0, 0, false,
                                     [m = &match] { ++m->completed; });
    }
    // The player's counters as the server has them (a fresh profile read).
    struct Counters {
        std::int32_t wins = 0, streak = 0, medals = 0, stars = 0, level = 0;
        bool operator==(const Counters&) const = default;
        friend void PrintTo(const Counters& c, std::ostream* out) {
            *out << "{wins " << c.wins << ", streak " << c.streak << ", medals " << c.medals << ", stars "
                 << c.stars << ", level " << c.level << "}";
        }
    };
    Counters Read() {
        Counters counters;
        bool read = false;
        serverManager->GetProfile([&] { read = true; });
        if (!Step([&] { return read; }, 60 * 30)) return counters;
        const auto level = content.Profile->CurrentLevel();
        const ProfileData& p = *content.Profile;
        return {p.WinCount, p.WinstreakCount, p.Medals, p.Stars, level ? level->Id : 0};
    }
    int LostResults() const { return log.Count("The match's result did not reach the server"); }

    std::unique_ptr<GameInitialLoader> nextBoot;  // a new start's boot (the first is the composition's)
    std::string boot_config_url;
    std::string upstream;  // the game server's base address
    test::ScriptedServer proxy;
    int completed = 0;
    double frameSeconds = 1.0 / 30;                // the frames Play steps
    std::vector<std::string> told;                 // the messages of the popups the player was shown
    std::function<void()> onTold;                  // what the player does before pressing a popup's button
    std::function<void(std::string&)> editConfig;  // changes the configuration the proxy serves

  private:
    // The broken answer for `request`, when a rule takes it.
    std::optional<test::ScriptedAnswer> Broken(const test::RecordedRequest& request) {
        std::unique_lock lock(_mutex);
        for (FaultRule& rule : _rules) {
            if (request.path.rfind(rule.prefix, 0) != 0 || rule.times == 0) continue;
            if (rule.times > 0) --rule.times;
            ++_broken;
            test::ScriptedAnswer answer;
            switch (rule.fault) {
                case Fault::Drop:
                    answer.drop = true;
                    return answer;
                case Fault::LoseAnswer:
                    answer.drop = true;
                    answer.status = 0;  // passed on first (Pass)
                    return answer;
                case Fault::Unavailable:
                    answer.status = 503;
                    answer.body = "<html>Service Unavailable</html>";
                    answer.contentType = "text/html";
                    return answer;
                case Fault::BadJson:
                    answer.body = R"({"status": 0, "profile": {"coins": 1)";
                    return answer;
                case Fault::Failing:
                    answer.status = 500;
                    answer.body = R"({"status": 500, "error_message": "internal error"})";
                    return answer;
                case Fault::Unauthorized:
                    answer.status = 401;
                    answer.body = "<html>Authorization Required</html>";
                    answer.contentType = "text/html";
                    return answer;
                case Fault::Damaged:
                    answer.body = std::string("PK\x03\x04 torn", 9);
                    answer.contentType = "application/octet-stream";
                    return answer;
                case Fault::Slow:
                case Fault::Hold: {
                    const double until = _now.load() + rule.seconds;
                    const bool hold = rule.fault == Fault::Hold;
                    lock.unlock();
                    while (_now.load() < until && !_stopping.load())
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    if (!hold) return std::nullopt;  // then passed on
                    answer.drop = true;
                    return answer;
                }
            }
        }
        return std::nullopt;
    }
    test::ScriptedAnswer Pass(int port, const test::RecordedRequest& request) {
        auto forward = [&] {
            ++_forwarding;
            test::ScriptedAnswer answer = Forward(port, request);
            --_forwarding;
            return answer;
        };
        if (auto broken = Broken(request)) {
            if (broken->drop && broken->status == 0) forward();
            return *broken;
        }
        return Carry(forward);
    }
    // Carries one exchange over the link: `answer` gives what the server answers.
    template <class F>
    test::ScriptedAnswer Carry(F answer) {
        enum class Fate { Arrives, RequestLost, AnswerLost } fate = Fate::Arrives;
        double roundTrip = 0;
        {
            std::lock_guard lock(_mutex);
            roundTrip = _roundTrip;
            if (_loss > 0 && std::uniform_real_distribution<double>(0, 1)(_lossRandom) < _loss)
                fate = std::bernoulli_distribution(0.5)(_lossRandom) ? Fate::RequestLost : Fate::AnswerLost;
        }
        const double began = _now.load();
        struct Record {
            FaultMatrixTest& self;
            double began;
            ~Record() {
                std::lock_guard lock(self._mutex);
                self._carried.emplace_back(began, self._now.load());
            }
        } record{*this, began};
        WaitStepped(roundTrip / 2);
        test::ScriptedAnswer lost;
        lost.drop = true;
        if (fate == Fate::RequestLost) {
            ++_lost;
            return lost;
        }
        test::ScriptedAnswer answered = answer();
        if (fate == Fate::AnswerLost) {
            ++_lost;
            return lost;
        }
        WaitStepped(roundTrip / 2);
        return answered;
    }
    void WaitStepped(double seconds) {
        if (seconds <= 0) return;
        const double until = _now.load() + seconds;
        while (_now.load() < until - 1e-9 && !_stopping.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::mutex _mutex;
    std::vector<FaultRule> _rules;
    std::atomic<int> _broken{0};
    std::atomic<double> _now{0};
    std::atomic<int> _forwarding{0};
    std::atomic<bool> _stopping{false};
    double _roundTrip = 0;
    double _loss = 0;
    std::mt19937 _lossRandom{42};
    std::atomic<int> _lost{0};
    std::vector<std::pair<double, double>> _carried;  // each exchange's begin and end, stepped
};

const std::string kApi = "/api/";
const std::string kBundles = "/bundles/";
const std::string kConfig = "/Configs/";

TEST_F(FaultMatrixTest, ServerDownAtBootThenUpTellsThePlayerAndLoadsOnceItIsBack) {
    for (const auto& prefix : {kConfig, kApi, kBundles, std::string("/identity/")})
        Break({prefix, Fault::Drop});
    ASSERT_TRUE(Play());
    EXPECT_GE(told.size(), 1u);
    EXPECT_GT(Broke(), 0);
    EXPECT_EQ(completed, 1);
    EXPECT_NE(PlayerId(), 0);
}

// On a phone's link (each exchange a round trip of 150 ms) the boot's exchanges that do not wait
// for each other go together. Warm, four round trips: the configuration; the version, the identity
// and the manifest; the sign-in; content and profile. Cold (no bundle cache, the level's seven
// pictures to fetch) seven: the main bundles at once before Play, and the pictures in two
// windows of downloads. Each may start a few frames after the answer it follows.
TEST_F(FaultMatrixTest, OnA150MsLinkTheBootWaitsSevenRoundTripsColdAndFourWarm) {
    constexpr double kRoundTrip = 0.15, kFrame = 1.0 / 120;
    frameSeconds = kFrame;
    serverManager->SetAttribution(attribution);
    Link(kRoundTrip);
    // A round trip on the stepped clock (each half lasts whole frames), and the frames a stage may
    // start late (a new connection takes a few of the client's frames to go out).
    const double roundTrip = 2 * std::ceil(kRoundTrip / 2 / kFrame - 1e-9) * kFrame;
    auto rounds = [&](int n) { return n * (roundTrip + 8 * kFrame) + 1e-6; };
    double from = SteppedNow();
    ASSERT_TRUE(Play(false));
    const double cold = LinkBusy(from, SteppedNow());
    const auto player = PlayerId();
    ASSERT_NE(player, 0);
    // The next start of the client.
    serverManager->Clear();
    NewManager();
    NewBoot();
    completed = 0;
    from = SteppedNow();
    ASSERT_TRUE(Play(false));
    const double warm = LinkBusy(from, SteppedNow());
    EXPECT_LE(cold, rounds(7)) << cold / roundTrip << " round trips";
    EXPECT_LE(warm, rounds(4)) << warm / roundTrip << " round trips";
    EXPECT_EQ(PlayerId(), player);
    EXPECT_TRUE(told.empty()) << told.front();
    // One sign-in a boot.
    EXPECT_EQ(log.Count("Post fire " + std::string(ServerEndpoints::CONNECT.Path)), 2);
}

TEST_F(FaultMatrixTest, AStormOf503OnContentAndProfileEndsInTheLoadedGame) {
    Break({std::string(ServerEndpoints::CONTENT.Path), Fault::Unavailable, 6});
    Break({std::string(ServerEndpoints::PROFILE.Path), Fault::Unavailable, 6});
    ASSERT_TRUE(Play(false));
    EXPECT_GE(Broke(), 2);
    EXPECT_EQ(completed, 1);
    EXPECT_NE(PlayerId(), 0);
}

// Every answer of the configuration, the API and the identity service five seconds late: the
// loading is slow but moves on at each step, so it is waited for; one sign-in, and nothing goes out
// without its token.
TEST_F(FaultMatrixTest, AnswersTakingFiveSecondsStillLoadTheGameWithoutAWord) {
    for (const auto& prefix : {kConfig, kApi, std::string("/identity/")}) Break({prefix, Fault::Slow});
    ASSERT_TRUE(Play(false));
    EXPECT_GE(Broke(), 4);
    EXPECT_TRUE(told.empty()) << told.front();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(log.Count("Post fire " + std::string(ServerEndpoints::CONNECT.Path)), 1);
    EXPECT_EQ(log.Count("no bearer token"), 0);
}

TEST_F(FaultMatrixTest, DroppedConnectionsOnTheApiAndTheBundlesAreRetriedOrTold) {
    Break({kApi, Fault::Drop, 3});
    Break({kBundles, Fault::Drop, 3});
    ASSERT_TRUE(Play());
    EXPECT_EQ(Broke(), 6);
    EXPECT_EQ(completed, 1);
    EXPECT_NE(PlayerId(), 0);
}

class BadJsonTest : public FaultMatrixTest, public testing::WithParamInterface<std::string_view> {};

TEST_P(BadJsonTest, IsToldAndTheGameLoadsOnceTheAnswerIsMended) {
    Break({std::string(GetParam()), Fault::BadJson, 1});
    ASSERT_TRUE(Play());
    EXPECT_EQ(Broke(), 1);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(completed, 1);
    EXPECT_NE(PlayerId(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, BadJsonTest,
                         testing::Values(ServerEndpoints::VERSION.Path, ServerEndpoints::CONNECT.Path,
                                         ServerEndpoints::CONTENT.Path));

TEST_F(FaultMatrixTest, ACorruptedCachedBundleIsFetchedAgainAndTheSamePlayerPlaysOn) {
    ASSERT_TRUE(Play(false));
    const auto player = PlayerId();
    ASSERT_NE(player, 0);
    int corrupted = 0;
    for (const auto& file : fs::recursive_directory_iterator(dir / "cache")) {
        // One folder per bundle, one file per cached version.
        if (!file.is_regular_file() || file.path().parent_path().filename() != "main") continue;
        std::ofstream(file.path(), std::ios::binary | std::ios::trunc) << "PK\x03\x04 torn";
        ++corrupted;
    }
    ASSERT_GT(corrupted, 0);
    // The next start of the client.
    serverManager->Clear();
    NewManager();
    NewBoot();
    completed = 0;
    ASSERT_TRUE(Play(false));
    EXPECT_GE(Fetches("main"), 1);
    EXPECT_EQ(PlayerId(), player);
    EXPECT_TRUE(told.empty());
}

TEST_F(FaultMatrixTest, TornSettingsAreSetAsideAndTheGameLoads) {
    prefs.SetString("nickname", "Ann");
    ASSERT_TRUE(prefs.Save());
    {
        auto text = engine::ReadFileBytes(prefs.File());
        ASSERT_TRUE(text);
        std::ofstream(prefs.File(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(text->data()),
                   static_cast<std::streamsize>(text->size() / 2));
    }
    prefs.Reload();
    EXPECT_EQ(prefs.Count(), 0u);
    EXPECT_TRUE(fs::exists(prefs.File().string() + ".broken-1"));
    ASSERT_TRUE(Play(false));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(prefs.Save());
}

TEST_F(FaultMatrixTest, AFullDataFolderIsToldAndThePlayerKeepsTheirIdentity) {
    ServerProcess game(dir / "full.db", dir / "content");
    ASSERT_GT(game.port, 0);
    Route(game.port, game.BaseUrl());
    NewBoot();
    std::int32_t player = 0;
    {
        NoRoomForFiles full;
        ASSERT_TRUE(Play(false));
        player = PlayerId();
        // The warning comes once the game is loaded.
        ASSERT_TRUE(Step([this] { return FrontPopup() != nullptr; }, 5 * 30));
        EXPECT_EQ(FrontMessage(), locale.Get("data_folder_not_writable"));
        FrontPopup()->OnConfirm();
        Step([] { return false; }, 30);
        EXPECT_EQ(FrontPopup(), nullptr) << "told twice: " << FrontMessage();
    }
    ASSERT_NE(player, 0);
    // Room again: the credential kept in memory is saved by the running game.
    ASSERT_TRUE(Step(
        [this] { return log.Count("The sign-in credential is saved in the data folder now") > 0; }, 60 * 30));
    // The next start of the client signs in with what was saved.
    ServerManager next{rt.Routines()};
    next.SetCredentialFile(dir / "credential");
    entry.server = &next;
    NewManager();
    NewBoot();
    completed = 0;
    told.clear();
    const bool loaded = Play(false);
    entry.server = serverManager;
    ASSERT_TRUE(loaded);
    EXPECT_EQ(PlayerId(), player);
}

TEST_F(FaultMatrixTest, AReadOnlyDataFolderIsToldOnceAndTheSamePlayerPlaysFromTheNetwork) {
    ASSERT_TRUE(Play(false));
    const auto player = PlayerId();
    ASSERT_NE(player, 0);
    ASSERT_TRUE(prefs.Save());
    // A damaged cached copy the loader must remove, in a data folder (bundle cache, settings,
    // credential) that has lost its write permission.
    for (const auto& file : fs::recursive_directory_iterator(dir / "cache"))
        if (file.is_regular_file() && file.path().parent_path().filename() == "main")
            std::ofstream(file.path(), std::ios::binary | std::ios::trunc) << "PK\x03\x04 torn";
    const auto readOnly = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (const auto& file : fs::recursive_directory_iterator(dir / "cache"))
        fs::permissions(file.path(), readOnly, fs::perm_options::remove);
    for (const fs::path& path : {dir / "cache", prefs.File(), dir / "credential"})
        if (fs::exists(path)) fs::permissions(path, readOnly, fs::perm_options::remove);
    ASSERT_TRUE(OverrideFileModes(false));
    serverManager->Clear();
    NewManager();
    NewBoot();
    completed = 0;
    ASSERT_TRUE(Play(false));
    EXPECT_EQ(PlayerId(), player);
    EXPECT_TRUE(told.empty()) << told.front();
    // Told once, when the game is loaded.
    ASSERT_TRUE(Step([this] { return FrontPopup() != nullptr; }, 5 * 30));
    EXPECT_EQ(FrontMessage(), locale.Get("data_folder_not_writable"));
    FrontPopup()->OnConfirm();
    Step([] { return false; }, 30);
    EXPECT_EQ(FrontPopup(), nullptr) << "told twice: " << FrontMessage();
}

// A match's start or a picture's report held by the network past the queue's hold (five seconds):
// the requests after it wait for it, so the server knows the match and every picture before the
// win, and counts the win once.
class HeldMatchRequestTest : public FaultMatrixTest, public testing::WithParamInterface<std::string_view> {};

TEST_P(HeldMatchRequestTest, StillCountsTheWinOnce) {
    ASSERT_TRUE(Play(false));
    const Counters before = Read();
    ASSERT_GT(before.level, 0);
    Break({std::string(GetParam()), Fault::Slow, -1, 5});
    auto match = StartMatch();
    ASSERT_FALSE(match->pictures.empty());
    FinishPictures(*match, 0, match->pictures.size());
    CompleteWin(*match);
    ASSERT_TRUE(Step([&] { return match->completed > 0; }, 120 * 30));
    Mend();
    EXPECT_GE(Broke(), 1);
    EXPECT_EQ(match->started, 1);
    EXPECT_EQ(match->finished, static_cast<int>(match->pictures.size()));
    EXPECT_EQ(LostResults(), 0);
    EXPECT_EQ(Read(),
              (Counters{before.wins + 1, before.streak + 1,
                        before.medals + kPictureMedals * static_cast<std::int32_t>(match->pictures.size()),
                        before.stars + 3, before.level + 1}));
}

INSTANTIATE_TEST_SUITE_P(Requests, HeldMatchRequestTest,
                         testing::Values(ServerEndpoints::START_MATCH.Path,
                                         ServerEndpoints::FINISH_PICTURE.Path));

// Matches on a phone's link that loses exchanges (150 ms round trips; a tenth of the exchanges
// lost here rather than a phone's 2 %, so that a few matches meet losses): each start, picture
// report and completion reaches the server, whether its request or its answer was lost, and the
// server counts each win once.
TEST_F(FaultMatrixTest, OnALossyLinkEveryReportAndResultOfAMatchIsCountedOnce) {
    ASSERT_TRUE(Play(false));
    Counters expected = Read();
    ASSERT_GT(expected.level, 0);
    Link(0.15, 0.1, 7);
    constexpr int kMatches = 4;
    for (int i = 0; i < kMatches; ++i) {
        SCOPED_TRACE("match " + std::to_string(i + 1));
        auto match = StartMatch();
        ASSERT_FALSE(match->pictures.empty());
        FinishPictures(*match, 0, match->pictures.size());
        CompleteWin(*match);
        ASSERT_TRUE(Step([&] { return match->completed > 0; }, 600 * 30));
        EXPECT_EQ(match->finished, static_cast<int>(match->pictures.size()));
        ++expected.wins;
        ++expected.streak;
        ++expected.level;
    }
    EXPECT_GT(Lost(), 0);
    Link(0);
    EXPECT_EQ(LostResults(), 0);
    EXPECT_TRUE(told.empty()) << told.front();
    const Counters counted = Read();
    EXPECT_EQ(counted.wins, expected.wins);
    EXPECT_EQ(counted.streak, expected.streak);
    EXPECT_EQ(counted.level, expected.level);
}

// A match on a phone's link (150 ms round trips, 2 % of the exchanges lost) as the game plays it:
// a find of each difference, each picture's report after its finds, then the completion. The
// server fails the first find twice and it is sent again; a hint asked meanwhile waits for nothing
// but the match's start and its own round trip, since only what follows the find waits for it.
// Every find and report is answered once, and the server counts the win once.
TEST_F(FaultMatrixTest, OnALossyLinkAHintIsNotHeldBehindAFindSentAgainAndEveryReportArrives) {
    ASSERT_TRUE(Play(false));
    Counters expected = Read();
    Link(0.15, 0.02, 3);
    auto match = StartMatch();
    ASSERT_FALSE(match->pictures.empty());
    ASSERT_TRUE(Step([&] { return match->started > 0; }, 30 * 30));
    int findsSent = 0, findsAnswered = 0;
    auto find = [&](std::size_t picture, std::int32_t difference) {
        auto event = std::make_shared<AnalyticFoundDifferenceEvent>();
        event->match_id = ServerManager::CurrentMatchId();
        event->picture_id = match->pictures[picture];
        event->difference_id = difference;
        ++findsSent;
        serverManager->SendEvent(AnalyticEventType::found_difference, event, [&] { ++findsAnswered; });
    };
    Break({"/api/send_event/", Fault::Failing, 2});
    find(0, 1);
    const double askedAt = SteppedNow();
    std::optional<double> hintAt;
    serverManager->OpenHint([&](bool) { hintAt = SteppedNow(); });
    ASSERT_TRUE(Step([&] { return hintAt.has_value(); }, 30 * 30));
    EXPECT_LT(*hintAt - askedAt, 4 * 0.15) << "the hint waited for a find being sent again";
    for (std::size_t p = 0; p < match->pictures.size(); ++p) {
        for (std::size_t d = p == 0 ? 1 : 0; d < match->differences[p]; ++d)
            find(p, static_cast<std::int32_t>(d + 1));
        FinishPictures(*match, p, p + 1);
    }
    CompleteWin(*match);
    ASSERT_TRUE(Step([&] { return match->completed > 0; }, 600 * 30));
    EXPECT_EQ(Broke(), 2);
    EXPECT_EQ(findsAnswered, findsSent);
    EXPECT_EQ(match->finished, static_cast<int>(match->pictures.size()));
    Link(0);
    EXPECT_EQ(LostResults(), 0);
    const Counters counted = Read();
    EXPECT_EQ(counted.wins, expected.wins + 1);
    EXPECT_EQ(counted.level, expected.level + 1);
}

// The game server killed in the middle of a match and started again on its data: the reports sent
// while it is down go out again, the completion's answer lost once is asked again, and the server
// (read after a second restart) has counted one win, its stars and the next level.
TEST_F(FaultMatrixTest, TheServerKilledAndRestartedInTheMiddleOfAMatchCountsTheCompletionOnce) {
    auto game = std::make_unique<ServerProcess>(dir / "match.db", dir / "content");
    ASSERT_GT(game->port, 0);
    Route(game->port, game->BaseUrl());
    NewBoot();
    ASSERT_TRUE(Play(false));
    const Counters before = Read();
    ASSERT_GT(before.level, 0);
    auto match = StartMatch();
    ASSERT_GE(match->pictures.size(), 2u);
    const std::size_t last = match->pictures.size() - 1;
    FinishPictures(*match, 0, last);
    ASSERT_TRUE(
        Step([&] { return match->started == 1 && match->finished == static_cast<int>(last); }, 60 * 30));

    game->Kill();
    FinishPictures(*match, last, last + 1);
    CompleteWin(*match);
    Step([] { return false; }, 3 * 30);  // the reports fail while it is down
    EXPECT_EQ(match->completed, 0);
    game = std::make_unique<ServerProcess>(dir / "match.db", dir / "content");
    ASSERT_GT(game->port, 0);
    Route(game->port, game->BaseUrl());
    ASSERT_FALSE(HasFatalFailure());
    Break({std::string(ServerEndpoints::COMPLETE_MATCH.Path), Fault::LoseAnswer, 1});
    ASSERT_TRUE(Step([&] { return match->completed > 0; }, 120 * 30));
    EXPECT_EQ(Broke(), 1);
    EXPECT_EQ(match->finished, static_cast<int>(match->pictures.size()));
    EXPECT_EQ(LostResults(), 0);
    EXPECT_EQ(FrontPopup(), nullptr);

    // What the server stored, read by a server started afresh on its data.
    game->Kill();
    game = std::make_unique<ServerProcess>(dir / "match.db", dir / "content");
    ASSERT_GT(game->port, 0);
    Route(game->port, game->BaseUrl());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Read(),
              (Counters{before.wins + 1, before.streak + 1,
                        before.medals + kPictureMedals * static_cast<std::int32_t>(match->pictures.size()),
                        before.stars + 3, before.level + 1}));
}

// A match's start that never answers: the start is given up after its attempts, the match's
// reports still go out (the server refuses them, not knowing the match), the player is told that
// the result did not reach the server, and the next match is played and counted normally.
TEST_F(FaultMatrixTest, AStartThatNeverAnswersIsGivenUpTheLossToldAndTheNextMatchCounts) {
    ASSERT_TRUE(Play(false));
    const Counters before = Read();
    ASSERT_GT(before.level, 0);
    Break({std::string(ServerEndpoints::START_MATCH.Path), Fault::Hold, -1, 90});
    auto lost = StartMatch();
    ASSERT_FALSE(lost->pictures.empty());
    FinishPictures(*lost, 0, lost->pictures.size());
    CompleteWin(*lost);
    ASSERT_TRUE(Step([&] { return LostResults() > 0; }, 420 * 30));
    Mend();
    EXPECT_EQ(Broke(), ServerManager::MATCH_REPORT_ATTEMPTS);
    EXPECT_EQ(lost->completed, 0);
    EXPECT_EQ(FrontMessage(), locale.Get("match_result_not_saved_description"));
    FrontPopup()->OnConfirm();

    auto next = StartMatch();
    FinishPictures(*next, 0, next->pictures.size());
    CompleteWin(*next);
    ASSERT_TRUE(Step([&] { return next->completed > 0; }, 60 * 30));
    EXPECT_EQ(LostResults(), 1);
    EXPECT_EQ(Read(),
              (Counters{before.wins + 1, before.streak + 1,
                        before.medals + kPictureMedals * static_cast<std::int32_t>(next->pictures.size()),
                        before.stars + 3, before.level + 1}));
}

// A 503 once, on a match's request or on the background profile read issued while the match's
// reports wait in the queue: the reports are kept (and the one answered 503 is sent again), so the
// win is counted once and nothing is told.
class UnavailableOnceTest : public FaultMatrixTest, public testing::WithParamInterface<std::string_view> {};

TEST_P(UnavailableOnceTest, KeepsTheMatchsReportsAndCountsTheWinOnce) {
    ASSERT_TRUE(Play(false));
    const Counters before = Read();
    ASSERT_GT(before.level, 0);
    // The pictures' reports are answered late, so the completion is still queued behind them when
    // the 503 comes.
    Break({std::string(GetParam()), Fault::Unavailable, 1});
    if (GetParam() != ServerEndpoints::FINISH_PICTURE.Path)
        Break({std::string(ServerEndpoints::FINISH_PICTURE.Path), Fault::Slow, -1, 1});
    auto match = StartMatch();
    FinishPictures(*match, 0, match->pictures.size());
    CompleteWin(*match);
    if (GetParam() == ServerEndpoints::PROFILE.Path) serverManager->GetProfile({});
    ASSERT_TRUE(Step([&] { return match->completed > 0 || LostResults() > 0; }, 120 * 30));
    Mend();
    EXPECT_GE(Broke(), 1);
    EXPECT_EQ(match->started, 1);
    EXPECT_EQ(match->finished, static_cast<int>(match->pictures.size()));
    EXPECT_EQ(LostResults(), 0);
    EXPECT_EQ(FrontPopup(), nullptr) << FrontMessage();
    EXPECT_EQ(Read(),
              (Counters{before.wins + 1, before.streak + 1,
                        before.medals + kPictureMedals * static_cast<std::int32_t>(match->pictures.size()),
                        before.stars + 3, before.level + 1}));
}

INSTANTIATE_TEST_SUITE_P(Requests, UnavailableOnceTest,
                         testing::Values(ServerEndpoints::PROFILE.Path, ServerEndpoints::START_MATCH.Path,
                                         ServerEndpoints::FINISH_PICTURE.Path,
                                         ServerEndpoints::COMPLETE_MATCH.Path));

// Pictures' reports that never answer are sent again for minutes; meanwhile only the completion
// that names them waits: a request issued after it goes out at once.
TEST_F(FaultMatrixTest, ReportsSentAgainHoldOnlyTheCompletionThatFollowsThem) {
    ASSERT_TRUE(Play(false));
    Break({std::string(ServerEndpoints::FINISH_PICTURE.Path), Fault::Hold, -1, 90});
    auto match = StartMatch();
    FinishPictures(*match, 0, match->pictures.size());
    CompleteWin(*match);
    bool answered = false;
    serverManager->ChangeShowRateUs(false, [&] { answered = true; });
    ASSERT_TRUE(Step([&] { return answered; }, 15 * 30));
    EXPECT_EQ(match->started, 1);
    EXPECT_EQ(match->completed, 0);
    EXPECT_EQ(log.Count("Post fire " + std::string(ServerEndpoints::COMPLETE_MATCH.Path)), 0);
}

// A configuration server that never answers: the player is told within the time-out, and the
// popup's button downloads it again.
TEST_F(FaultMatrixTest, AConfigurationThatNeverComesIsToldAndAskedAgain) {
    Break({kConfig, Fault::Hold, 1, 1000});
    ASSERT_TRUE(Play(true, 120));
    EXPECT_EQ(Broke(), 1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], locale.Get("no_connection_description"));
    EXPECT_EQ(completed, 1);
}

// Started without network: the configuration cannot be downloaded, and that is what the player is
// told; with the network back, the popup's button loads the game.
TEST_F(FaultMatrixTest, StartedOfflineTheConfigurationIsNotDownloadedAndThePlayerIsToldSo) {
    device.SetReachability(engine::NetworkReachability::NotReachable);
    onTold = [this] { device.SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork); };
    ASSERT_TRUE(Play(false, 120));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], locale.Get("check_internet_connection"));
    EXPECT_EQ(completed, 1);
}

// A folder where a cached bundle's file should be (and one where its checksum should be): the
// cache takes neither for a copy, clears them away and keeps the bundle fetched again.
TEST_F(FaultMatrixTest, AFolderInPlaceOfACachedBundleIsClearedAndTheBundleFetchedAgain) {
    ASSERT_TRUE(Play(false));
    const auto player = PlayerId();
    std::vector<fs::path> cached;
    for (const auto& file : fs::directory_iterator(dir / "cache" / "main"))
        if (file.is_regular_file()) cached.push_back(file.path());
    ASSERT_FALSE(cached.empty());
    for (const fs::path& path : cached) {
        fs::remove(path);
        fs::create_directories(path / "inside");
        std::ofstream(path / "inside" / "file") << "not a bundle";
    }
    serverManager->Clear();
    NewManager();
    NewBoot();
    completed = 0;
    ASSERT_TRUE(Play(false));
    EXPECT_GE(Fetches("main"), 1);
    EXPECT_EQ(PlayerId(), player);
    EXPECT_TRUE(told.empty()) << told.front();
    for (const fs::path& path : cached) {
        if (path.extension() == ".bundle") {
            EXPECT_TRUE(fs::is_regular_file(path)) << path;
        }
    }
}

// A main bundle the server sends damaged every time: after its reloads the player is told which
// bundle did not load, and the popup's button loads it once the server sends it whole.
TEST_F(FaultMatrixTest, ADamagedMainBundleIsToldAfterItsReloadsAndLoadsOnceWhole) {
    Break({"/bundles/android-" + std::string(DOVETIDE_VERSION) + "/main", Fault::Damaged});
    ASSERT_TRUE(Play(true, 120));
    EXPECT_GT(Broke(), 1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("main"), std::string::npos) << told[0];
    EXPECT_EQ(completed, 1);
}

// A configuration naming a main bundle the cache refuses: the player is told its name, again after
// each try, instead of a loading bar that stops without a word.
TEST_F(FaultMatrixTest, AMainBundleTheClientRefusesIsToldByName) {
    editConfig = [](std::string& body) {
        const std::size_t list = body.find('[', body.find("\"Bundles\""));
        ASSERT_NE(list, std::string::npos) << body;
        body.insert(list + 1, "\"no/such\",");
    };
    Route();
    NewBoot();
    ASSERT_FALSE(Play(false, 90));
    ASSERT_GE(told.size(), 2u);
    EXPECT_NE(told[0].find("no/such"), std::string::npos) << told[0];
    EXPECT_EQ(told[1], told[0]);
}

// The credential files of the data folder: the one in use and those set aside.
struct CredentialFiles {
    std::vector<fs::path> own, aside;
};
CredentialFiles ListCredentials(const fs::path& dir) {
    CredentialFiles files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("credential.", 0) != 0 || name.ends_with(".tmp")) continue;
        (name.find(".rejected-") != std::string::npos || name.find(".refused-") != std::string::npos
             ? files.aside
             : files.own)
            .push_back(entry.path());
    }
    return files;
}

// A 401 at the sign-in that is not the identity service's own answer: the kept credential is
// tried again, and the same player plays on.
TEST_F(FaultMatrixTest, AStray401AtTheSignInKeepsThePlayer) {
    ASSERT_TRUE(Play(false));
    const auto player = PlayerId();
    ASSERT_NE(player, 0);
    serverManager->Clear();
    serverManager->SetCredentialFile(dir / "credential");  // the next start reads the folder afresh
    NewManager();
    NewBoot();
    completed = 0;
    Break({"/identity/anonymous", Fault::Unauthorized, 1});
    ASSERT_TRUE(Play(false));
    EXPECT_EQ(Broke(), 1);
    EXPECT_EQ(PlayerId(), player);
    const CredentialFiles files = ListCredentials(dir);
    EXPECT_EQ(files.own.size(), 1u);
    EXPECT_TRUE(files.aside.empty()) << files.aside.front();
}

// A credential set aside on an earlier start is offered to its service again before a new player
// is made: the service knows it, so the player comes back and the credential is in use again.
TEST_F(FaultMatrixTest, ACredentialSetAsideEarlierBringsItsPlayerBack) {
    ASSERT_TRUE(Play(false));
    const auto player = PlayerId();
    ASSERT_NE(player, 0);
    CredentialFiles files = ListCredentials(dir);
    ASSERT_EQ(files.own.size(), 1u);
    const fs::path own = files.own.front();
    fs::path aside = own;
    aside += ".rejected-1";
    fs::rename(own, aside);
    serverManager->Clear();
    serverManager->SetCredentialFile(dir / "credential");
    NewManager();
    NewBoot();
    completed = 0;
    ASSERT_TRUE(Play(false));
    EXPECT_EQ(PlayerId(), player);
    files = ListCredentials(dir);
    EXPECT_EQ(files.own, std::vector<fs::path>{own});
    EXPECT_TRUE(files.aside.empty()) << files.aside.front();
}

}  // namespace
}  // namespace boot_test
