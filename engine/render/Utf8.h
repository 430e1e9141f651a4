#pragma once
// Minimal UTF-8 decoding and encoding. Malformed bytes decode as U+FFFD, one byte at a time.

#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

// Decodes the code point at `i` and advances `i` past it.
char32_t Next(std::string_view s, std::size_t& i);
void Append(std::string& out, char32_t cp);
std::vector<char32_t> Decode(std::string_view s);
std::string Encode(const std::vector<char32_t>& cps);

}  // namespace engine::utf8
