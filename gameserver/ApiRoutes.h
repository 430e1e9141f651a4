#pragma once
// The game server's protocol: one route per endpoint of ServerEndpoints, registered from the
// endpoint's own method, path and records, so the table cannot drift from the protocol. Every
// route but the version and the sign-in needs a bearer token; every player route runs as one
// transaction of the player (PlayerTransactions) and answers the profile after it.

#include <httplib.h>

#include <string>
#include <vector>

#include "engine/loop/TimeSource.h"
#include "gameserver/Authentication.h"
#include "gameserver/ContentCatalog.h"
#include "gameserver/GameServer.h"
#include "gameserver/Identity.h"
#include "gameserver/PlayerTransactions.h"
#include "gameserver/Rules.h"
#include "gameserver/Store.h"
#include "gameserver/Transport.h"
#include "protocol/ServerEndpoints.h"

namespace gameserver {

class ApiRoutes {
  public:
    struct Parts {
        const GameServerOptions& options;
        Store& store;
        Rules& rules;
        const ContentCatalog& content;
        Identity& identity;
        Authentication& auth;
        PlayerTransactions& players;
        const engine::TimeSource& time;
    };
    explicit ApiRoutes(Parts parts);

    // Registers every endpoint on `http`.
    void Register(Transport& http);
    // The endpoints registered, in the order of registration.
    const std::vector<EndpointInfo>& Served() const { return _served; }

  private:
    template <class Request, class Response, class Handler>
    void Serve(Transport& http, const Endpoint<Request, Response>& endpoint, Handler handler);
    template <class Request, class Response, class Op>
    void ServePlayer(Transport& http, const Endpoint<Request, Response>& endpoint, Op op);
    template <class Response>
    void AnswerPlayer(int player, httplib::Response& res, const PlayerTransactions::Operation& op,
                      Response response = {});

    void SignIn(const httplib::Request& req, httplib::Response& res);
    void Content(int player, httplib::Response& res);

    Parts _p;
    std::vector<EndpointInfo> _served;
};

}  // namespace gameserver
