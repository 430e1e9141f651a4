#pragma once
// The request queue: requests are fired one at a time, in the order they were added, at most one
// per frame. A fired request holds the queue until it reports its end or until the Unix clock (in
// whole seconds) has moved more than `previousWaitTime` seconds past its firing; after that the
// next request goes out and a late answer to the earlier one still reaches its caller but no
// longer releases the queue. So two requests can be in flight at once. A fired request whose
// attempt failed and that waits to be sent again (a GET, a match report) releases the queue at
// once: on a lossy link a find sent again holds only what follows it (ProcessQueueData::after),
// not a hint the player waits for.
//
// A request that follows others (ProcessQueueData::after: a match's requests after its start, its
// completion after its pictures' reports, a match's start after the previous match's completion)
// is fired once every one of them has settled. Until then it keeps its place but holds nothing:
// the next request that may go is fired past it, so only the requests that name a slow or
// retried request wait for it. Among the requests that may go, the order they were added holds.
//
// A predecessor that failed or was given up (no answer after its last attempt, refused, dropped by
// a 503) has settled like one that was answered: its followers go out all the same. The server is
// the judge of each of them on its own record: a start whose answer was lost is known there and
// its match still counts; a completion whose start never arrived is refused there, and the server
// manager tells the player that the match's result did not reach the server. Holding the
// followers back would only lose what the server may still count. Only giving the whole queue up
// (Reset, the resolver's end) gives the followers up with it.
//
// While a sign-in is under way (ServerManager::IsSigningIn) the requests that need its access token
// stay in the queue, holding nothing, and the sign-in (and any other request that goes without the
// token) is fired past them; they go out in their order once the sign-in has settled.
//
// The queue routine runs on the server manager's routine host and dies with the resolver.
// Destroying or resetting the resolver gives the waiting requests up (settled, see
// ProcessQueueData) without calling them back. A 503 gives up only what may be dropped
// (DropAllButMatchReports): the match's reports stay, since the server counts each once and needs
// them all to judge the match.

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
    // Drops every waiting request but the match's reports (ServerManager::IsMatchReport).
    void DropAllButMatchReports();
    void ResetIsSending();

  private:
    engine::Routine QueueRoutine();
    // The position of the next request to fire; the queue's end when none may go now.
    std::deque<std::shared_ptr<ProcessQueueData>>::iterator NextToFire();
    std::int64_t UnixSecondsNow() const;

    engine::OwnedRoutine _routine;
};
