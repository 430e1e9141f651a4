#pragma once
// The platform log: the lowest layer of diagnostics, with an error, a warning and an info channel.
// Messages go to standard error (unless echo is switched off; SetConsoleLevel keeps the quieter
// channels off it), to an optional log file (every channel, always) and to listeners (the
// error-reporting stand-in watches the error channel this way).
// Thread-safe: any thread may write. Listeners run on the writing thread, outside the log's lock,
// and must not write to the log themselves (such writes are dropped to prevent recursion).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace engine {

enum class LogChannel { Error, Warning, Info };

std::string_view ToString(LogChannel channel);

class PlatformLog {
  public:
    using Listener = std::function<void(LogChannel, std::string_view)>;

    static void Error(std::string_view message) { Write(LogChannel::Error, message); }
    static void Warning(std::string_view message) { Write(LogChannel::Warning, message); }
    static void Info(std::string_view message) { Write(LogChannel::Info, message); }
    static void Write(LogChannel channel, std::string_view message);

    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Appends every message to this file from now on; an empty path closes it.
    // Returns false (and keeps logging to standard error) when the file cannot be opened.
    static bool SetFile(const std::filesystem::path& path);
    static void SetEcho(bool toStandardError);
    // The most talkative channel standard error shows: Info (the default) shows all, Warning
    // warnings and errors, Error errors only. The log file and listeners are not affected.
    static void SetConsoleLevel(LogChannel mostVerbose);
};

// Adds a listener for its lifetime.
class ScopedLogListener {
  public:
    explicit ScopedLogListener(PlatformLog::Listener listener)
        : _id(PlatformLog::AddListener(std::move(listener))) {}
    ~ScopedLogListener() { PlatformLog::RemoveListener(_id); }
    ScopedLogListener(const ScopedLogListener&) = delete;
    ScopedLogListener& operator=(const ScopedLogListener&) = delete;

  private:
    int _id;
};

}  // namespace engine
