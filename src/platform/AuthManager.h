#pragma once
// Obtains the identity token that the game server accepts, from our stand-in for the cloud
// authentication service: the identity service of the game server, at the server's base address.
// By default the device signs in anonymously with the credential kept in the data folder (made at
// the first sign-in, readable by the user only), so the same player comes back after a restart;
// when the social network reports a logged-in user, it signs in with that user's social access
// token instead (linking the account to the anonymous player the first time). Every sign-in issues
// a fresh identity token.
//
// - Main thread only. Answers of the service are handed to the main thread
//   (Entry::ExecuteInMainThread) before the waits read them; every callback runs on the main thread.
// - The waits run on the shared routine host and die with the manager, as do exchanges in flight
//   and pending retries.
// - A failed anonymous sign-in is logged and tried again after a pause that grows from 1 s to 30 s.
//   A credential the service says in its own words it does not know (its JSON refusal, status 401
//   and "unknown credential": its players were reset) is set aside (see CredentialStore), so the
//   next attempt makes a new player; any other refusal (a 401 from a proxy on the way, say) keeps
//   the credential for the next attempt. A credential set aside on an earlier start is offered to
//   its service once more before a new player is made. The credentials of other services are left
//   alone.
// - A credential that cannot be saved is reported (an error line and, once, a popup telling the
//   player the game cannot save to its data folder); it stays in memory, so the same player signs
//   in for the rest of the run, and is saved once the folder can be written (RetrySave).
// - Traces go to the platform log; the identity token, the social access token and the credential
//   never do.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/HttpClient.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "platform/CredentialStore.h"

struct AuthSettings {
    // Where the anonymous credentials are kept; none: in this manager's memory only.
    std::shared_ptr<CredentialStore> credentials;
    // The authentication service's base address, read at each sign-in.
    std::function<std::string()> serviceUrl;
    // The name the service's credential is kept under; unset or empty: the service's address.
    std::function<std::string()> credentialKey;
};

// The signed-in user of the authentication service.
struct AuthUser {
    std::string UserId;
    std::string DisplayName;
    bool IsAnonymous = true;
};

class AuthManager {
  public:
    static constexpr double TOKEN_POLL = 0.1;
    static constexpr double RETRY_FIRST_PAUSE = 1.0;
    static constexpr double RETRY_MAX_PAUSE = 30.0;
    // The identity service's words for a credential it does not know.
    static constexpr const char* UNKNOWN_CREDENTIAL = "unknown credential";

    std::optional<AuthUser> user;
    std::string token;
    std::function<void(const std::string&)> callback;
    std::function<void(bool)> fbLoginCallback;
    bool facebook_is_auth = false;

    explicit AuthManager(AuthSettings settings);
    ~AuthManager();
    AuthManager(const AuthManager&) = delete;
    AuthManager& operator=(const AuthManager&) = delete;

    // Prepares the service; the stand-in needs no set-up (the address is read at each sign-in).
    void Init();
    // Obtains an identity token and calls `onToken(token)` once, on the main thread.
    void Auth(std::function<void(const std::string&)> onToken);
    // Signs in with the social network's credential; `onDone(true)` once a token is held,
    // `onDone(false)` on failure.
    void AuthFacebook(std::function<void(bool)> onDone);
    // Signs in anonymously; the token is stored in `token`.
    void AuthAnonymous();

    // The pause before the `failures`-th new attempt (1 for the first) of the anonymous sign-in.
    static double RetryPause(int failures);
    int AnonymousFailures() const { return _anonymousFailures; }

  private:
    engine::Routine TokenWait();
    engine::Routine SocialWait();
    void OnFacebookLogin(bool isLoggedIn, const std::string& accessToken);
    void OnSocialSignIn(const engine::HttpResult& result);
    void OnAnonymousSignIn(const engine::HttpResult& result, const std::string& sent);
    void FailSocial();
    void RetryAnonymous(const std::string& reason);
    std::string ReadCredential();
    void SaveCredential(const std::string& credential);
    void SetCredentialAside();
    std::string ServiceUrl() const;
    std::string CredentialKey() const;
    // Runs `action` on the main thread while this manager lives.
    void OnMainThread(std::function<void()> action);

    AuthSettings _settings;
    std::string _credential;  // when there is no store
    bool _socialFailed = false;
    int _anonymousFailures = 0;
    engine::HttpExchange _anonymousExchange;
    engine::HttpExchange _socialExchange;
    engine::OwnedRoutine _tokenWait;
    engine::OwnedRoutine _socialWait;
    engine::TimerHandle _retry;
    std::shared_ptr<AuthManager*> _alive;
};
