#pragma once
// The identity service's routes (our stand-in for the cloud sign-in and the social network):
//   POST /identity/anonymous     {"credential": null or string} -> {"user_id", "credential", "id_token"}
//   POST /identity/social/login  {"account": name}               -> {"access_token"}
//   POST /identity/social        {"access_token", "credential"?} -> {"user_id", "id_token"}
// Each answer has "status" 0; a refusal is the server's JSON refusal. Routes that make users spend
// from the address's budget of new identities.

#include <httplib.h>

#include "gameserver/Authentication.h"
#include "gameserver/Identity.h"
#include "gameserver/Transport.h"

namespace gameserver {

class IdentityRoutes {
  public:
    IdentityRoutes(Identity& identity, Authentication& auth) : _identity(identity), _auth(auth) {}

    void Register(Transport& http);

  private:
    Identity& _identity;
    Authentication& _auth;
};

}  // namespace gameserver
