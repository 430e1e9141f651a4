// The localization files on any text: read as the packaged file, then applied as an update, and
// every key of the first rows asked in every language.

#include <algorithm>
#include <cstdint>
#include <string>

#include "data/LocalizationLanguage.h"
#include "data/LocalizationManager.h"
#include "fuzz/ParserWorld.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::ParserWorld world;  // the root the manager reports through
    const auto text = fuzz::Text(data, size);
    LocalizationManager locale(fuzz::WorldFolder());
    locale.LoadBaseLocalization(text);
    locale.ApplyLocalizationUpdate(text);
    // Keys as they stand at the start of the first rows.
    for (std::size_t at = 0, rows = 0; at < text.size() && rows < 8; ++rows) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view row = text.substr(at, end - at);
        const std::string key(row.substr(0, row.find('\t')));
        locale.Get(key);
        locale.GetDefault(key);
        for (auto lang : {LocalizationLanguage::English, LocalizationLanguage::Russian})
            locale.GetLocalizedText(key, lang);
        at = end + 1;
    }
    return 0;
}
