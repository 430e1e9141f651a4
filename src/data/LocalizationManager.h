#pragma once
// The localization table and the current language.
//
// Files (the packaged one and the update): UTF-8, rows ending with a line feed (a carriage return
// before it is tolerated), cells separated by tabs. Row 1 is the header: each of its cells is
// tested, in this order, for containing "RU", "EN", "JP", "CN" or "KEY" (first match decides), and
// its position becomes that language's or the key's column; unmarked columns keep their defaults
// (key 0, English 1, Russian 2, Japanese 3, Chinese 4). Every further row is an entry; tabs and
// carriage returns are removed from each cell. A row without a cell at a language's column, or
// with an empty text there, gives nothing for that language. Only English and Russian are read.
// In the packaged file the first row of a key wins; in the update file (read with the columns of
// the packaged file, its header skipped) a non-empty text replaces the packaged one.
//
// Bad input loses only what is bad: rows with too few cells, cells that are not valid UTF-8 and
// rows without a key are skipped, and each file's skips are summed up in one warning.
//
// Language: the integer stored under "currentLocale" in the device settings; without one, the
// device language decides (Russian, Ukrainian and Belarusian give Russian, the rest English), and
// is stored only when it differs from English. Main thread only.

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/ILocalizationManager.h"
#include "engine/routine/Routine.h"

class LocalizationManager : public ILocalizationManager {
  public:
    static constexpr const char* LOCALIZATION_RESOURCE_NAME = "Localization";
    static constexpr const char* BASE_LOCALIZATION_PATH = "Localization/BaseLocalization";
    static constexpr const char* UPDATE_RESOURCE_ID = "localization";
    static constexpr const char* RU_LOCALIZATION_TITLE = "RU";
    static constexpr const char* EN_LOCALIZATION_TITLE = "EN";
    static constexpr const char* JP_LOCALIZATION_TITLE = "JP";
    static constexpr const char* CN_LOCALIZATION_TITLE = "CN";
    static constexpr const char* KEY_LOCALIZATION_TITLE = "KEY";
    static constexpr const char* PREFS_KEY = "currentLocale";

    // `packagedFolder` holds the application's own resources (the packaged file).
    explicit LocalizationManager(std::filesystem::path packagedFolder);

    // Once only: loads the packaged file and switches to the stored or the device's language.
    void Init();
    bool IsInited() const { return isInited; }
    // The stored language, or the device's (then isPreviousLocaleLoaded becomes false).
    LocalizationLanguage GetCurrentLocale();
    bool IsPreviousLocaleLoaded() const { return isPreviousLocaleLoaded; }

    LocalizationLanguage CurrentLanguage() const override { return _currentLanguage; }
    engine::Event<>& OnLocalizationLanguageChanged() override { return _onLocalizationLanguageChanged; }
    void ChangeLocalizationLanguage(LocalizationLanguage language) override;
    std::string Get(std::string_view key) override;
    std::string GetDefault(std::string_view key) override;
    std::string GetLocalizedText(std::string_view key, LocalizationLanguage lang);

    // Reads the update file "localization" through the resource manager (when it exists), then
    // waits for the end of the frame.
    engine::Routine UpdateLocalization();

    // Builds the table from a packaged file's text (first row of a key wins).
    void LoadBaseLocalization(std::string_view text);
    // Applies an update file's text (non-empty texts replace).
    void ApplyLocalizationUpdate(std::string_view text);

    int KeyColumn() const { return keyLocalizationIndex; }
    int ColumnOf(LocalizationLanguage lang) const;
    // The number of texts of a language.
    std::size_t Count(LocalizationLanguage lang) const;

  private:
    using Table = std::unordered_map<std::string, std::string>;
    void ReadHeader(std::string_view row);
    void ReadRows(std::string_view text, bool replace, std::string_view fileName);
    const Table& Of(LocalizationLanguage lang) const;
    std::string Missing(std::string_view key) const;

    std::filesystem::path _packagedFolder;
    LocalizationLanguage _currentLanguage = LocalizationLanguage::English;
    engine::Event<> _onLocalizationLanguageChanged;
    std::string baseLocalizationAsset;
    std::string localizationAsset;
    // Exactly the two languages.
    std::unordered_map<LocalizationLanguage, Table> localization{{LocalizationLanguage::English, {}},
                                                                 {LocalizationLanguage::Russian, {}}};
    int keyLocalizationIndex = 0;
    int enLocalizationIndex = 1;
    int ruLocalizationIndex = 2;
    int jpLocalizationIndex = 3;
    int cnLocalizationIndex = 4;
    bool isInited = false;
    bool isPreviousLocaleLoaded = true;
};
