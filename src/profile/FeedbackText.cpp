/*
 * Plain text helpers without state; Words does not collapse spaces itself, but the empty pieces
 * that double spaces leave are dropped as too short.
 */
#include "profile/FeedbackText.h"

#include <sstream>

#include "engine/scene/Text.h"

namespace FeedbackText {

std::string CollapseSpaces(std::string text) {
    // Each pass removes one space and searches again, so three spaces become two, then one.
    for (std::size_t at; (at = text.find("  ")) != std::string::npos;) text.erase(at, 1);
    return text;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    std::istringstream in(text);
    while (std::getline(in, word, ' ')) {
        std::size_t characters = 0;
        // Skips UTF-8 continuation bytes, so a two-byte letter counts as one character.
        for (unsigned char c : word) characters += (c & 0xC0) != 0x80;
        if (characters > 1) words.push_back(word);
    }
    return words;
}

bool HasFilteredWord(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        const std::string lower = engine::ToLowerCase(word);
        // Matches inside words as well: "Hardly" is caught.
        if (lower.find("nude") != std::string::npos || lower.find("hard") != std::string::npos) return true;
    }
    return false;
}

}  // namespace FeedbackText
