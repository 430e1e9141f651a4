/*
 * Collects log messages as breadcrumbs and turns error-channel messages into reports. The
 * constructor's listener feeds Report, while Log fills the buffer that Report copies. One mutex
 * guards both the buffer and the counter.
 */
#include "core/SentryLogger.h"

#include <fstream>

#include <nlohmann/json.hpp>

SentryLogger::SentryLogger(std::string dsn, std::filesystem::path reportsFile)
    : _dsn(std::move(dsn)), _reportsFile(std::move(reportsFile)) {
    // The listener captures this, so the object must stay at its address until the destructor
    // removes it.
    _listener =
        engine::PlatformLog::AddListener([this](engine::LogChannel channel, std::string_view message) {
            if (channel == engine::LogChannel::Error) Report(std::string(message));
        });
}

SentryLogger::~SentryLogger() {
    engine::PlatformLog::RemoveListener(_listener);
}

void SentryLogger::Log(const std::string& message) {
    std::lock_guard lock(_mutex);
    _breadcrumbs.push_back(message);
    while (_breadcrumbs.size() > MAX_BREADCRUMBS) _breadcrumbs.pop_front();
}

std::deque<std::string> SentryLogger::Breadcrumbs() const {
    std::lock_guard lock(_mutex);
    return _breadcrumbs;
}

std::size_t SentryLogger::ReportCount() const {
    std::lock_guard lock(_mutex);
    return _reports;
}

void SentryLogger::Report(const std::string& message) {
    std::lock_guard lock(_mutex);
    // Counted before any file work, so a failed write still counts.
    ++_reports;
    if (_reportsFile.empty()) return;
    // Breadcrumbs are not cleared, so consecutive reports can repeat them.
    nlohmann::json report = {{"dsn", _dsn}, {"message", message}, {"breadcrumbs", _breadcrumbs}};
    std::error_code ec;
    if (_reportsFile.has_parent_path()) std::filesystem::create_directories(_reportsFile.parent_path(), ec);
    std::ofstream out(_reportsFile, std::ios::app);
    // Indent -1 keeps the report on one line; invalid UTF-8 is replaced, where the default handler
    // would throw.
    if (out) out << report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}
