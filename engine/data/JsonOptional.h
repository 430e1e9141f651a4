#pragma once
// std::optional support for code that maps types with nlohmann-json directly (3.11.2 has none):
// an empty optional is written as null; null or an absent member (with the _WITH_DEFAULT macros)
// reads as empty.

#include <nlohmann/json.hpp>
#include <optional>

namespace nlohmann {
template <class T>
struct adl_serializer<std::optional<T>> {
    static void to_json(json& j, const std::optional<T>& value) {
        if (value) {
            j = *value;
        } else {
            j = nullptr;
        }
    }
    static void from_json(const json& j, std::optional<T>& value) {
        if (j.is_null()) {
            value.reset();
        } else {
            value = j.get<T>();
        }
    }
};
}  // namespace nlohmann
