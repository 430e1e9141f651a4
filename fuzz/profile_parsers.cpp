// The profile parsers on any profile record, over the generated content (the file named by
// DOVETIDE_FUZZ_CONTENT, parsed once at start; without it the profile meets an empty content).
// A profile that maps is parsed twice, as the periodic sync does.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/ParserWorld.h"

namespace {
ServerContent g_content;
bool g_hasContent = false;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    if (const char* path = std::getenv("DOVETIDE_FUZZ_CONTENT")) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        g_hasContent = FromJson(text.str(), g_content, error);
        if (!g_hasContent) std::fprintf(stderr, "DOVETIDE_FUZZ_CONTENT %s: %s\n", path, error.c_str());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ServerProfile record;
    std::string error;
    if (!FromJson(fuzz::Text(data, size), record, error)) return 0;
    fuzz::ParserWorld world;
    if (g_hasContent) world.content.ParseServerContentData(&g_content);
    if (world.content.ParseServerProfileData(&record)) world.Touch();
    if (world.content.ParseServerProfileData(&record)) world.Touch();
    return 0;
}
