#include "server/QueueResolver.h"

#include <cmath>

#include "core/Entry.h"
#include "engine/runtime/Runtime.h"
#include "server/ServerManager.h"

QueueResolver::~QueueResolver() {
    // A request still in flight must not reach back into a resolver that is gone.
    if (lastData) lastData->ResetRequestEnded();
}

void QueueResolver::Init(ServerManager& serverManager) {
    serverManagerDelegate = &serverManager;
}

void QueueResolver::Run() {
    if (_routine.IsRunning() || !serverManagerDelegate) return;
    _routine = serverManagerDelegate->Host().StartOwned(QueueRoutine(), "QueueResolver");
}

void QueueResolver::AddToQueue(std::shared_ptr<ProcessQueueData> data) {
    if (data) mainQueue.push_back(std::move(data));
}

void QueueResolver::Reset() {
    mainQueue.clear();
}

void QueueResolver::ResetIsSending() {
    isSendingNow = false;
}

std::int64_t QueueResolver::UnixSecondsNow() const {
    auto* entry = Entry::Instance();
    if (!entry) return 0;
    return static_cast<std::int64_t>(std::floor(entry->Runtime().Frame().unixTime));
}

engine::Routine QueueResolver::QueueRoutine() {
    for (;;) {
        // A request given up while it waited is dropped without holding the queue.
        while (!mainQueue.empty() && mainQueue.front()->IsAbandoned()) mainQueue.pop_front();
        const bool held = isSendingNow && UnixSecondsNow() - startSendingUtc <= previousWaitTime;
        if (!mainQueue.empty() && !held) {
            if (lastData) lastData->ResetRequestEnded();
            isSendingNow = true;
            startSendingUtc = UnixSecondsNow();
            lastData = std::move(mainQueue.front());
            mainQueue.pop_front();
            lastData->requestEndedCallback = [this] { ResetIsSending(); };
            // Firing may reset the queue (a 503 answers later, never inside Fire), so keep the
            // request alive through the call.
            auto fired = lastData;
            fired->Fire(*serverManagerDelegate);
        }
        co_await engine::Wait::NextFrame();
    }
}
