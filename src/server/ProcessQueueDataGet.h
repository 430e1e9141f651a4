#pragma once
// A queued GET whose answer is parsed as a T. Firing writes "Get fire PATH" to the platform log and
// starts the exchange; once a parsed answer arrives it writes "Get fire ended PATH", invokes
// `callback` and then reports its end to the queue (if the queue still waits for it). An attempt that
// failed and will be repeated reports the end too: the request no longer holds the queue while it
// waits to be sent again.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/log/PlatformLog.h"
#include "server/ProcessQueueData.h"
#include "server/ServerManager.h"

template <class T>
class ProcessQueueDataGet final : public ProcessQueueData {
  public:
    std::function<void(const T&)> callback;

    ProcessQueueDataGet(std::string requestPath, std::function<void(const T&)> onAnswer)
        : ProcessQueueData(std::move(requestPath)), callback(std::move(onAnswer)) {}

    void Fire(ServerManager& server) override {
        if (IsAbandoned()) return;
        engine::PlatformLog::Info("Get fire " + path);
        auto self = std::static_pointer_cast<ProcessQueueDataGet<T>>(shared_from_this());
        exchange = server.StartGetExchange<T>(
            path,
            [self](const T& answer) {
                engine::PlatformLog::Info("Get fire ended " + self->path);
                if (self->callback) self->callback(answer);
                self->CallRequestEnded();
            },
            [self] { self->CallRequestEnded(); });
    }
};
