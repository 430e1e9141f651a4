#pragma once
// The 128-bit version hash of a bundle: the MD5 digest of the bundle's archive bytes, written as
// 32 lower-case hexadecimal digits. The all-zero hash means "version unknown" (the platform
// bundle is requested with it).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct BundleHash {
    std::array<std::uint8_t, 16> bytes{};

    static BundleHash Of(std::span<const std::uint8_t> data);
    static BundleHash Of(std::string_view data);
    // Exactly 32 hexadecimal digits (either case); anything else gives nothing.
    static std::optional<BundleHash> Parse(std::string_view hex);

    std::string ToString() const;
    bool IsZero() const;
    friend bool operator==(const BundleHash&, const BundleHash&) = default;
    friend auto operator<=>(const BundleHash&, const BundleHash&) = default;
};

}  // namespace engine
