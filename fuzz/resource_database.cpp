// The resource database reader on any text.

#include <cstdint>

#include "data/ResourceDatabase.h"
#include "fuzz/ParserWorld.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::ParserWorld world;  // the root the reader logs through
    ResourceDatabase::FromJson(fuzz::Text(data, size), "fuzzed");
    return 0;
}
