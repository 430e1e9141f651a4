#pragma once
// The checks the rate-us and feedback forms make on what the player wrote: double spaces collapsed,
// the text split at spaces with one-character words dropped; the text is worth sending when more
// than 2 words remain; a word containing a filtered word ("nude", "hard", in lower case) marks it.

#include <string>
#include <vector>

namespace FeedbackText {
std::string CollapseSpaces(std::string text);
std::vector<std::string> Words(const std::string& text);
bool HasFilteredWord(const std::vector<std::string>& words);
}  // namespace FeedbackText
