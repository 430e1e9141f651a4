/*
 * Turns tab-separated text into one key-to-text table per language and answers lookups from those
 * tables. Init loads the packaged text before it picks the language, and that text's header fixes
 * the columns by which a later update is read. Both loads end in ReadRows, where a flag decides
 * whether an existing text is kept or replaced. Lookups go from the requested language to English
 * and then to the key itself.
 */
#include "data/LocalizationManager.h"

#include "core/Entry.h"
#include "data/IResourceManager.h"
#include "data/ResourceManager.h"
#include "engine/device/DeviceInfo.h"
#include "engine/net/Utf8.h"
#include "engine/settings/KeyValueSettings.h"

namespace {

// The rows of a text: split at line feeds; a last row without one counts too.
template <class F>
void ForEachRow(std::string_view text, F&& f) {
    // Blank rows are numbered too, so a reported line matches its place in the file. "a\nb" gives
    // "a" as 1 and "b" as 2, while "a\n" gives only "a" because nothing remains after the line
    // feed.
    std::size_t line = 1;
    while (!text.empty()) {
        const auto end = text.find('\n');
        f(text.substr(0, end), line++);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// Empty cells are kept so that a cell's position stays its column: "k\t\tv" gives "k", "" and "v",
// and an empty row gives one empty cell. The views point into the row's text and must not outlive
// it.
std::vector<std::string_view> SplitCells(std::string_view row) {
    std::vector<std::string_view> cells;
    for (;;) {
        const auto tab = row.find('\t');
        cells.push_back(row.substr(0, tab));
        if (tab == std::string_view::npos) break;
        row.remove_prefix(tab + 1);
    }
    return cells;
}

std::string Clean(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    for (char c : cell)
        if (c != '\t' && c != '\r') out.push_back(c);
    return out;
}

// Compares only the part before the first "_" or "-", so "ru", "ru_RU" and "ru-RU" all match; the
// comparison is case-sensitive.
bool RussianGroup(const std::string& language) {
    const std::string code = language.substr(0, language.find_first_of("_-"));
    return code == "ru" || code == "uk" || code == "be";
}

}  // namespace

LocalizationManager::LocalizationManager(std::filesystem::path packagedFolder)
    : _packagedFolder(std::move(packagedFolder)) {}

void LocalizationManager::Init() {
    if (isInited) return;
    if (auto text = ResourceManager::ReadPackagedText(_packagedFolder, BASE_LOCALIZATION_PATH)) {
        baseLocalizationAsset = std::move(*text);
    } else {
        Entry::Log(LogErrorType::NotCriticalError, std::string("Packaged localization ") +
                                                       BASE_LOCALIZATION_PATH + " not found in " +
                                                       _packagedFolder.string());
    }
    // Runs even when the packaged file was not found: the empty text leaves the tables empty but
    // still sets isInited, so lookups give back their keys and a second Init does nothing.
    LoadBaseLocalization(baseLocalizationAsset);
    // The current language starts as English, so an English result here raises no event.
    ChangeLocalizationLanguage(GetCurrentLocale());
}

LocalizationLanguage LocalizationManager::GetCurrentLocale() {
    if (engine::KeyValueSettings* prefs = Entry::Prefs(); prefs && prefs->HasKey(PREFS_KEY)) {
        // The fallback -1 lies outside the known values, and the range check comes before the cast
        // so that no unknown number becomes a language. Any other stored value falls through to
        // the device's language.
        const int stored = prefs->GetInt(PREFS_KEY, -1);
        if (stored == 0 || stored == 1) return static_cast<LocalizationLanguage>(stored);
        Entry::Log(LogErrorType::Warning, "The stored language " + std::to_string(stored) + " is not known");
    }
    isPreviousLocaleLoaded = false;
    engine::DeviceInfo* device = Entry::Device();
    return device && RussianGroup(device->Language()) ? LocalizationLanguage::Russian
                                                      : LocalizationLanguage::English;
}

void LocalizationManager::ChangeLocalizationLanguage(LocalizationLanguage language) {
    if (language == _currentLanguage) return;
    // The new language is set before the event is raised, because handlers that call Get must
    // already receive its texts.
    _currentLanguage = language;
    if (engine::KeyValueSettings* prefs = Entry::Prefs()) {
        prefs->SetInt(PREFS_KEY, static_cast<int>(language));
        prefs->Save();
    }
    _onLocalizationLanguageChanged.Invoke();
}

const LocalizationManager::Table& LocalizationManager::Of(LocalizationLanguage lang) const {
    // A const map has no operator[], and at() would throw on an absent language. Mapping every
    // non-Russian value to English keeps the lookup on the two entries made at construction.
    return localization.at(lang == LocalizationLanguage::Russian ? LocalizationLanguage::Russian
                                                                 : LocalizationLanguage::English);
}

std::string LocalizationManager::Missing(std::string_view key) const {
    Entry::LogFormat(LogErrorType::Warning, "Can't find localization for key {0}", {std::string(key)});
    return std::string(key);
}

// Empty texts are not put in the tables, so a key whose Russian cell is empty is not found there
// and gets its English text.
std::string LocalizationManager::GetLocalizedText(std::string_view key, LocalizationLanguage lang) {
    if (!key.empty() && isInited) {
        const std::string k(key);
        const Table& table = Of(lang);
        if (auto it = table.find(k); it != table.end()) return it->second;
        const Table& english = Of(LocalizationLanguage::English);
        if (auto it = english.find(k); it != english.end()) return it->second;
    }
    return Missing(key);
}

std::string LocalizationManager::Get(std::string_view key) {
    return GetLocalizedText(key, _currentLanguage);
}

std::string LocalizationManager::GetDefault(std::string_view key) {
    return GetLocalizedText(key, LocalizationLanguage::English);
}

int LocalizationManager::ColumnOf(LocalizationLanguage lang) const {
    return lang == LocalizationLanguage::Russian ? ruLocalizationIndex : enLocalizationIndex;
}

std::size_t LocalizationManager::Count(LocalizationLanguage lang) const {
    return Of(lang).size();
}

engine::Routine LocalizationManager::UpdateLocalization() {
    // Without a resource manager or an update text, the tables stay as they are.
    if (IResourceManager* resources = Entry::Resources())
        if (auto text = resources->GetTextResource(UPDATE_RESOURCE_ID, false)) ApplyLocalizationUpdate(*text);
    // Nothing of this object is touched after the wait.
    co_await engine::Wait::EndOfFrame();
}

void LocalizationManager::LoadBaseLocalization(std::string_view text) {
    // Clears the inner tables but keeps the two outer entries, which Of needs.
    for (auto& [lang, table] : localization) table.clear();
    std::string_view rest = text;
    // Drops a UTF-8 byte order mark so that it does not become part of the first header cell. An
    // update needs no such step, since its first row is skipped whole.
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
    const auto end = rest.find('\n');
    ReadHeader(rest.substr(0, end));
    // Set once the header is read, even if no rows follow; until then each lookup counts as a
    // miss.
    isInited = true;
    if (end != std::string_view::npos) ReadRows(rest.substr(end + 1), false, BASE_LOCALIZATION_PATH);
}

void LocalizationManager::ApplyLocalizationUpdate(std::string_view text) {
    localizationAsset = std::string(text);
    const auto end = text.find('\n');
    if (end != std::string_view::npos) ReadRows(text.substr(end + 1), true, UPDATE_RESOURCE_ID);
}

// "KEY\tRU\tEN" sets key 0, Russian 1 and English 2. When two cells carry the same mark, the later
// one wins.
void LocalizationManager::ReadHeader(std::string_view row) {
    const auto cells = SplitCells(row);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string cell = Clean(cells[i]);
        const int column = static_cast<int>(i);
        if (cell.find(RU_LOCALIZATION_TITLE) != std::string::npos)
            ruLocalizationIndex = column;
        else if (cell.find(EN_LOCALIZATION_TITLE) != std::string::npos)
            enLocalizationIndex = column;
        else if (cell.find(JP_LOCALIZATION_TITLE) != std::string::npos)
            jpLocalizationIndex = column;
        else if (cell.find(CN_LOCALIZATION_TITLE) != std::string::npos)
            cnLocalizationIndex = column;
        else if (cell.find(KEY_LOCALIZATION_TITLE) != std::string::npos)
            keyLocalizationIndex = column;
    }
}

void LocalizationManager::ReadRows(std::string_view text, bool replace, std::string_view fileName) {
    int shortRows = 0, invalidCells = 0, keyless = 0;
    std::size_t firstBadLine = 0;
    auto bad = [&](int& counter, std::size_t line) {
        ++counter;
        if (!firstBadLine) firstBadLine = line;
    };
    ForEachRow(text, [&](std::string_view row, std::size_t index) {
        const std::size_t line = index + 1;  // the header is line 1
        // Rows holding nothing but tabs and carriage returns are passed over without being counted
        // as bad.
        if (Clean(row).empty()) return;
        const auto cells = SplitCells(row);
        auto cell = [&](int column) -> std::optional<std::string> {
            // The negative check comes first, since casting a negative column to size_t would give
            // a huge index.
            if (column < 0 || static_cast<std::size_t>(column) >= cells.size()) return std::nullopt;
            return Clean(cells[static_cast<std::size_t>(column)]);
        };
        const auto key = cell(keyLocalizationIndex);
        if (!key || key->empty() || !engine::IsValidUtf8(*key)) {
            bad(!key || key->empty() ? keyless : invalidCells, line);
            return;
        }
        // Counts a row once even if both languages lack a cell. With the default columns, "k\tHi"
        // stores the English text, finds no cell at column 2 and adds one short row.
        bool shortRow = false;
        for (LocalizationLanguage lang : {LocalizationLanguage::English, LocalizationLanguage::Russian}) {
            const auto value = cell(ColumnOf(lang));
            if (!value) {
                shortRow = true;
                continue;
            }
            // An empty cell is a text not given, not an error, so it is not counted; in an update
            // it leaves the earlier text in place.
            if (value->empty()) continue;
            if (!engine::IsValidUtf8(*value)) {
                bad(invalidCells, line);
                continue;
            }
            Table& table = localization[lang];
            // insert_or_assign overwrites an earlier text, whereas emplace does nothing when the
            // key exists.
            if (replace)
                table.insert_or_assign(*key, *value);
            else
                table.emplace(*key, *value);
        }
        if (shortRow) bad(shortRows, line);
    });
    if (shortRows + invalidCells + keyless > 0)
        Entry::Log(LogErrorType::Warning,
                   "Localization " + std::string(fileName) + ": skipped " + std::to_string(shortRows) +
                       " rows with too few cells, " + std::to_string(invalidCells) +
                       " cells that are not UTF-8 and " + std::to_string(keyless) +
                       " rows without a key (first at line " + std::to_string(firstBadLine) + ")");
}
