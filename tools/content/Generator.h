#pragma once
// The content toolchain's run: draws, packs and checks the whole content into one folder (the
// tree is described in tools/content/README.md).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/content/Picture.h"

namespace content {

struct GeneratorOptions {
    std::filesystem::path out;
    int pictures = 40;
    std::uint64_t seed = 7;
    std::string appVersion = "0.1.0";
    std::optional<std::filesystem::path> preview;
    int threads = 2;
    bool report = false;  // print the fairness report to standard output
    // With addPictures > 0: add that many new pictures to the content folder `into` (written
    // before by a whole run) instead of writing a whole content: new picture bundles, their
    // entries in server/content.json and the manifest; nothing else is rewritten.
    int addPictures = 0;
    std::filesystem::path into;
};

// The fairness report of a set of pictures: per picture its theme, the number, kinds, visible
// areas and colour differences of its differences; for the set, their distributions and the
// themes used. Figures are window pixels at GAME_SCREEN_COPY.
std::string BuildFairnessReport(const std::vector<Picture>& pictures);

// 0 when everything was written and every check passed; problems are written to standard error.
// With options.addPictures, adds a batch to options.into (see GeneratorOptions).
int RunGenerator(const GeneratorOptions& options);

}  // namespace content
