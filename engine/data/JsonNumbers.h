#pragma once
// Numbers taken out of a parsed nlohmann document without undefined conversions.
//
// nlohmann's get<int>() on a number with a fraction or one outside int's range converts with a
// plain cast: undefined behaviour for a float of 1e20, a silent wrap for an integer of 2^40. These
// helpers give nothing instead, so a reader can refuse the value as it refuses a value of the
// wrong kind.
//
//   auto w = engine::JsonIntegerOf<int>(entry["w"]);      // nothing for "8", 8.5, 1e20, 2^40
//   auto t = engine::JsonFloatOf(entry["time"]);          // nothing for "8", true, 1e300
//   auto n = engine::WholeInt64(value);               // the double 3.0 as 3; nothing for 3.5

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

// The integer a double holds when it is whole and inside std::int64_t's range; nothing for a
// fraction, NaN, an infinity or anything at or beyond 2^63 in size.
inline std::optional<std::int64_t> WholeInt64(double value) {
    // -2^63 is the smallest int64 and exactly a double; 2^63 is the first double above the range
    // (INT64_MAX itself rounds up to it, so it cannot serve as the bound).
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (!(value >= -kTwoTo63 && value < kTwoTo63)) return std::nullopt;
    if (std::trunc(value) != value) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

// The node as an integer of type T: an integer in T's range, or a float that holds one exactly.
template <class T>
requires std::is_integral_v<T> &&
    (!std::is_same_v<T, bool>)std::optional<T> JsonIntegerOf(const nlohmann::json& node) {
    if (node.is_number_unsigned()) {
        const std::uint64_t value = node.get<std::uint64_t>();
        if (!std::in_range<T>(value)) return std::nullopt;
        return static_cast<T>(value);
    }
    if (node.is_number_integer()) {
        const std::int64_t value = node.get<std::int64_t>();
        if (!std::in_range<T>(value)) return std::nullopt;
        return static_cast<T>(value);
    }
    if (node.is_number_float()) {
        const auto value = WholeInt64(node.get<double>());
        if (!value || !std::in_range<T>(*value)) return std::nullopt;
        return static_cast<T>(*value);
    }
    return std::nullopt;
}

// The node as a float: any number whose size a float can hold (integers included).
inline std::optional<float> JsonFloatOf(const nlohmann::json& node) {
    if (!node.is_number()) return std::nullopt;
    const double value = node.get<double>();
    if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) return std::nullopt;
    return static_cast<float>(value);
}

}  // namespace engine
