/*
 * Gathers what a Linux desktop can tell about itself, keeps it for the game to read and change,
 * and hands web addresses to an outside program. DesktopFacts builds a DeviceFacts from the
 * environment, system calls and two system files; the constructor takes it over and the setters
 * change that one copy. OpenUrl checks an address, then uses the replacement opener or Spawn,
 * which notes the child's process id in _children. Reap later takes finished children off that
 * list.
 */
#include "engine/device/DeviceInfo.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/log/PlatformLog.h"

extern char** environ;

namespace engine {
namespace {

// The lambda takes unsigned char because isspace is undefined for negative char values, which
// UTF-8 bytes can be. For a string of blanks the first erase already empties it and the second
// removes nothing.
std::string Trim(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return Trim(line);
}

// PRETTY_NAME from /etc/os-release, unquoted.
std::string OsReleaseName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("PRETTY_NAME=")) continue;
        std::string value = Trim(line.substr(12));
        // Strips one matching pair of quotes. The size test keeps a lone quote from counting as
        // both ends, and trimming came first so that trailing blanks cannot hide the closing
        // quote.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

// "de_DE.UTF-8@euro" -> "de"; empty when it is not a language.
std::string CodeOf(std::string_view locale) {
    // With no separator, end is npos and substr takes the whole text. "pt_BR" is cut to "pt" and
    // passes; "C" has one letter and "POSIX" five, so both give an empty result.
    std::size_t end = locale.find_first_of("_.@-");
    std::string code(locale.substr(0, end));
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    if (code.size() < 2 || code.size() > 3) return {};
    if (!std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalpha(c); })) return {};
    return code;
}

}  // namespace

const char* ToString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    return "?";
}

DeviceInfo::DeviceInfo(DeviceFacts facts) : _facts(std::move(facts)) {}

DeviceInfo::~DeviceInfo() {
    Reap();
}

DeviceFacts DeviceInfo::DesktopFacts(std::string applicationVersion, bool offline) {
    DeviceFacts facts;
    facts.reachability =
        offline ? NetworkReachability::NotReachable : NetworkReachability::ReachableViaLocalAreaNetwork;
    facts.applicationVersion = std::move(applicationVersion);
    facts.platform = "linux";

    utsname names{};
    const bool haveNames = ::uname(&names) == 0;
    const std::string machine = haveNames ? names.machine : "unknown";
    const std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    facts.deviceModel = product.empty() ? "Linux desktop (" + machine + ")" : product + " (" + machine + ")";
    std::string os = OsReleaseName();
    if (os.empty()) os = haveNames ? names.sysname : "Linux";
    if (haveNames) os += std::string(" (kernel ") + names.release + ")";
    facts.operatingSystem = os;

    facts.language = LanguageFromEnvironment([](const char* name) { return std::getenv(name); });
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf reports failure as -1, and the size then stays 0. The casts make the product 64-bit
    // and the shift applies to the whole product: 4194304 pages of 4096 bytes give 16384
    // megabytes.
    if (pages > 0 && pageSize > 0)
        facts.systemMemoryMegabytes =
            static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) >> 20;
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    facts.hasDisplay = set("DISPLAY") || set("WAYLAND_DISPLAY");
    return facts;
}

std::string DeviceInfo::LanguageFromEnvironment(const Environment& getenv) {
    auto value = [&getenv](const char* name) -> std::string {
        // An empty std::function would throw when called, so it is treated as an environment with
        // no variables.
        const char* v = getenv ? getenv(name) : nullptr;
        return v ? std::string(v) : std::string();
    };
    // LANGUAGE is a list of preferences ("ru:en"); the first usable one wins.
    const std::string list = value("LANGUAGE");
    // For "C:pt_BR:en" the first entry gives no code, start moves to 2 and "pt_BR" returns "pt".
    // After the last entry end equals the size, so start passes it and the loop stops.
    for (std::size_t start = 0; start < list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        if (std::string code = CodeOf(std::string_view(list).substr(start, end - start)); !code.empty())
            return code;
        start = end + 1;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string v = value(name);
        // The first variable that is not empty decides, even when no code can be read from it:
        // LC_ALL="x" gives "en" although LANG may say "de_DE".
        if (v.empty()) continue;
        if (v == "C" || v == "POSIX" || v.starts_with("C.")) return "en";
        const std::string code = CodeOf(v);
        return code.empty() ? "en" : code;
    }
    return "en";
}

