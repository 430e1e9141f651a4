// The main configuration reader on any text: a configuration or an error, never both, never
// neither.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/MainConfig.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto config = MainConfig::Parse(fuzz::Text(data, size), error);
    if (static_cast<bool>(config) == !error.empty()) std::abort();
    return 0;
}
