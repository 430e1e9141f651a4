#pragma once
#include <cstdint>

#include "core/DateTime.h"

class DateDimeUtil {
  public:
    // Whole seconds from 1970-01-01 00:00:00 UTC to `date`, truncated toward zero.
    static std::int64_t ConvertToUnixTimestamp(DateTime date);
    static DateTime ConvertFromUnixTimestamp(double timestamp);
};
