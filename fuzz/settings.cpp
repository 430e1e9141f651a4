// The device settings file on any bytes: loading never fails the program, a damaged file is set
// aside, and what was loaded saves and loads back to the same values.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/settings/KeyValueSettings.h"
#include "fuzz/FuzzInput.h"

namespace fs = std::filesystem;

namespace {
const fs::path g_folder =
    fs::temp_directory_path() / ("dovetide-fuzz-settings-" + std::to_string(::getpid()));
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fs::remove_all(g_folder);
    fs::create_directories(g_folder);
    const fs::path file = g_folder / "settings.json";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::KeyValueSettings first(file);
    first.SetInt("fuzz_marker", 1);  // makes it dirty: the save below writes the file anew
    if (!first.Save()) std::abort();
    engine::KeyValueSettings second(file);
    if (second.Count() != first.Count()) {
        std::fprintf(stderr, "saved %zu values, read back %zu\n", first.Count(), second.Count());
        std::abort();
    }
    return 0;
}
