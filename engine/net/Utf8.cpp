/*
 * Checks the text in one forward pass without decoding it: the lead byte fixes the length of a
 * sequence and the range of its second byte, and the first ill-formed sequence ends the scan.
 * Empty text is valid.
 */
#include "engine/net/Utf8.h"

#include <cstdint>
#include <cstring>

namespace engine {

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (p < end) {
        // Runs of ASCII are the common case: take them eight bytes at a time.
        if (end - p >= 8) {
            std::uint64_t word;
            // Copied because p may have any alignment; testing the top bit of all eight bytes
            // needs no byte order.
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;   // overlong
            if (c == 0xED) high = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;   // overlong
            if (c == 0xF4) high = 0x8F;  // above U+10FFFF
        } else {
            return false;
        }
        // Must come before p[1] is read: text ending in E2 82 has two bytes left of three and is
        // refused.
        if (static_cast<std::size_t>(end - p) < length) return false;
        if (p[1] < low || p[1] > high) return false;
        for (std::size_t i = 2; i < length; ++i)
            if (!continuation(p[i])) return false;
        p += length;
    }
    return true;
}

}  // namespace engine
