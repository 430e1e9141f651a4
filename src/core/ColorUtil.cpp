/*
 * Converts hex colour text to a colour, writing the output only after every digit pair has parsed.
 */
#include "core/ColorUtil.h"

#include <charconv>

bool ColorUtil::FromHex(engine::Color& color, std::string_view hex) {
    if (hex.size() != 7 && hex.size() != 9) return false;
    if (hex.front() != '#') return false;
    float parts[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        const char* begin = hex.data() + 1 + i * 2;
        unsigned value = 0;
        auto [end, ec] = std::from_chars(begin, begin + 2, value, 16);
        // from_chars can stop early: "1G" yields 1 after one character, so the end position must
        // be checked too.
        if (ec != std::errc() || end != begin + 2) return false;
        parts[i] = static_cast<float>(value) / 255.0f;
    }
    color = engine::Color(parts[0], parts[1], parts[2], parts[3]);
    return true;
}
