#include "core/StringUtil.h"

#include <charconv>

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsWord(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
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
    // name@label.tld[.tld...]: the name of word characters, dots and hyphens; one label of word
    // characters and hyphens; then one or more suffixes of a dot and two or three word characters.
    // One pass over the text, so any length is checked in linear time.
    const std::size_t at = s.find('@');
    if (at == 0 || at == std::string_view::npos) return false;
    for (char c : s.substr(0, at))
        if (!IsWord(c) && c != '.' && c != '-') return false;
    std::string_view domain = s.substr(at + 1);
    const std::size_t dot = domain.find('.');
    if (dot == 0 || dot == std::string_view::npos) return false;
    for (char c : domain.substr(0, dot))
        if (!IsWord(c) && c != '-') return false;
    std::string_view suffixes = domain.substr(dot);
    while (!suffixes.empty()) {
        if (suffixes.front() != '.') return false;
        suffixes.remove_prefix(1);
        std::size_t n = 0;
        while (n < suffixes.size() && IsWord(suffixes[n])) ++n;
        if (n < 2 || n > 3) return false;
        suffixes.remove_prefix(n);
    }
    return true;
}
