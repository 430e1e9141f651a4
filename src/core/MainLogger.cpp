#include "core/MainLogger.h"

#include <cctype>

#include "engine/log/PlatformLog.h"

MainLogger::MainLogger(ILogger* sentryLogger) : _sentryLogger(sentryLogger) {}

bool MainLogger::IsEnabled(LogErrorType type) const {
    std::optional<std::int32_t> mask;
    if (_maskSource) mask = _maskSource();
    if (!mask) return true;
    return (static_cast<std::int32_t>(type) & ~*mask) == 0;
}

void MainLogger::Log(LogErrorType type, std::string_view message) {
    Write(type, std::string(message));
}

void MainLogger::LogFormat(LogErrorType type, std::string_view message,
                           const std::vector<std::string>& args) {
    // Both the platform channel and the sink get the text with its arguments substituted.
    Write(type, Format(message, args));
}

void MainLogger::Write(LogErrorType type, const std::string& text) {
    switch (type) {
        case LogErrorType::CriticalError:
        case LogErrorType::BaseServerError:
        case LogErrorType::NotCriticalError:
            if (IsEnabled(type)) engine::PlatformLog::Error(text);
            return;
        case LogErrorType::Warning:
            engine::PlatformLog::Warning(text);
            if (_sentryLogger && IsEnabled(type)) _sentryLogger->Log(text);
            return;
        case LogErrorType::Debug:
        case LogErrorType::Info:
            engine::PlatformLog::Info(text);
            if (_sentryLogger && IsEnabled(type)) _sentryLogger->Log(text);
            return;
        default:
            return;  // None, BunleNetworkError and unknown values are dropped
    }
}

std::string MainLogger::Format(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            std::size_t j = i + 1;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
            if (j > i + 1 && j < format.size() && format[j] == '}') {
                // Digits read only while they can still name an argument: a number too large for
                // any integer type is simply not one of ours and stays as written.
                std::size_t index = 0;
                for (std::size_t k = i + 1; k < j && index <= args.size(); ++k)
                    index = index * 10 + static_cast<std::size_t>(format[k] - '0');
                if (index < args.size()) {
                    out += args[index];
                    i = j;
                    continue;
                }
            }
        }
        out += format[i];
    }
    return out;
}
