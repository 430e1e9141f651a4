#pragma once
// UTF-8 validation: well-formed sequences only (no overlong forms, no surrogates, nothing above
// U+10FFFF), as the HTTP client requires of text answers.

#include <string_view>

namespace engine {

bool IsValidUtf8(std::string_view text);

}  // namespace engine
