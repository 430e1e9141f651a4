/*
 * Checks how a tab-separated table of English and Russian texts is read, updated, looked up and
 * shown on screen. The fixture wires one localization manager, settings store, device and resource
 * stub into an Entry, and collects log messages so that warnings can be counted. Tests load a
 * table from a string or a packaged file, then compare columns, texts and log lines. The later
 * ones follow the language choice through the settings and the change event to text components on
 * nodes, which must render the new language without being asked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/Entry.h"
#include "core/InvalidOperationException.h"
#include "data/IResourceManager.h"
#include "data/LocalizationManager.h"
#include "data/LocalizedText.h"
#include "engine/device/DeviceInfo.h"
#include "engine/log/PlatformLog.h"
#include "engine/routine/Scheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/settings/KeyValueSettings.h"
#include "tests/support/TempDir.h"

namespace {

// Stands in for the source of update files: it records each id asked for and answers only
// "localization". An empty update means there is no such file.
struct UpdateResources : IResourceManager {
    std::optional<std::string> update;
    std::vector<std::string> asked;
    std::optional<std::string> GetTextResource(std::string_view id, bool) override {
        asked.emplace_back(id);
        return id == "localization" ? update : std::nullopt;
    }
};

// Member order matters here: prefs and locale are built from folder, and entry keeps addresses of
// members declared before it, so it is destroyed before they are. The listener log comes last
// because it writes into lines; it exists only while lines does.
class LocalizationTest : public testing::Test {
  protected:
    LocalizationTest()
        : prefs(folder / "prefs.json"),
          log([this](engine::LogChannel, std::string_view message) { lines.emplace_back(message); }) {
        entry.prefs = &prefs;
        entry.device = &device;
        entry.locale = &locale;
        entry.resourceManager = &resources;
        entry.Awake(60);
    }

    // The unnamed stream closes at the end of its statement, so the text is on disk before a
    // manager reads it. Binary mode keeps line ends exactly as given.
    void WritePackaged(const std::string& text) {
        std::filesystem::create_directories(folder / "packaged/Localization");
        std::ofstream(folder / "packaged/Localization/BaseLocalization.tsv", std::ios::binary) << text;
    }
    // Counts messages, not occurrences: a message holding the text twice adds one.
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }

    test::TempDir tempDir{"dovetide-loc"};
    std::filesystem::path folder = tempDir.Path();
    engine::Runtime rt{engine::Runtime::Manual};
    engine::KeyValueSettings prefs;
    engine::DeviceInfo device{engine::DeviceFacts{}};
    LocalizationManager locale{folder / "packaged"};
    UpdateResources resources;
    Entry entry{rt};
    std::vector<std::string> lines;
    engine::ScopedLogListener log;
};

TEST_F(LocalizationTest, HeaderMarkersChooseTheColumns) {
    struct Case {
        const char* header;
        int key, en, ru;
    };
    // Columns count from zero. A marker may sit inside a longer cell, so "Russian RU" in cell 1
    // gives Russian column 1, and the carriage return after the last cell does no harm.
    const Case cases[] = {
        {"KEY\tEN\tRU", 0, 1, 2},
        {"KEY\tRU\tEN", 0, 2, 1},
        {"Keys KEY\tRussian RU\tEnglish EN\r", 0, 2, 1},
        {"id\ttext\tother", 0, 1, 2},  // no marker: the default columns
        {"EN\tKEY\tJP\tRU", 1, 0, 3},  // Japanese is located and not read
        {"ENRU\tKEY\tEN", 1, 2, 0},    // the first marker in test order decides: RU
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        LocalizationManager m{folder};
        m.LoadBaseLocalization(std::string(c.header) + "\n");
        EXPECT_EQ(m.KeyColumn(), c.key);
        EXPECT_EQ(m.ColumnOf(LocalizationLanguage::English), c.en);
        EXPECT_EQ(m.ColumnOf(LocalizationLanguage::Russian), c.ru);
    }
    // Beyond the indices, this shows that rows are read through them: cell 1 must come back as
    // Russian.
    LocalizationManager swapped{folder};
    swapped.LoadBaseLocalization("KEY\tRU\tEN\nhello\tПривет\tHello\n");
    EXPECT_EQ(swapped.GetLocalizedText("hello", LocalizationLanguage::English), "Hello");
    EXPECT_EQ(swapped.GetLocalizedText("hello", LocalizationLanguage::Russian), "Привет");
}

TEST_F(LocalizationTest, RowsAreCleanedAndTheFirstRowOfAKeyWins) {
    locale.LoadBaseLocalization(
        "KEY\tEN\tRU\n"
        "only_en\tJust English\t\n"
        "crlf\tLine end\tКонец\r\n"
        "twice\tFirst\tПервый\n"
        "twice\tSecond\tВторой\n"
        "escaped\tOne\\nTwo\t\n");
    // An empty Russian cell falls back to the English text, and the last check of this test shows
    // that this is not logged as a missing key.
    EXPECT_EQ(locale.GetLocalizedText("only_en", LocalizationLanguage::Russian), "Just English");
    // Only "crlf" and "twice" count: the other two keys have empty Russian cells, and the repeated
    // row adds nothing.
    EXPECT_EQ(locale.Count(LocalizationLanguage::Russian), 2u);
    EXPECT_EQ(locale.GetLocalizedText("crlf", LocalizationLanguage::Russian), "Конец");
    EXPECT_EQ(locale.GetLocalizedText("twice", LocalizationLanguage::English), "First");
    EXPECT_EQ(locale.GetLocalizedText("twice", LocalizationLanguage::Russian), "Первый");
    EXPECT_EQ(locale.GetDefault("escaped"), "One\\nTwo");  // the pair stays for the screens to replace
    EXPECT_EQ(Count("Can't find localization"), 0);
}

TEST_F(LocalizationTest, TheUpdateFileReplacesNonEmptyTexts) {
    locale.LoadBaseLocalization("KEY\tEN\tRU\ngreet\tHi\tПривет\nbye\tBye\tПока\n");
    // The base table's columns still apply. Had this header been used, the key would come from
    // cell 2, and the second row would be filed under "Новый". The empty last cell of "greet" must
    // leave "Привет" in place.
    resources.update = "RU\tEN\tKEY\ngreet\tHello\t\nnew_key\tNew\tНовый\n";  // its header is not read
    engine::RoutineHost host(rt.Routines());
    // Start runs the routine up to its first wait, so the new texts are there before any Step.
    host.Start(locale.UpdateLocalization());
    EXPECT_EQ(resources.asked, std::vector<std::string>{"localization"});
    EXPECT_EQ(locale.GetLocalizedText("greet", LocalizationLanguage::English), "Hello");
    EXPECT_EQ(locale.GetLocalizedText("greet", LocalizationLanguage::Russian), "Привет");
    EXPECT_EQ(locale.GetLocalizedText("new_key", LocalizationLanguage::Russian), "Новый");
    EXPECT_EQ(locale.GetDefault("bye"), "Bye");
    EXPECT_EQ(host.Count(), 1u);  // waits for the end of the frame
    rt.Step(0.016);
    EXPECT_EQ(host.Count(), 0u);

    resources.update.reset();  // no update file: the table stays
    host.Start(locale.UpdateLocalization());
    EXPECT_EQ(locale.GetDefault("greet"), "Hello");
}

TEST_F(LocalizationTest, BadRowsLoseOnlyWhatIsBad) {
    // A \x escape takes in all hex digits after it, so the next character must not be one: here a
    // K and a space follow. The last row has no line end on purpose and must still be read.
    locale.LoadBaseLocalization(
        "\xEF\xBB\xBFKEY\tEN\tRU\r\n"
        "good\tGood\tХорошо\r\n"
        "short\tShort only\n"
        "lonely\n"
        "\tNo key\tБез ключа\n"
        "stray\tStr\tay\tТекст\n"
        "broken\tBad \xC3\x28 bytes\tНормально\n"
        "\n"
        "last\tLast\tПоследний");
    EXPECT_EQ(locale.GetDefault("good"), "Good");
    EXPECT_EQ(locale.GetLocalizedText("good", LocalizationLanguage::Russian), "Хорошо");
    EXPECT_EQ(locale.GetDefault("short"), "Short only");
    EXPECT_EQ(locale.GetLocalizedText("stray", LocalizationLanguage::Russian),
              "ay");  // a stray tab shifts cells
    // C3 opens a two-byte UTF-8 sequence that 28 cannot continue. Only that cell is dropped; the
    // Russian one survives.
    EXPECT_EQ(locale.GetLocalizedText("broken", LocalizationLanguage::Russian), "Нормально");
    EXPECT_EQ(locale.GetLocalizedText("last", LocalizationLanguage::Russian), "Последний");
    EXPECT_EQ(locale.Count(LocalizationLanguage::English), 4u);  // good, short, stray, last
    // Drops what the load logged, so the count below sees only the lookup. The fallback runs one
    // way: the Russian text of "broken" does not replace its lost English one.
    lines.clear();
    EXPECT_EQ(locale.GetDefault("broken"), "broken");
    EXPECT_EQ(Count("Can't find localization for key broken"), 1);
    locale.LoadBaseLocalization("KEY\tEN\tRU\nshort\tShort\nlonely\n\tNo key\nbroken\t\xFF\t\n");
    EXPECT_EQ(Count("2 rows with too few cells, 1 cells that are not UTF-8 and 1 rows without a key (first "
                    "at line 2)"),
              1);
}

TEST_F(LocalizationTest, MissingKeysShowTheKeyWithAWarning) {
    EXPECT_EQ(locale.Get("any"), "any");  // not loaded yet
    locale.LoadBaseLocalization("KEY\tEN\tRU\nk\tText\tТекст\n");
    EXPECT_EQ(locale.Get("nope"), "nope");
    EXPECT_EQ(locale.Get(""), "");
    // The lookup before loading, the unknown key and the empty key each warn once.
    EXPECT_EQ(Count("Can't find localization for key"), 3);
}

TEST_F(LocalizationTest, TheLanguageComesFromTheSettingsOrTheDevice) {
    struct Case {
        const char* deviceLanguage;
        int stored;  // -1: nothing stored before
        LocalizationLanguage expected;
        // A device that leads to English stores nothing, since English is already the current
        // language and no change takes place.
        int storedAfter;  // -1: nothing stored after
        bool previousLoaded;
    };
    const Case cases[] = {
        {"uk", -1, LocalizationLanguage::Russian, 1, false},
        {"de", -1, LocalizationLanguage::English, -1, false},
        {"be", -1, LocalizationLanguage::Russian, 1, false},
        {"ru", 0, LocalizationLanguage::English, 0, true},
        {"en", 1, LocalizationLanguage::Russian, 1, true},
        // With a region, in either spelling: the language decides, never the region.
        {"ru-RU", -1, LocalizationLanguage::Russian, 1, false},
        {"ru_RU", -1, LocalizationLanguage::Russian, 1, false},
        {"uk-UA", -1, LocalizationLanguage::Russian, 1, false},
        {"en-RU", -1, LocalizationLanguage::English, -1, false},
    };
    WritePackaged("KEY\tEN\tRU\ngreet\tHello\tПривет\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceLanguage);
        // The cases share one store. Without this, the 1 stored by the "uk" case would make the
        // "de" case start in Russian.
        prefs.DeleteAll();
        if (c.stored >= 0) prefs.SetInt("currentLocale", c.stored);
        device.SetLanguage(c.deviceLanguage);
        // The manager gets only a folder; the settings and device it consults are those the
        // fixture wired into entry.
        LocalizationManager m{folder / "packaged"};
        m.Init();
        EXPECT_EQ(m.CurrentLanguage(), c.expected);
        EXPECT_EQ(m.IsPreviousLocaleLoaded(), c.previousLoaded);
        EXPECT_EQ(m.Get("greet"), c.expected == LocalizationLanguage::Russian ? "Привет" : "Hello");
        EXPECT_EQ(prefs.HasKey("currentLocale"), c.storedAfter >= 0);
        // An absent key reads as the default -1, so the HasKey check is what tells it from a
        // stored -1.
        EXPECT_EQ(prefs.GetInt("currentLocale", -1), c.storedAfter);
    }
}

TEST_F(LocalizationTest, ChangingTheLanguageStoresItAndTellsTheSubscribers) {
    int raised = 0;
    auto sub = locale.OnLocalizationLanguageChanged().Subscribe([&] { ++raised; });
    // English is current from the start, so choosing it again neither raises the event nor writes
    // the setting.
    locale.ChangeLocalizationLanguage(LocalizationLanguage::English);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(prefs.HasKey("currentLocale"));
    locale.ChangeLocalizationLanguage(LocalizationLanguage::Russian);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(prefs.GetInt("currentLocale"), 1);
    EXPECT_FALSE(prefs.HasUnsavedChanges());  // written out at once
}

TEST_F(LocalizationTest, LocalizedTextShowsItsKeyAndFollowsTheLanguage) {
    locale.LoadBaseLocalization("KEY\tEN\tRU\ntitle\tLeague title\tЛига\nplain\tMixed Case\t\n");
    engine::Node root("Root");
    engine::Node& upperNode = root.CreateChild("Upper");
    auto& upperText = upperNode.AddComponent<engine::Text>();
    // The Text must already be on the node, because adding LocalizedText without one throws.
    upperNode.AddComponent<LocalizedText>("title", LocalizedTextType::UpperCase);
    EXPECT_EQ(upperText.GetText(), "LEAGUE TITLE");
    EXPECT_FLOAT_EQ(upperText.CharacterSpacing(), LocalizedText::DEFAULT_SPACING);

    engine::Node& lowerNode = root.CreateChild("Lower");
    auto& lowerText = lowerNode.AddComponent<engine::Text>();
    // Set before LocalizedText is added, which puts in its default spacing only where the text has
    // none of its own.
    lowerText.SetCharacterSpacing(2);
    auto& lower = lowerNode.AddComponent<LocalizedText>("plain", LocalizedTextType::LowerCase);
    EXPECT_EQ(lowerText.GetText(), "mixed case");
    EXPECT_FLOAT_EQ(lowerText.CharacterSpacing(), 2);  // a spacing of its own stays

    lower.SetLocalizationKey("   ");  // ignored: the old key stays
    EXPECT_EQ(lower.localizationKey, "plain");
    lower.SetLocalizationKey("title");
    EXPECT_EQ(lowerText.GetText(), "league title");
    // Text set by hand goes through the same case rule, but the key stays "title", so the next
    // language change overwrites it.
    lower.text("Hand Set");
    EXPECT_EQ(lower.text(), "hand set");

    locale.ChangeLocalizationLanguage(LocalizationLanguage::Russian);
    // The case rule must cover Cyrillic as well as Latin letters.
    EXPECT_EQ(upperText.GetText(), "ЛИГА");
    EXPECT_EQ(lowerText.GetText(), "лига");

    EXPECT_EQ(locale.OnLocalizationLanguageChanged().Count(), 2u);
    // upperText refers to freed memory from here on and must not be read again.
    upperNode.Destroy();  // outside a scene: freed at once, and unsubscribed
    EXPECT_EQ(locale.OnLocalizationLanguageChanged().Count(), 1u);
    locale.ChangeLocalizationLanguage(LocalizationLanguage::English);
    EXPECT_EQ(lowerText.GetText(), "league title");
}

TEST_F(LocalizationTest, ATextElementWithoutARendererIsASetUpError) {
    engine::Node node("Orphan Label");
    // Written out rather than left to a throw macro, so that the message can be checked for the
    // node's name. FAIL keeps a missing exception from passing silently.
    try {
        node.AddComponent<LocalizedText>("title");
        FAIL() << "no error";
    } catch (const InvalidOperationException& e) {
        EXPECT_NE(std::string(e.what()).find("Orphan Label"), std::string::npos);
    }
}

}  // namespace
