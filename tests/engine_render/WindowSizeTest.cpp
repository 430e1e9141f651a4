// The size a window opens at: the remembered one when it still fits, else by the display's shape.

#include <gtest/gtest.h>

#include <optional>

#include "engine/render/WindowSize.h"

namespace {

using engine::OutputSize;
namespace WindowSize = engine::WindowSize;

// A remembered size is used as it stands if it fits the display or if no display is known; 40x30
// is refused as too small and 2560x1440 as larger than 1920x1200. Otherwise a landscape display
// gives 16:9 and a portrait one 9:16, reduced where 80 % of the display is smaller than the usual
// size: a height of 768 gives 614.4, expected as 614, and 614.4 * 16 / 9 = 1092.27, expected as
// 1092.
TEST(WindowSize, OpensAtTheRememberedSizeOrOneThatSuitsTheDisplay) {
    struct Case {
        const char* what;
        std::optional<OutputSize> display, remembered;
        OutputSize expected;
    };
    const Case cases[] = {
        {"full HD desktop", OutputSize{1920, 1080}, {}, {1280, 720}},
        {"small landscape display: 80 %", OutputSize{1280, 720}, {}, {1024, 576}},
        {"portrait display", OutputSize{1080, 1920}, {}, {540, 960}},
        {"low portrait display: 80 % of its height", OutputSize{900, 1000}, {}, {450, 800}},
        {"no display known", {}, {}, {540, 960}},
        {"remembered wins", OutputSize{1920, 1080}, OutputSize{800, 1000}, {800, 1000}},
        {"remembered without a display", {}, OutputSize{1600, 900}, {1600, 900}},
        {"remembered no longer fits", OutputSize{1920, 1200}, OutputSize{2560, 1440}, {1280, 720}},
        {"laptop display: 80 % at 16:9", OutputSize{1366, 768}, {}, {1092, 614}},
        {"remembered too small", OutputSize{1920, 1080}, OutputSize{40, 30}, {1280, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OutputSize size = WindowSize::Opening(c.display, c.remembered);
        EXPECT_EQ(size.width, c.expected.width);
        EXPECT_EQ(size.height, c.expected.height);
    }
}

TEST(WindowSize, TheSettingReadsBackOnlyWellFormedSizes) {
    const auto size = WindowSize::ParseSize(WindowSize::FormatSize({1280, 720}));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 1280);
    EXPECT_EQ(size->height, 720);
    // The whole string has to be two positive numbers joined by an x: a missing side, a zero, a
    // negative side, a stray letter or a trailing space each give an empty result.
    for (const char* bad : {"", "x", "1280", "1280x", "x720", "0x720", "1280x-5", "12a0x720", "1280x720 "})
        EXPECT_FALSE(WindowSize::ParseSize(bad)) << bad;
}

}  // namespace
