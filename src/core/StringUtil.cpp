#include "core/StringUtil.h"

#include <charconv>
// g++ 12 reports a false maybe-uninitialized inside <regex> at -O1 and above (clang has no such
// warning).
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
}  // namespace

int StringUtil::TryToInt(const std::optional<std::string>& s, int /*defaultValue*/) {
    if (!s) return 0;
    std::string_view v(*s);
    while (!v.empty() && IsBlank(v.front())) v.remove_prefix(1);
    while (!v.empty() && IsBlank(v.back())) v.remove_suffix(1);
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty() || v.front() == '+') return 0;
    int value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec != std::errc() || end != v.data() + v.size()) return 0;
    return value;
}

bool StringUtil::IsEmail(std::string_view s) {
    static const std::regex pattern(R"(^([\w\.\-]+)@([\w\-]+)((\.(\w){2,3})+)$)");
    return std::regex_match(s.begin(), s.end(), pattern);
}

#pragma GCC diagnostic pop
