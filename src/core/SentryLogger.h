#pragma once
// The sink of the error-reporting service. Here the service is a local stand-in: the sink keeps the
// latest breadcrumbs in a bounded buffer, and every message written to the platform's error channel
// becomes a report, with the breadcrumbs gathered so far, appended as one JSON line to the reports
// file. The service address (DSN) is a setting; it is only recorded in each report, never logged.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>

#include "core/ILogger.h"
#include "engine/log/PlatformLog.h"

class SentryLogger : public ILogger {
  public:
    static constexpr std::size_t MAX_BREADCRUMBS = 100;

    // `reportsFile` may be empty: reports are then kept only in memory (ReportCount).
    SentryLogger(std::string dsn, std::filesystem::path reportsFile);
    ~SentryLogger() override;

    void Log(const std::string& message) override;

    std::deque<std::string> Breadcrumbs() const;
    std::size_t ReportCount() const;
    const std::string& Dsn() const { return _dsn; }

  private:
    void Report(const std::string& message);

    std::string _dsn;
    std::filesystem::path _reportsFile;
    mutable std::mutex _mutex;
    std::deque<std::string> _breadcrumbs;
    std::size_t _reports = 0;
    int _listener = 0;
};
