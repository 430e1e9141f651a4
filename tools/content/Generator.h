#pragma once
// The content toolchain's run: draws, packs and checks the whole content into one folder (the
// tree is described in tools/content/README.md).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace content {

struct GeneratorOptions {
    std::filesystem::path out;
    int pictures = 40;
    std::uint64_t seed = 7;
    std::string appVersion = "0.1.0";
    std::optional<std::filesystem::path> preview;
    int threads = 2;
};

// 0 when everything was written and every check passed; problems are written to standard error.
int RunGenerator(const GeneratorOptions& options);

}  // namespace content
