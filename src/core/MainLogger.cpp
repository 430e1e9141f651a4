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
    std::string text(message);
    Write(type, text, text);
}

void MainLogger::LogFormat(LogErrorType type, std::string_view message, const std::vector<std::string>& args) {
    // The platform channel gets the format with its arguments; the sink gets the formatted text.
    std::string platform(message);
    if (!args.empty()) {
        platform += " [";
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i) platform += ", ";
            platform += args[i];
        }
        platform += "]";
    }
    Write(type, platform, Format(message, args));
}

void MainLogger::Write(LogErrorType type, const std::string& platformText, const std::string& sinkText) {
    switch (type) {
        case LogErrorType::CriticalError:
        case LogErrorType::BaseServerError:
        case LogErrorType::NotCriticalError:
            if (IsEnabled(type)) engine::PlatformLog::Error(platformText);
            return;
        case LogErrorType::Warning:
            engine::PlatformLog::Warning(platformText);
            if (_sentryLogger && IsEnabled(type)) _sentryLogger->Log(sinkText);
            return;
        case LogErrorType::Debug:
        case LogErrorType::Info:
            engine::PlatformLog::Info(platformText);
            if (_sentryLogger && IsEnabled(type)) _sentryLogger->Log(sinkText);
            return;
        default: return;  // None, BunleNetworkError and unknown values are dropped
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
                std::size_t index = std::stoul(std::string(format.substr(i + 1, j - i - 1)));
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
