// The content parsers on any content record: the text is read as the server's content and, when it
// maps, handed to every content parser of a fresh content model, then asked for what the screens
// ask for.

#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/ParserWorld.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ServerContent record;
    std::string error;
    if (!FromJson(fuzz::Text(data, size), record, error)) return 0;
    fuzz::ParserWorld world;
    if (world.content.ParseServerContentData(&record)) world.Touch();
    return 0;
}
