#pragma once
// Which of the configured base addresses the server client talks to.

#include <cstdint>
#include <string>

enum class ServerURL : std::int32_t {
    Production = 0,
    Test = 1,
};

// The member's name ("Production", "Test"); the number as text for any other value.
std::string ToString(ServerURL type);
