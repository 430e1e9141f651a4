/*
 * Converts between DateTime and Unix seconds; going to an integer, 1.9 becomes 1 and -1.9 becomes
 * -1.
 */
#include "core/DateDimeUtil.h"

std::int64_t DateDimeUtil::ConvertToUnixTimestamp(DateTime date) {
    return static_cast<std::int64_t>(date.time_since_epoch().count());
}

DateTime DateDimeUtil::ConvertFromUnixTimestamp(double timestamp) {
    return DateTime(std::chrono::duration<double>(timestamp));
}
