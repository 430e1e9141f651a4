#pragma once
// The record of the events reported to the outside analytics services (the social network's app
// events, the cloud analytics and the install attribution). Our stand-ins for those services
// write every event here, one JSON line each:
//   {"event":"finishLoadingResources","params":{},"service":"social","unix_time":1767225600.5}
// Main thread only. A line that cannot be written is logged once per failure and dropped.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AnalyticsEventLog {
  public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // Events go to `file`; its folder is created when needed.
    explicit AnalyticsEventLog(std::filesystem::path file) : _file(std::move(file)) {}

    bool Record(std::string_view service, std::string_view eventName, const Parameters& parameters = {});

    const std::filesystem::path& File() const { return _file; }

  private:
    std::filesystem::path _file;
};
