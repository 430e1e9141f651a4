#pragma once
// A queued POST of a Req record whose answer is parsed as a Res. Firing writes "Post fire PATH JSON"
// to the platform log (for the sign-in only "Post fire PATH": its body holds the identity token) and
// starts the exchange; once a parsed answer arrives it writes "Post fire ended PATH", invokes
// `callback` and then reports its end to the queue (if the queue still waits for it). An attempt that
// failed and will be repeated (a match report) reports the end too: the request no longer holds the
// queue while it waits to be sent again.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/log/PlatformLog.h"
#include "protocol/ProtocolJson.h"
#include "protocol/ServerEndpoints.h"
#include "server/ProcessQueueData.h"
#include "server/ServerManager.h"

template <class Req, class Res>
class ProcessQueueDataPost final : public ProcessQueueData {
  public:
    Req request;
    std::function<void(const Res&)> callback;

    ProcessQueueDataPost(Req body, std::string requestPath, std::function<void(const Res&)> onAnswer)
        : ProcessQueueData(std::move(requestPath)), request(std::move(body)), callback(std::move(onAnswer)) {}

    void Fire(ServerManager& server) override {
        if (IsAbandoned()) return;
        if (path == ServerEndpoints::CONNECT.Path)
            engine::PlatformLog::Info("Post fire " + path);
        else
            engine::PlatformLog::Info("Post fire " + path + " " + ToJson(request));
        auto self = std::static_pointer_cast<ProcessQueueDataPost<Req, Res>>(shared_from_this());
        exchange = server.StartPostExchange<Req, Res>(
            request, path,
            [self](const Res& answer) {
                engine::PlatformLog::Info("Post fire ended " + self->path);
                if (self->callback) self->callback(answer);
                self->CallRequestEnded();
            },
            [self] { self->CallRequestEnded(); });
    }
};
