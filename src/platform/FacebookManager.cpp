/*
 * Turns logins and app events into calls on the identity service and the event log. Login stores
 * the caller's callback, and both a request's answer and a login that cannot start end in
 * OnLoginAnswer, which updates the token and then calls back. Events sent before InitFB are
 * dropped.
 */
#include "platform/FacebookManager.h"

#include "core/Entry.h"
#include "engine/data/JsonFields.h"
#include "engine/data/JsonWriter.h"
#include "engine/log/PlatformLog.h"

void FacebookManager::InitFB(std::function<void(bool)> callback) {
    engine::PlatformLog::Info("start fb initialize");
    // The stand-in's initialisation completes at once.
    if (!_isInitialized) _isInitialized = true;
    // Repeated calls record an activation each time, though the flag is set once.
    Record(ACTIVATE_APP_EVENT);
    if (callback) callback(_isInitialized);
}

void FacebookManager::SendEvent(const std::string& eventName) {
    if (!_isInitialized) return;
    Record(eventName);
}

void FacebookManager::Record(const std::string& eventName) {
    if (_settings.events) _settings.events->Record("social", eventName);
}

void FacebookManager::Login(LoginCallback callback) {
    // Stored before the checks, since the cancelled path below also takes it from the member and
    // runs it before Login returns.
    _callback = std::move(callback);
    engine::HttpClient* http = Entry::Http();
    if (!IsLoggedIn() || !http || !_settings.serviceUrl) {
        engine::HttpResult cancelled;
        cancelled.outcome = engine::HttpOutcome::Cancelled;
        cancelled.error =
            IsLoggedIn() ? "no connection to the identity service" : "no social account on this device";
        OnLoginAnswer(cancelled);
        return;
    }
    engine::JsonWriter body;
    body.BeginObject();
    body.Key("account");
    body.String(_settings.socialAccount);
    body.EndObject();
    _login = http->Send(
        engine::HttpRequest::PostJson(_settings.serviceUrl() + "/identity/social/login", body.Text()),
        [this](const engine::HttpResult& result) { OnLoginAnswer(result); });
}

namespace {
struct SocialLoginAnswer {
    // An answer without a status keeps -1 and so is not taken for a success.
    std::int32_t status = -1;
    std::string access_token;
};
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "status", r.status);
    engine::json::Field(io, "access_token", r.access_token);
}
void ReadJson(engine::JsonReader& reader, SocialLoginAnswer& record) {
    Fields(reader, record);
}
}  // namespace

void FacebookManager::OnLoginAnswer(const engine::HttpResult& result) {
    // Cleared first, so a failed login cannot leave the previous token in place.
    AccessToken.clear();
    if (result.Ok()) {
        SocialLoginAnswer answer;
        engine::JsonReader reader(result.body);
        if (reader.Ok() && reader.ExpectObject()) ReadJson(reader, answer);
        if (reader.Ok() && answer.status == 0 && !answer.access_token.empty()) {
            AccessToken = answer.access_token;
            UserId = _settings.socialAccount;
        }
    }
    const bool loggedIn = !AccessToken.empty();
    if (loggedIn) {
        for (const char* permission : {"public_profile", "email"})
            engine::PlatformLog::Info(std::string("granted permission: ") + permission);
    } else {
        // The raw answer of a refused login carries no token.
        const std::string raw =
            result.Ok() ? std::string("unreadable answer") : result.error + " " + result.body;
        engine::PlatformLog::Info("User cancelled login FB.IsLoggedIn=False and result.RawResult=" + raw);
    }
    // Taken out of the member before the call, so the callback can start another login without its
    // new callback being wiped afterwards.
    auto callback = std::move(_callback);
    _callback = nullptr;
    if (callback) callback(loggedIn, AccessToken);
}
