#pragma once
#include <chrono>

// A UTC date-time: seconds since 1970-01-01 00:00:00 UTC on the system clock's time line, kept as a
// double so that fractions of a second survive conversions.
using DateTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::duration<double>>;
