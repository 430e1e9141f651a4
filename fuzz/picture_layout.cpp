// The picture layout reader on any text: a layout it gives keeps the promises the screens build on
// (a positive size, every difference with a positive rectangle and a tap polygon, ids 1..n).

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/FuzzInput.h"
#include "match/PictureLayout.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzz::Text(data, size);
    const auto document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) return 0;
    std::string error;
    const auto layout = PictureLayout::Parse(document, &error);
    if (!layout) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (!(layout->width > 0) || !(layout->height > 0)) std::abort();
    for (std::size_t i = 0; i < layout->differences.size(); ++i) {
        const auto& area = layout->differences[i];
        if (area.id != static_cast<int>(i) + 1 || !(area.w > 0) || !(area.h > 0) || !(area.frameW > 0) ||
            !(area.frameH > 0) || area.polygon.size() < 3)
            std::abort();
        layout->ToLocal(area.x, area.y);
    }
    return 0;
}
