/*
 * Keeps one process-wide pointer to the registered host: the constructor takes it when it is free,
 * and the destructor gives it up.
 */
#include "core/AsyncTool.h"

#include "engine/log/PlatformLog.h"

namespace {
AsyncTool* s_registered = nullptr;
}

AsyncTool::AsyncTool(engine::Scheduler& scheduler, std::string name)
    : _name(std::move(name)), _host(scheduler) {
    if (s_registered) {
        _inert = true;
        engine::PlatformLog::Warning("A second shared routine host was created; it stays inert");
        return;
    }
    s_registered = this;
}

AsyncTool::~AsyncTool() {
    // An inert tool must leave the pointer alone, since it belongs to another instance.
    if (s_registered == this) s_registered = nullptr;
}

AsyncTool* AsyncTool::Registered() {
    return s_registered;
}