std::string DeviceInfo::LanguageName(std::string_view code) {
    static const std::pair<std::string_view, std::string_view> kNames[] = {
        {"en", "English"}, {"ru", "Russian"},  {"uk", "Ukrainian"}, {"be", "Belarusian"}, {"de", "German"},
        {"fr", "French"},  {"es", "Spanish"},  {"it", "Italian"},   {"pt", "Portuguese"}, {"pl", "Polish"},
        {"tr", "Turkish"}, {"ja", "Japanese"}, {"zh", "Chinese"},   {"ko", "Korean"},     {"kk", "Kazakh"},
        {"nl", "Dutch"},   {"sv", "Swedish"},  {"fi", "Finnish"},   {"cs", "Czech"},      {"ar", "Arabic"},
    };
    for (const auto& [c, name] : kNames)
        if (c == code) return std::string(name);
    return "Unknown";
}

void DeviceInfo::SetReachability(NetworkReachability reachability) {
    if (reachability == _facts.reachability) return;
    _facts.reachability = reachability;
    PlatformLog::Info(std::string("Device: network reachability is now ") + ToString(reachability));
}

void DeviceInfo::SetScreen(int width, int height, int refreshRate) {
    _facts.screenWidth = std::max(0, width);
    _facts.screenHeight = std::max(0, height);
    // A rate of zero or below leaves the earlier one in place, while negative sizes become 0.
    if (refreshRate > 0) _facts.refreshRate = refreshRate;
}

void DeviceInfo::SetTargetFrameRate(int framesPerSecond) {
    _facts.targetFrameRate = framesPerSecond;
    // The new rate is stored first, so a handler that reads it back sees it.
    if (_onTargetFrameRate) _onTargetFrameRate(framesPerSecond);
}

bool DeviceInfo::IsOpenableUrl(std::string_view url) {
    auto startsWithNoCase = [url](std::string_view prefix) {
        return url.size() > prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // As a signed char, UTF-8 bytes from 0x80 up would be negative and wrongly fall under
        // 0x20.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

bool DeviceInfo::OpenUrl(std::string_view url) {
    Reap();
    const std::string address(url);
    if (!IsOpenableUrl(address)) {
        PlatformLog::Warning("Device: refused to open '" + address +
                             "': only http and https addresses are opened");
        return false;
    }
    // Asked before the display test, so a replacement opener is called on machines without a
    // display too.
    if (_opener) return _opener(address);
    if (!_facts.hasDisplay) {
        PlatformLog::Info("Device: no display to open " + address);
        return false;
    }
    return Spawn(address);
}

bool DeviceInfo::Spawn(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    // The error number is the return value, not errno. Zero means that the process was started,
    // not that the address was shown.
    const int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        PlatformLog::Warning("Device: cannot run xdg-open for " + url + ": " + std::strerror(rc));
        return false;
    }
    _children.push_back(pid);
    return true;
}

void DeviceInfo::Reap() {
    // WNOHANG keeps this from blocking: waitpid returns 0 for a child still running, which stays
    // listed. ECHILD means there is no such child left to wait for, so its id is dropped too.
    std::erase_if(_children, [](int pid) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

void DeviceInfo::Quit() {
    if (_onQuit) {
        _onQuit();
        return;
    }
    PlatformLog::Warning("Device: quit requested, but the application set no quit handler");
}

}  // namespace engine
