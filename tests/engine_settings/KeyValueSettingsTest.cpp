/*
 * Runs KeyValueSettings against real files in a temporary folder and checks what survives a save,
 * a failed save, a damaged file and numbers out of range. The fixture supplies the path, raw reads
 * and writes that go around the class, and the log messages that the tests count. What reached the
 * disk is mostly proved by opening a second object on the same path, since the first would answer
 * from memory. Scopes matter here: the destructor saves pending changes, so the place where an
 * object dies decides what the file holds next.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/PlatformLog.h"
#include "engine/settings/KeyValueSettings.h"
#include "tests/support/TempDir.h"

using engine::KeyValueSettings;
namespace fs = std::filesystem;

namespace {

// Members are built in declaration order and destroyed in reverse, so the listener goes before the
// vector it writes to.
struct SettingsTest : ::testing::Test {
    test::TempDir tempDir{"dovetide-settings"};
    fs::path dir = tempDir / "root";
    fs::path file;
    std::vector<std::string> warnings;
    engine::ScopedLogListener listener{[this](engine::LogChannel channel, std::string_view message) {
        if (channel != engine::LogChannel::Info) warnings.emplace_back(message);
    }};

    // Only the path is formed. Nothing here creates the data folder, so a test that starts with
    // Save needs Save to create it.
    void SetUp() override { file = dir / "data" / "settings.json"; }

    void WriteRaw(const fs::path& path, const std::string& text) {
        // The stream is a temporary, closed and flushed at the end of its statement, so settings
        // opened next see the whole text.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A missing file reads as an empty string, just like an empty one, so existence has to be
    // checked separately.
    std::string ReadRaw(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(SettingsTest, ValuesSurviveSaveAndReloadWithTheirKinds) {
    {
        KeyValueSettings s(file);
        s.SetInt("sounds_state", 1);
        // The lowest 32-bit int is written as a difference because 2147483648 itself does not fit
        // an int.
        s.SetInt("negative", -2147483647 - 1);
        // 0.1 has no exact binary form, so the exact comparison after the reload needs enough
        // digits in the file.
        s.SetFloat("volume", 0.1f);
        s.SetFloat("whole", 2.0f);
        s.SetString("CurrentMatchId", "9b2c-\xd0\xb6");
        s.SetString("gone", "x");
        s.DeleteKey("gone");
        ASSERT_TRUE(s.Save());
        EXPECT_FALSE(s.HasUnsavedChanges());
        EXPECT_FALSE(fs::exists(s.TemporaryFile()));
    }
    KeyValueSettings s(file);
    // Six keys were set and one deleted before the save.
    EXPECT_EQ(s.Count(), 5u);
    EXPECT_EQ(s.GetInt("sounds_state"), 1);
    EXPECT_EQ(s.GetInt("negative"), -2147483647 - 1);
    EXPECT_EQ(s.GetFloat("volume"), 0.1f);
    EXPECT_EQ(s.GetFloat("whole"), 2.0f);
    EXPECT_EQ(s.GetString("CurrentMatchId"), "9b2c-\xd0\xb6");
    EXPECT_FALSE(s.HasKey("gone"));
    // Another kind than the key holds, or a missing key, gives the default.
    EXPECT_EQ(s.GetString("sounds_state", "d"), "d");
    EXPECT_EQ(s.GetInt("volume", 7), 7);
    EXPECT_EQ(s.GetFloat("whole_missing", 3.5f), 3.5f);
    EXPECT_TRUE(warnings.empty());
}

// The unnamed object dies at the end of its statement, which triggers the save. The default 5
// differs from the stored 0, so a lost value cannot pass.
TEST_F(SettingsTest, DestructorSavesUnsavedChanges) {
    { KeyValueSettings(file).SetInt("music_state", 0); }
    EXPECT_EQ(KeyValueSettings(file).GetInt("music_state", 5), 0);
}

TEST_F(SettingsTest, SaveInterruptedBeforeRenameKeepsTheOldValues) {
    {
        KeyValueSettings s(file);
        s.SetInt("currentLocale", 0);
        ASSERT_TRUE(s.Save());
    }
    const std::string before = ReadRaw(file);
    {
        KeyValueSettings s(file);
        s.SetInt("currentLocale", 1);
        s.SetString("CurrentMatchId", "new");
        // Returning false stops Save after the temporary file is written and before it replaces
        // the target.
        s.SetBeforeRenameHookForTest([] { return false; });
        EXPECT_FALSE(s.Save());
        EXPECT_TRUE(s.HasUnsavedChanges());
        // The "crash" left a complete temporary file but the target untouched.
        EXPECT_TRUE(fs::exists(s.TemporaryFile()));
        EXPECT_EQ(ReadRaw(file), before);

        KeyValueSettings after(file);  // the next start
        EXPECT_EQ(after.GetInt("currentLocale", -1), 0);
        EXPECT_FALSE(after.HasKey("CurrentMatchId"));
        EXPECT_FALSE(fs::exists(after.TemporaryFile()));  // the stray temporary file is cleaned up
        s.SetBeforeRenameHookForTest({});
        s.DeleteAll();  // nothing left to save for the destructor
        // Both objects are now empty, so the order in which they write the file no longer matters.
        after.DeleteAll();
        EXPECT_TRUE(after.Save());
    }
}

TEST_F(SettingsTest, FailedWriteKeepsOldFileAndValuesInMemory) {
    {
        KeyValueSettings s(file);
        s.SetInt("a", 1);
        ASSERT_TRUE(s.Save());
    }
    KeyValueSettings s(file);
    s.SetInt("a", 2);
    // A folder in the way of the temporary file makes the write step fail.
    fs::create_directories(s.TemporaryFile());
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(s.GetInt("a"), 2);
    // A fresh object reads the disk and still finds 1, while the one above holds 2 in memory and
    // can retry.
    EXPECT_EQ(KeyValueSettings(file).GetInt("a"), 1);
    fs::remove_all(s.TemporaryFile());
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(KeyValueSettings(file).GetInt("a"), 2);
    EXPECT_FALSE(warnings.empty());
}

TEST_F(SettingsTest, DamagedFileIsSetAsideAndSettingsStartEmpty) {
    // The zero block needs its explicit length: a plain literal would end at the first zero byte
    // and repeat the empty case.
    const std::vector<std::string> damaged = {
        "{\"sounds_state\": 1, \"music",  // cut short by a crash of an older writer
        std::string("\0\0\0\0", 4),       // a block of zeros, as some file systems leave after a power cut
        "[1, 2, 3]",
        "",
    };
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        WriteRaw(file, damaged[i]);
        warnings.clear();
        KeyValueSettings s(file);
        EXPECT_EQ(s.Count(), 0u);
        EXPECT_FALSE(fs::exists(file));
        // Files set aside in earlier rounds stay in the folder, so the number grows: round i = 2
        // expects ".broken-3".
        const fs::path aside = file.string() + ".broken-" + std::to_string(i + 1);
        ASSERT_TRUE(fs::exists(aside));  // earlier ones are kept, each under its own number
        EXPECT_EQ(ReadRaw(aside), damaged[i]);
        EXPECT_EQ(warnings.size(), 1u);
        s.SetInt("fresh", 1);
        EXPECT_TRUE(s.Save());
        fs::remove(file);
    }
}

TEST_F(SettingsTest, UnsupportedEntriesAreSkippedOthersKept) {
    WriteRaw(file, R"({"ok": 3, "list": [1], "flag": true, "none": null, "huge": 99999999999, "f": 1.5})");
    KeyValueSettings s(file);
    EXPECT_EQ(s.Count(), 2u);
    EXPECT_EQ(s.GetInt("ok"), 3);
    EXPECT_EQ(s.GetFloat("f"), 1.5f);
    // One warning for each skipped entry: list, flag, none and huge, which does not fit a 32-bit
    // int.
    EXPECT_EQ(warnings.size(), 4u);
    EXPECT_TRUE(fs::exists(file));
}

// Numbers beyond a float's range: kept as the largest float of their sign with a warning, and
// the value survives a save and a reload (it used to be written as null and lost).
TEST_F(SettingsTest, NumbersBeyondAFloatsRangeAreKeptAtItsEdgeAndSurviveASave) {
    constexpr float kMax = std::numeric_limits<float>::max();
    struct Case {
        const char* text;
        float kept;
    };
    // 3.5e38 lies just above the largest float, about 3.4e38. 1e-300 is too small for a float and
    // becomes 0 without a warning.
    const Case cases[] = {{"1e201", kMax}, {"-1e201", -kMax}, {"3.5e38", kMax}, {"1e-300", 0.0f}};
    for (const Case& c : cases) {
        WriteRaw(file, std::string(R"({"volume": )") + c.text + "}");
        warnings.clear();
        {
            KeyValueSettings settings(file);
            ASSERT_TRUE(settings.HasKey("volume")) << c.text;
            EXPECT_EQ(settings.GetFloat("volume", 1.0f), c.kept) << c.text;
            EXPECT_EQ(warnings.size(), c.kept == 0.0f ? 0u : 1u) << c.text;
            // An unrelated change gives Save a reason to rewrite the file, so volume is written
            // from memory.
            settings.SetInt("marker", 1);
            ASSERT_TRUE(settings.Save());
        }
        KeyValueSettings reloaded(file);
        EXPECT_EQ(reloaded.GetFloat("volume", 1.0f), c.kept) << c.text << ": " << ReadRaw(file);
    }
    KeyValueSettings settings(file);
    settings.SetFloat("volume", 2.0f);
    // Infinity is refused and the earlier 2.0 stays.
    settings.SetFloat("volume", std::numeric_limits<float>::infinity());
    EXPECT_EQ(settings.GetFloat("volume"), 2.0f);
}

}  // namespace
