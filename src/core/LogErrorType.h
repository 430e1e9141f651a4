#pragma once
// Levels of a log message. A message has exactly one of these; the logging mask of the main
// configuration may combine them.

#include <cstdint>

enum class LogErrorType : std::int32_t {
    None = 0,
    CriticalError = 1,
    Warning = 2,
    Debug = 4,
    Info = 8,
    BaseServerError = 16,
    NotCriticalError = 32,
    BunleNetworkError = 64,
};
