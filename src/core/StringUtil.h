#pragma once
#include <optional>
#include <string>
#include <string_view>

class StringUtil {
  public:
    // `s` as a decimal 32-bit integer (blanks around it allowed); 0 when it cannot be parsed or is
    // absent — whatever `defaultValue` is, which is accepted for its callers but never returned.
    static int TryToInt(const std::optional<std::string>& s, int defaultValue = 0);
    // The address check of the feedback form.
    static bool IsEmail(std::string_view s);
};
