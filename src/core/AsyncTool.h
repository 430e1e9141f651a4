#pragma once
// The shared routine host. At most one is registered at a time: one created while another is
// registered stays inert (it hosts nothing and never registers).

#include <memory>
#include <string>

#include "engine/routine/Scheduler.h"

class AsyncTool {
  public:
    static constexpr const char* SURROGATE_NAME = "Async Surogate";

    AsyncTool(engine::Scheduler& scheduler, std::string name);
    ~AsyncTool();
    AsyncTool(const AsyncTool&) = delete;
    AsyncTool& operator=(const AsyncTool&) = delete;

    static AsyncTool* Registered();

    bool IsInert() const { return _inert; }
    const std::string& Name() const { return _name; }
    engine::RoutineHost& Host() { return _host; }

  private:
    std::string _name;
    engine::RoutineHost _host;
    bool _inert = false;
};
