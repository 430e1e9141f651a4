#pragma once
// Our stand-in for the cloud analytics service: events with parameters, recorded in the
// analytics event log. It needs no initialisation of its own.

#include <string>

#include "platform/AnalyticsEventLog.h"

class CloudAnalytics {
  public:
    static constexpr const char* TUTORIAL_COMPLETE = "tutorial_complete";

    // `events` (may be null: events are then dropped) must outlive this object.
    explicit CloudAnalytics(AnalyticsEventLog* events) : _events(events) {}

    void LogEvent(const std::string& eventName, const AnalyticsEventLog::Parameters& parameters = {});
    // The service's standard tutorial-complete event.
    void LogTutorialComplete() { LogEvent(TUTORIAL_COMPLETE); }

  private:
    AnalyticsEventLog* _events;
};
