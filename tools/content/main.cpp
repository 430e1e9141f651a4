// dovetide-content: draws the picture pairs, the interface art and the sounds, and packs them
// with the texts and databases into bundles, packaged resources and the server's files.

#include <CLI/CLI.hpp>
#include <iostream>

#include "tools/content/Generator.h"

int main(int argc, char** argv) {
    CLI::App app{"Dovetide content toolchain"};
    content::GeneratorOptions options;
    std::string out, preview, into;
    auto* outOption = app.add_option("--out", out, "output folder");
    auto* addOption = app.add_option("--add-pictures", options.addPictures,
                                     "add this many new pictures to the content folder given by --into")
                          ->check(CLI::Range(1, 10000));
    auto* intoOption = app.add_option("--into", into, "content folder to add the pictures to");
    // The two options work only as a pair: giving --add-pictures without --into, or the reverse,
    // ends in a parse error.
    addOption->needs(intoOption);
    intoOption->needs(addOption);
    // Together with the pairing above this splits the tool into two modes, so --out with --into
    // fails as well, since --into brings in --add-pictures.
    outOption->excludes(addOption);
    app.add_option("--pictures", options.pictures, "number of pictures")->check(CLI::Range(1, 10000));
    app.add_option("--seed", options.seed, "random seed");
    app.add_option("--app-version", options.appVersion, "application version (names the bundle folder)");
    app.add_option("--preview", preview, "also write preview PNGs into this folder");
    app.add_flag("--report", options.report, "print the fairness report of the pictures");
    app.add_option("--threads", options.threads, "worker threads for the pictures")->check(CLI::Range(1, 16));
    // Returns from main on a parse error or --help; the bound variables hold the user's values
    // only after this line.
    CLI11_PARSE(app, argc, argv);
    // The parser accepts a command line with neither mode, so that case is caught here and exits
    // with 2.
    if (out.empty() && into.empty()) {
        std::cerr << "dovetide-content: --out DIR (a whole content) or --add-pictures N --into DIR\n";
        return 2;
    }
    options.out = out;
    options.into = into;
    // Without --preview the option keeps its default rather than becoming an empty path.
    if (!preview.empty()) options.preview = preview;
    return content::RunGenerator(options);
}
