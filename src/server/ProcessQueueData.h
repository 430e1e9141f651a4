#pragma once
// One request waiting in the request queue. The queue fires it once; the request then reports its
// end through `requestEndedCallback` (set by the queue when it fires the request, cleared when the
// queue stops waiting for it). Requests are held by shared pointer: an exchange in flight keeps its
// request alive after the queue has moved on. A request is settled once it can no longer reach the
// server or answer: given up, or fired and its exchange over (answered, failed or dropped).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"

class ServerManager;

class ProcessQueueData : public std::enable_shared_from_this<ProcessQueueData> {
  public:
    std::string path;
    std::function<void()> requestEndedCallback;
    // The exchange started by Fire (a routine on the server manager's host).
    engine::RoutineHandle exchange;
    // Set by the queue when it fires the request.
    bool fired = false;
    // One of the match's reports or finds, which the server counts once: kept when the server asks
    // for the queue to be emptied (a 503).
    bool matchReport = false;
    // Requests this one follows: the queue fires it only once every one of them has settled,
    // however they ended (it waits in its place; the requests behind it that follow nothing it
    // waits for go out past it, see QueueResolver).
    std::vector<std::shared_ptr<ProcessQueueData>> after;

    ProcessQueueData() = default;
    explicit ProcessQueueData(std::string requestPath) : path(std::move(requestPath)) {}
    virtual ~ProcessQueueData() = default;
    ProcessQueueData(const ProcessQueueData&) = delete;
    ProcessQueueData& operator=(const ProcessQueueData&) = delete;

    // Starts the request's exchange on `server`. Does nothing in the base.
    virtual void Fire(ServerManager& server);
    // Invokes `requestEndedCallback` when it is set.
    void CallRequestEnded();
    void ResetRequestEnded();
    // Gives the request up: a Fire still to come does nothing, an exchange in flight (or being
    // repeated) is stopped, and no callback runs.
    void Abandon();
    bool IsAbandoned() const { return _abandoned; }
    bool IsSettled() const { return _abandoned || (fired && !exchange.IsRunning()); }
    bool IsReady() const;

  private:
    bool _abandoned = false;
};
