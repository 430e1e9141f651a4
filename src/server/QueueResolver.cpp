#include "server/QueueResolver.h"

#include <algorithm>
#include <cmath>

#include "core/Entry.h"
#include "engine/runtime/Runtime.h"
#include "server/ServerManager.h"

QueueResolver::~QueueResolver() {
    // A request still in flight must not reach back into a resolver that is gone.
    if (lastData) lastData->ResetRequestEnded();
    Reset();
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
    // Given up, so whoever waits for one of them (a sign-in in flight) knows it will not come.
    for (const auto& data : mainQueue) data->Abandon();
    mainQueue.clear();
}

void QueueResolver::DropAllButMatchReports() {
    std::erase_if(mainQueue, [](const auto& data) {
        if (data->matchReport || ServerManager::IsMatchReport(data->path)) return false;
        data->Abandon();
        return true;
    });
}

void QueueResolver::ResetIsSending() {
    isSendingNow = false;
}

std::int64_t QueueResolver::UnixSecondsNow() const {
    auto* entry = Entry::Instance();
    if (!entry) return 0;
    return static_cast<std::int64_t>(std::floor(entry->Runtime().Frame().unixTime));
}

std::deque<std::shared_ptr<ProcessQueueData>>::iterator QueueResolver::NextToFire() {
    const bool signingIn = serverManagerDelegate && serverManagerDelegate->IsSigningIn();
    return std::find_if(mainQueue.begin(), mainQueue.end(), [signingIn](const auto& data) {
        if (signingIn && ServerManager::NeedsAccessToken(data->path)) return false;
        return data->IsReady();
    });
}

engine::Routine QueueResolver::QueueRoutine() {
    for (;;) {
        // A request given up while it waited is dropped without holding the queue.
        std::erase_if(mainQueue, [](const auto& data) { return data->IsAbandoned(); });
        const bool held = isSendingNow && UnixSecondsNow() - startSendingUtc <= previousWaitTime;
        const auto next = held ? mainQueue.end() : NextToFire();
        if (next != mainQueue.end()) {
            if (lastData) lastData->ResetRequestEnded();
            isSendingNow = true;
            startSendingUtc = UnixSecondsNow();
            lastData = std::move(*next);
            mainQueue.erase(next);
            lastData->fired = true;
            lastData->after.clear();
            lastData->requestEndedCallback = [this] { ResetIsSending(); };
            // Firing may reset the queue (a 503 answers later, never inside Fire), so keep the
            // request alive through the call.
            auto fired = lastData;
            fired->Fire(*serverManagerDelegate);
        }
        co_await engine::Wait::NextFrame();
    }
}
