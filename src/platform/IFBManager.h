#pragma once
// The social network as the game uses it: initialisation with an app activation, the login of
// its user, and app events. Reached through Entry::FB().

#include <functional>
#include <string>

class IFBManager {
  public:
    // The logged-in flag and the social access token (empty when not logged in).
    using LoginCallback = std::function<void(bool isLoggedIn, const std::string& accessToken)>;

    virtual ~IFBManager() = default;

    // Initialises the social SDK if needed and reports an app activation; `callback` (may be
    // empty) gets true when the SDK is initialised.
    virtual void InitFB(std::function<void(bool)> callback) = 0;
    // Logs the user in with the read permissions "public_profile" and "email".
    virtual void Login(LoginCallback callback) = 0;
    // Reports an app event without value or parameters; dropped before initialisation.
    virtual void SendEvent(const std::string& eventName) = 0;
    // The SDK has a user on this device.
    virtual bool IsLoggedIn() const = 0;
};
