#pragma once
// The server session: held in memory only, never saved.

#include <cstdint>
#include <string>

struct ServerDataOld {
    std::string FirebaseToken;  // identity token of the authentication service, sent at sign-in
    std::string AccessToken;    // the server's bearer token
    std::int64_t ContentVersion = 0;
    std::int32_t Id = 0;  // the player's id on the server
    bool IsNewUser = false;
    std::string RefLink;  // referral link sent at sign-in; nothing in the client sets it
};
