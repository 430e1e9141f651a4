#include "server/ProcessQueueData.h"

void ProcessQueueData::Fire(ServerManager& /*server*/) {}

bool ProcessQueueData::IsReady() const {
    for (const auto& earlier : after)
        if (earlier && !earlier->IsSettled()) return false;
    return true;
}

void ProcessQueueData::CallRequestEnded() {
    if (!requestEndedCallback) return;
    // The callback may clear itself (the queue resets it when it fires the next request).
    auto ended = requestEndedCallback;
    ended();
}

void ProcessQueueData::ResetRequestEnded() {
    requestEndedCallback = nullptr;
}

void ProcessQueueData::Abandon() {
    _abandoned = true;
    exchange.Kill();
    requestEndedCallback = nullptr;
}
