#pragma once
// The identity service: our stand-in for the cloud authentication service and the social network.
// It keeps users (anonymous, optionally linked to a named social test account) and issues identity
// tokens: base64url(payload) "." base64url(HMAC-SHA-256(secret, base64url(payload))), the payload
// a JSON object {"uid": user, "iat": issued, "exp": expiry} in Unix seconds.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/loop/TimeSource.h"
#include "gameserver/Store.h"

namespace gameserver {

class Identity {
  public:
    Identity(Store& store, const engine::TimeSource& time) : _store(store), _time(time) {}

    // Reads the signing secret from `path`, making a new random one (file mode 0600) when the file
    // does not exist. False with `error` set when it cannot be read or written.
    bool LoadSecret(const std::filesystem::path& path, std::string& error);
    void SetSecret(std::string secret) { _secret = std::move(secret); }

    std::string IssueToken(const std::string& uid, double lifetimeSeconds = 3600) const;
    // The user of a token whose signature and expiry are good.
    std::optional<std::string> VerifyToken(const std::string& token) const;

    struct SignIn {
        std::string uid;
        std::string credential;  // only for a new anonymous user
        std::string idToken;
    };
    // Anonymous sign-in: a new user (with its credential) when `credential` is empty, the same user
    // again for the credential it was given. Empty when the credential is unknown.
    std::optional<SignIn> Anonymous(const std::string& credential);
    // Social login of a named test account: a social access token valid for a day.
    std::optional<std::string> SocialLogin(const std::string& account);
    // Sign-in with a social access token: the user linked to its account, or, for an account not
    // linked yet, the anonymous user of `credential` (when given) or a new user, linked from now on.
    std::optional<SignIn> Social(const std::string& accessToken, const std::string& credential);

    static bool IsAccountName(const std::string& account);

  private:
    Store& _store;
    const engine::TimeSource& _time;
    std::string _secret;
};

}  // namespace gameserver
