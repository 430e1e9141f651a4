/*
 * Splits a bundled text resource into the nickname list, one entry per line.
 */
#include "data/ContentNicknameParser.h"

#include "core/Entry.h"
#include "data/Content.h"
#include "data/IResourceManager.h"

bool ContentNicknameParser::Parse(const ServerContent&, std::string&) {
    auto* resources = Entry::Resources();
    const auto text = resources ? resources->GetTextResource("nickname_database", false) : std::nullopt;
    // A missing resource is logged but not treated as a rejection, since returning false would
    // stop the parsers that follow. Nicknames loaded earlier stay.
    if (!text) {
        Entry::Log(LogErrorType::NotCriticalError, "can't load nicknames");
        return true;
    }
    // Every piece between line feeds is kept, empty ones and carriage returns included.
    auto nicknames = MakeDataList<std::string>();
    std::string_view rest = *text;
    for (;;) {
        const auto end = rest.find('\n');
        // At the last piece end is npos, so substr takes the whole remainder. The text "a\n\nb\n"
        // gives "a", "", "b" and "".
        nicknames->emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    Data.Nicknames = std::move(nicknames);
    return true;
}
