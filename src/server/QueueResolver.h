#pragma once
// The request queue: requests are fired one at a time, in the order they were added, at most one
// per frame. A fired request holds the queue until it reports its end or until the Unix clock (in
// whole seconds) has moved more than `previousWaitTime` seconds past its firing; after that the
// next request goes out and a late answer to the earlier one still reaches its caller but no
// longer releases the queue. So two requests can be in flight at once.
//
// The queue routine runs on the server manager's routine host and dies with the resolver.
// Destroying or resetting the resolver drops the waiting requests without calling them back.

#include <cstdint>
#include <deque>
#include <memory>

#include "engine/routine/Routine.h"
#include "server/ProcessQueueData.h"

class ServerManager;

class QueueResolver {
  public:
    static constexpr std::int64_t previousWaitTime = 2;

    ServerManager* serverManagerDelegate = nullptr;
    std::deque<std::shared_ptr<ProcessQueueData>> mainQueue;
    bool isSendingNow = false;
    std::int64_t startSendingUtc = 0;
    std::shared_ptr<ProcessQueueData> lastData;

    QueueResolver() = default;
    ~QueueResolver();
    QueueResolver(const QueueResolver&) = delete;
    QueueResolver& operator=(const QueueResolver&) = delete;

    void Init(ServerManager& serverManager);
    // Starts the queue routine on the server manager's host (once).
    void Run();
    void AddToQueue(std::shared_ptr<ProcessQueueData> data);
    // Drops every waiting request; none of their callbacks run.
    void Reset();
    void ResetIsSending();

  private:
    engine::Routine QueueRoutine();
    std::int64_t UnixSecondsNow() const;

    engine::OwnedRoutine _routine;
};
