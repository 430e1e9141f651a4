#pragma once
// The one logger of the client. Every message has a level; the mask of enabled levels arrives
// with the main configuration, and until a configuration is loaded every level passes.
//
//   level                                         platform log                 sink (breadcrumb)
//   CriticalError, BaseServerError,
//   NotCriticalError                              error channel, if enabled    never
//   Warning                                       warning channel, always      if enabled
//   Debug, Info                                   info channel, always         if enabled
//   None, BunleNetworkError, anything else        nothing                      never
//
// A level is enabled when no configuration is loaded or when all its bits are set in the mask.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ILogger.h"
#include "core/LogErrorType.h"

class MainLogger {
  public:
    explicit MainLogger(ILogger* sentryLogger);

    void Log(LogErrorType type, std::string_view message);
    // `message` is a format with {0}, {1}, ... placeholders.
    void LogFormat(LogErrorType type, std::string_view message, const std::vector<std::string>& args);

    // The mask source: returns the configuration's LoggingType, or nothing while no configuration
    // is loaded. Set by the boot; by default there is never a configuration.
    void SetMaskSource(std::function<std::optional<std::int32_t>()> source) {
        _maskSource = std::move(source);
    }
    bool IsEnabled(LogErrorType type) const;

    // Substitutes {0}, {1}, ... in `format`; placeholders without an argument stay as written.
    static std::string Format(std::string_view format, const std::vector<std::string>& args);

  private:
    void Write(LogErrorType type, const std::string& text);

    ILogger* _sentryLogger;
    std::function<std::optional<std::int32_t>()> _maskSource;
};
