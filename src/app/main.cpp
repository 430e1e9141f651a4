#include <CLI/CLI.hpp>
#include "engine/runtime/Runtime.h"
int main(int argc, char** argv) {
    CLI::App app{"Dovetide"};
    CLI11_PARSE(app, argc, argv);
    engine::Runtime rt;
    rt.Loop().Run(3);
    return 0;
}
