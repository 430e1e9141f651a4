#pragma once
#include <string>

// The sink that turns messages into breadcrumbs of the error-reporting service.
class ILogger {
  public:
    virtual ~ILogger() = default;
    virtual void Log(const std::string& message) = 0;
};
