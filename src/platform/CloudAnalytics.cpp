/*
 * Passes events to the shared log, dropping them without one.
 */
#include "platform/CloudAnalytics.h"

void CloudAnalytics::LogEvent(const std::string& eventName, const AnalyticsEventLog::Parameters& parameters) {
    if (_events) _events->Record("cloud_analytics", eventName, parameters);
}
