#pragma once
// Facts about the device and the application, and the few device actions the game asks for
// (opening a web address, quitting). A plain object built with its facts: the client builds it
// from the desktop it runs on (DesktopFacts), a test builds one with whatever facts it needs.
//
// - Reachability: a desktop reports the local network unless started offline; it can be switched
//   at run time (a test, or a menu, takes the network away and gives it back).
// - Screen size, refresh rate and safe area are set by the window when it opens and changes; until
//   then the screen is 0 x 0 and the safe area empty.
// - OpenUrl accepts only http and https addresses without spaces or control characters. The
//   opener (xdg-open unless replaced) runs without a shell, with the address as its one argument,
//   and only when a display exists; otherwise the address is logged. Finished openers are reaped
//   on later calls and when the object dies.
// - Quit calls the handler the application set (it ends the frame loop); without one it is logged.
// - Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

const char* ToString(NetworkReachability reachability);

struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// Sleep time-outs that are not a number of seconds.
inline constexpr int kSleepNever = -1;
inline constexpr int kSleepSystemSetting = -2;

struct DeviceFacts {
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string deviceModel;
    // The operating system's name and version, as shown to people ("Debian GNU/Linux 12 (bookworm)").
    std::string operatingSystem;
    // The platform's short name ("linux").
    std::string platform;
    // The system language as an ISO 639 code in lower case ("en", "ru").
    std::string language = "en";
    std::string applicationVersion;
    // The advertising identifier; empty when the platform has none (every desktop).
    std::string advertisingId;
    int screenWidth = 0;
    int screenHeight = 0;
    int refreshRate = 60;
    ScreenRect safeArea;
    int sleepTimeoutSeconds = kSleepSystemSetting;
    int targetFrameRate = 60;
    std::uint64_t systemMemoryMegabytes = 0;
    bool hasDisplay = false;
};

class DeviceInfo {
  public:
    using Environment = std::function<const char*(const char*)>;

    explicit DeviceInfo(DeviceFacts facts);
    ~DeviceInfo();
    DeviceInfo(const DeviceInfo&) = delete;
    DeviceInfo& operator=(const DeviceInfo&) = delete;

    // The facts of the desktop this process runs on (reads the environment, /etc/os-release, uname).
    static DeviceFacts DesktopFacts(std::string applicationVersion, bool offline = false);
    // The language the environment asks for: the first of LANGUAGE's list, else LC_ALL, LC_MESSAGES,
    // LANG; "C", "POSIX" and anything unreadable give "en".
    static std::string LanguageFromEnvironment(const Environment& getenv);
    // The English name of a language code ("ru" -> "Russian"); "Unknown" for codes not listed.
    static std::string LanguageName(std::string_view code);

    const DeviceFacts& Facts() const { return _facts; }

    NetworkReachability Reachability() const { return _facts.reachability; }
    bool IsReachable() const { return _facts.reachability != NetworkReachability::NotReachable; }
    void SetReachability(NetworkReachability reachability);

    const std::string& DeviceModel() const { return _facts.deviceModel; }
    const std::string& OperatingSystem() const { return _facts.operatingSystem; }
    const std::string& Platform() const { return _facts.platform; }
    const std::string& Language() const { return _facts.language; }
    void SetLanguage(std::string code) { _facts.language = std::move(code); }
    const std::string& ApplicationVersion() const { return _facts.applicationVersion; }
    const std::string& AdvertisingId() const { return _facts.advertisingId; }
    bool HasAdvertisingId() const { return !_facts.advertisingId.empty(); }
    std::uint64_t SystemMemoryMegabytes() const { return _facts.systemMemoryMegabytes; }
    bool HasDisplay() const { return _facts.hasDisplay; }

    int ScreenWidth() const { return _facts.screenWidth; }
    int ScreenHeight() const { return _facts.screenHeight; }
    int RefreshRate() const { return _facts.refreshRate; }
    void SetScreen(int width, int height, int refreshRate);
    const ScreenRect& SafeArea() const { return _facts.safeArea; }
    void SetSafeArea(ScreenRect area) { _facts.safeArea = area; }

    int SleepTimeoutSeconds() const { return _facts.sleepTimeoutSeconds; }
    void SetSleepTimeoutSeconds(int seconds) { _facts.sleepTimeoutSeconds = seconds; }

    int TargetFrameRate() const { return _facts.targetFrameRate; }
    // Also tells the handler (the frame loop's pacing), when one is set.
    void SetTargetFrameRate(int framesPerSecond);
    void SetTargetFrameRateHandler(std::function<void(int)> handler) {
        _onTargetFrameRate = std::move(handler);
    }

    // Returns true when the address was handed to the opener.
    bool OpenUrl(std::string_view url);
    // Replaces xdg-open (tests, other desktops). It gets the checked address.
    void SetUrlOpener(std::function<bool(const std::string&)> opener) { _opener = std::move(opener); }
    static bool IsOpenableUrl(std::string_view url);

    void Quit();
    void SetQuitHandler(std::function<void()> handler) { _onQuit = std::move(handler); }

  private:
    bool Spawn(const std::string& url);
    void Reap();

    DeviceFacts _facts;
    std::function<void(int)> _onTargetFrameRate;
    std::function<bool(const std::string&)> _opener;
    std::function<void()> _onQuit;
    std::vector<int> _children;
};

}  // namespace engine
