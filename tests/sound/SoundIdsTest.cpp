// Every sound the game's code asks for by name is one the content toolchain draws: a name the
// content lacks plays nothing and fills the log with warnings.

#include <gtest/gtest.h>

#ifdef DOVETIDE_HAS_CONTENT_TOOL

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/content/Audio.h"

namespace {

namespace fs = std::filesystem;

struct Asked {
    std::string id;
    bool prefix;  // a literal followed by a computed part ("star_" + n)
    std::string where;
};

bool IdChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The quoted name at `at` (after spaces and an optional "std::string("), and whether a computed
// part is added to it; empty when no plain quoted name stands there.
std::pair<std::string, bool> QuotedName(const std::string& source, std::size_t at) {
    auto skip = [&] {
        while (at < source.size() && (source[at] == ' ' || source[at] == '\n')) ++at;
    };
    skip();
    if (source.compare(at, 12, "std::string(") == 0) at += 12;
    if (at >= source.size() || source[at] != '"') return {};
    std::size_t end = at + 1;
    while (end < source.size() && IdChar(source[end])) ++end;
    if (end >= source.size() || source[end] != '"' || end == at + 1) return {};
    std::string id = source.substr(at + 1, end - at - 1);
    at = end + 1;
    if (at < source.size() && source[at] == ')') ++at;
    skip();
    return {id, at < source.size() && source[at] == '+'};
}

// The names the game's sources pass to the sound service, and the named constants of sound ids
// (NAME_SOUND = "...", NAME_MUSIC = "...").
std::vector<Asked> SoundsAskedForInTheSources() {
    std::vector<Asked> out;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(DOVETIDE_SOURCE_DIR) / "src")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string source = text.str();
        const std::string where = fs::relative(entry.path(), DOVETIDE_SOURCE_DIR).string();
        for (const std::string call : {"PlaySound(", "PlayMusic("})
            for (std::size_t at = source.find(call); at != std::string::npos;
                 at = source.find(call, at + 1)) {
                auto [id, computed] = QuotedName(source, at + call.size());
                if (!id.empty()) out.push_back({id, computed, where});
            }
        for (const std::string suffix : {"SOUND = ", "MUSIC = "})
            for (std::size_t at = source.find(suffix); at != std::string::npos;
                 at = source.find(suffix, at + 1)) {
                auto [id, computed] = QuotedName(source, at + suffix.size());
                if (!id.empty()) out.push_back({id, computed, where});
            }
    }
    return out;
}

TEST(SoundIds, EverySoundTheCodePlaysIsDrawnByTheContent) {
    std::set<std::string> drawn;
    for (const auto& s : content::SoundList()) drawn.insert(s.id);
    const auto asked = SoundsAskedForInTheSources();
    ASSERT_FALSE(asked.empty()) << "the scan found no sound names in " << DOVETIDE_SOURCE_DIR;
    // The sounds named through helpers, not at the call.
    std::vector<Asked> all = asked;
    for (const char* id : {"impr_house", "transport_bicycle", "transport_bike", "impr_road", "impr_parking",
                           "pet", "miss", "hit"})
        all.push_back({id, false, "named by a helper"});
    for (const Asked& a : all) {
        if (!a.prefix) {
            EXPECT_TRUE(drawn.count(a.id)) << "\"" << a.id << "\" (" << a.where << ") is not in the content";
            continue;
        }
        bool any = false;
        for (const auto& id : drawn) any = any || id.rfind(a.id, 0) == 0;
        EXPECT_TRUE(any) << "no sound of the content starts with \"" << a.id << "\" (" << a.where << ")";
    }
}

}  // namespace

#endif
