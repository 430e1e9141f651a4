/*
 * One process-wide state, guarded by one mutex, holds the console settings, the log file and the
 * listener list. A write prints to the console and file under the lock, copies the listeners, and
 * calls the copies after releasing it, so a listener may add or remove listeners without
 * deadlocking. A per-thread flag drops writes made from inside a listener, while other threads go
 * on logging.
 */
#include "engine/log/PlatformLog.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool echo = true;
    LogChannel console = LogChannel::Info;
    int nextId = 1;
    std::vector<std::pair<int, PlatformLog::Listener>> listeners;
};

// The function-local static is built on first use, in a thread-safe way, so logging also works
// during the start-up of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

thread_local bool tl_inListener = false;

}  // namespace

std::string_view ToString(LogChannel channel) {
    switch (channel) {
        case LogChannel::Error:
            return "error";
        case LogChannel::Warning:
            return "warning";
        case LogChannel::Info:
            return "info";
    }
    return "?";
}

void PlatformLog::Write(LogChannel channel, std::string_view message) {
    if (tl_inListener) return;
    auto& s = State();
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        // The channels are declared from the most to the least severe.
        if (s.echo && static_cast<int>(channel) <= static_cast<int>(s.console)) {
            std::cerr << '[' << ToString(channel) << "] " << message << '\n';
        }
        if (s.file.is_open()) {
            s.file << '[' << ToString(channel) << "] " << message << '\n';
            // Flushed after each line so that the last messages reach the file even if the process
            // then crashes.
            s.file.flush();
        }
        // A listener removed after this copy is taken can still be called for this message.
        listeners.reserve(s.listeners.size());
        for (auto& [id, l] : s.listeners) listeners.push_back(l);
    }
    tl_inListener = true;
    for (auto& l : listeners) l(channel, message);
    tl_inListener = false;
}

int PlatformLog::AddListener(Listener listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void PlatformLog::RemoveListener(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](auto& p) { return p.first == id; });
}

bool PlatformLog::SetFile(const std::filesystem::path& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    std::error_code ec;
    // The error code is not examined: if the directory is missing, the open below fails and
    // reports it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void PlatformLog::SetConsoleLevel(LogChannel mostVerbose) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.console = mostVerbose;
}

void PlatformLog::SetEcho(bool toStandardError) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = toStandardError;
}

}  // namespace engine
