/*
 * Computes the MD5 digest that identifies a bundle's bytes and converts it to and from hexadecimal
 * text. ToString writes the form that Parse reads back, so a hash survives a trip through a file
 * name or a manifest.
 */
#include "engine/bundle/BundleHash.h"

#include <openssl/evp.h>

namespace engine {

BundleHash BundleHash::Of(std::span<const std::uint8_t> data) {
    BundleHash hash;
    unsigned int length = 0;
    // An MD5 digest is 16 bytes long, exactly the size of the array it is written into.
    EVP_Digest(data.data(), data.size(), hash.bytes.data(), &length, EVP_md5(), nullptr);
    return hash;
}

BundleHash BundleHash::Of(std::string_view data) {
    return Of(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

std::optional<BundleHash> BundleHash::Parse(std::string_view hex) {
    if (hex.size() != 32) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    BundleHash hash;
    for (std::size_t i = 0; i < 16; ++i) {
        int hi = digit(hex[2 * i]);
        int lo = digit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // The first digit of a pair is the high half: "a3" gives 10 * 16 + 3 = 163.
        hash.bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return hash;
}

std::string BundleHash::ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (std::size_t i = 0; i < 16; ++i) {
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    return text;
}

bool BundleHash::IsZero() const {
    for (auto b : bytes)
        if (b != 0) return false;
    return true;
}

}  // namespace engine
