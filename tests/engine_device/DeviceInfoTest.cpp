/*
 * Checks how DeviceInfo turns start-up facts and environment values into answers about the
 * machine, and how it passes requests on. Each DeviceInfo is built from a set of facts, then
 * changed through its setters and read back. Opening addresses, quitting and frame-rate changes go
 * to handlers that the tests replace with recording lambdas. One test installs no opener: it puts
 * its own xdg-open script first on PATH and examines what a real launch delivers.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/DeviceInfo.h"
#include "tests/support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The offline argument only picks the starting state. A later SetReachability wins in both
// directions, so a device started offline can become reachable.
TEST(DeviceInfo, ReachabilityFollowsTheOfflineFlagAndCanBeSwitched) {
    DeviceInfo online(DeviceInfo::DesktopFacts("1.4.2"));
    EXPECT_EQ(online.Reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(online.IsReachable());

    online.SetReachability(NetworkReachability::NotReachable);
    EXPECT_FALSE(online.IsReachable());
    online.SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(online.IsReachable());

    DeviceInfo offline(DeviceInfo::DesktopFacts("1.4.2", /*offline=*/true));
    EXPECT_EQ(offline.Reachability(), NetworkReachability::NotReachable);
    offline.SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(offline.IsReachable());
}

TEST(DeviceInfo, DesktopFactsDescribeThisMachine) {
    DeviceInfo device(DeviceInfo::DesktopFacts("1.4.2"));
    EXPECT_EQ(device.ApplicationVersion(), "1.4.2");
    EXPECT_EQ(device.Platform(), "linux");
    EXPECT_FALSE(device.DeviceModel().empty());
    EXPECT_NE(device.OperatingSystem().find("kernel"), std::string::npos);
    EXPECT_FALSE(device.HasAdvertisingId());
    EXPECT_GT(device.SystemMemoryMegabytes(), 0u);
    EXPECT_EQ(device.ScreenWidth(), 0);  // until a window tells it
    device.SetScreen(540, 960, 120);
    device.SetSafeArea({0, 40, 540, 880});
    EXPECT_EQ(device.RefreshRate(), 120);
    EXPECT_EQ(device.SafeArea(), (ScreenRect{0, 40, 540, 880}));
}

TEST(DeviceInfo, LanguageComesFromTheEnvironment) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        std::string code;
    };
    // LC_ALL and LANGUAGE each win over LANG, and an empty LC_ALL counts as unset. LANGUAGE is a
    // colon list tried from the left: ":x1:fr_CA" yields an empty entry, then x1, then fr_CA,
    // whose part before the underscore is the answer. C, POSIX and an empty environment all fall
    // back to en.
    const std::vector<Case> cases = {
        {{}, "en"},
        {{{"LANG", "ru_RU.UTF-8"}}, "ru"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "uk_UA.UTF-8"}}, "uk"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "be:ru"}}, "be"},
        {{{"LANGUAGE", ":x1:fr_CA"}, {"LANG", "de_DE"}}, "fr"},  // unusable entries are skipped
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{{"LANG", "POSIX"}}, "en"},
        {{{"LC_ALL", ""}, {"LANG", "sr_RS@latin"}}, "sr"},
    };
    for (const auto& c : cases) {
        // Answers as getenv does: null for an unset variable, an empty string for one set to
        // nothing. The pointer leads into the case's own map, so it stays valid during the call.
        auto env = [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(DeviceInfo::LanguageFromEnvironment(env), c.code) << testing::PrintToString(c.env);
    }
    EXPECT_EQ(DeviceInfo::LanguageName("ru"), "Russian");
    EXPECT_EQ(DeviceInfo::LanguageName("xx"), "Unknown");
}

TEST(DeviceInfo, OpensOnlyWebAddresses) {
    DeviceFacts facts;
    facts.hasDisplay = true;
    DeviceInfo device(facts);
    std::vector<std::string> opened;
    device.SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "-h", "https://a b", "http://x\n",
                            "https://", "mailto:a@b.c"}) {
        EXPECT_FALSE(device.OpenUrl(bad)) << bad;
    }
    // The scheme is matched without regard to case, and the opener receives the address exactly as
    // given, capitals and shell characters included.
    EXPECT_TRUE(device.OpenUrl("HTTPS://play.example.com/store?id=1&ref=$(reboot)"));
    EXPECT_TRUE(device.OpenUrl("http://127.0.0.1:8080/"));
    EXPECT_EQ(opened, (std::vector<std::string>{"HTTPS://play.example.com/store?id=1&ref=$(reboot)",
                                                "http://127.0.0.1:8080/"}));

    DeviceInfo headless(DeviceFacts{});  // no display: logged, nothing run
    EXPECT_FALSE(headless.OpenUrl("https://example.com/"));
}

TEST(DeviceInfo, XdgOpenGetsTheAddressAsOneArgumentWithoutAShell) {
    const test::TempDir dir{"dovetide-device"};
    const fs::path out = dir / "args";
    {
        std::ofstream script(dir / "xdg-open");
        // The script prints one line per argument and renames its output into place only when
        // complete, so the wait below can take the file's existence as proof that it is whole.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string()
               << ".tmp'\nmv '" << out.string() << ".tmp' '" << out.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    // Copied into a string before setenv, which may invalidate the pointer that getenv returned.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.Path().string() + ":" + oldPath).c_str(), 1);

    DeviceFacts facts;
    facts.hasDisplay = true;
    {
        DeviceInfo device(facts);
        // A shell would split this at the semicolon, run touch and expand the backquotes. One
        // unchanged output line and no "pwned" file show that none took part.
        const std::string url =
            "https://example.com/a?b=1;touch${IFS}" + (dir / "pwned").string() + "&c=`id`";
        EXPECT_TRUE(device.OpenUrl(url));
        // The script runs in its own process, so its output is awaited for up to 500 x 10 ms, five
        // seconds. If it never comes, the text read below is empty and the comparison fails.
        for (int i = 0; i < 500 && !fs::exists(out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_EQ(s.str(), url + "\n");
        EXPECT_FALSE(fs::exists(dir / "pwned"));
    }
    ::setenv("PATH", oldPath.c_str(), 1);
}

TEST(DeviceInfo, QuitAndFrameRateReachTheirHandlers) {
    DeviceInfo device(DeviceFacts{});
    device.Quit();  // no handler yet: only logged
    int quits = 0;
    int rate = 0;
    device.SetQuitHandler([&] { ++quits; });
    device.SetTargetFrameRateHandler([&](int fps) { rate = fps; });
    device.Quit();
    device.SetTargetFrameRate(30);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(rate, 30);
    EXPECT_EQ(device.TargetFrameRate(), 30);
}

}  // namespace
