#pragma once
// The social network, over our stand-in for its SDK. The stand-in has a logged-in user only when
// the client was started with a social account (`--social-account NAME`): its login then asks the
// identity service for that account's social access token. App events are recorded in the
// analytics event log.
//
// - Main thread only; the login's answer arrives in a later frame, on the main thread.
// - The access token is never logged.
// - Destroying the manager cancels a login in flight (its callback does not run).

#include <functional>
#include <string>

#include "engine/net/HttpClient.h"
#include "platform/AnalyticsEventLog.h"
#include "platform/IFBManager.h"

struct FacebookSettings {
    // The account the device's user is logged in with; empty: nobody is logged in.
    std::string socialAccount;
    // The identity service's base address, read at each login.
    std::function<std::string()> serviceUrl;
    // Where app events are recorded (may be null: events are dropped). Must outlive the manager.
    AnalyticsEventLog* events = nullptr;
};

class FacebookManager final : public IFBManager {
  public:
    static constexpr const char* ACTIVATE_APP_EVENT = "fb_mobile_activate_app";

    // The social network's access token of the logged-in user (empty when none) and its user id.
    std::string AccessToken;
    std::string UserId;

    explicit FacebookManager(FacebookSettings settings) : _settings(std::move(settings)) {}

    void InitFB(std::function<void(bool)> callback) override;
    void Login(LoginCallback callback) override;
    void SendEvent(const std::string& eventName) override;
    bool IsLoggedIn() const override { return !_settings.socialAccount.empty(); }

    bool IsInitialized() const { return _isInitialized; }

  private:
    void OnLoginAnswer(const engine::HttpResult& result);
    void Record(const std::string& eventName);

    FacebookSettings _settings;
    bool _isInitialized = false;
    LoginCallback _callback;
    engine::HttpExchange _login;
};
