/*
 * Signs the player in at the identity service and hands the identity token to the caller of Auth.
 * Auth tries the social network first when it is already logged in; otherwise, or when that fails,
 * it signs in anonymously, repeating with growing pauses until a token arrives. HTTP answers set
 * token and facebook_is_auth on the main thread, and the polling routines TokenWait and SocialWait
 * notice the change and call back. The kept credential goes out with either kind of sign-in, but
 * only the anonymous one saves it or sets it aside.
 */
#include "platform/AuthManager.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "core/AsyncTool.h"
#include "core/AsyncUtil.h"
#include "core/DataFolderWarning.h"
#include "core/Entry.h"
#include "engine/data/JsonFields.h"
#include "engine/data/JsonWriter.h"
#include "engine/log/PlatformLog.h"
#include "platform/IFBManager.h"

namespace {
// An answer of the identity service's sign-in routes.
struct SignInAnswer {
    // Starts at a value other than the success value 0, so a record that was never filled is
    // refused.
    std::int32_t status = -1;
    std::string user_id;
    std::string id_token;
    std::optional<std::string> credential;
};
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "status", r.status);
    engine::json::Field(io, "user_id", r.user_id);
    engine::json::Field(io, "id_token", r.id_token);
    engine::json::Field(io, "credential", r.credential);
}
void ReadJson(engine::JsonReader& reader, SignInAnswer& record) {
    Fields(reader, record);
}

// Reads a sign-in answer; false with `error` set when it is not one.
bool ReadSignIn(const std::string& body, SignInAnswer& answer, std::string& error) {
    engine::JsonReader reader(body);
    // A body that is not an object leaves the answer at its defaults, so the status check below
    // refuses it even if the reader reports no error.
    if (reader.Ok() && reader.ExpectObject()) ReadJson(reader, answer);
    if (!reader.Ok()) {
        error = "unreadable answer: " + reader.Error();
        return false;
    }
    // Status 0 with an empty user_id is refused too. A missing id_token is not checked here; both
    // callers test for it themselves.
    if (answer.status != 0 || answer.user_id.empty()) {
        error = "the answer names no user (status " + std::to_string(answer.status) + ")";
        return false;
    }
    return true;
}

// Whether a failed answer is the identity service itself saying it does not know the credential
// (its own JSON record), rather than a 401 of something on the way (a proxy, a captive portal).
bool IsUnknownCredential(const engine::HttpResult& result) {
    if (result.status != 401) return false;
    struct Refusal {
        std::int32_t status = 0;
        std::string error_message;
    } refusal;
    engine::JsonReader reader(result.body);
    if (!reader.Ok() || !reader.ExpectObject()) return false;
    engine::json::Field(reader, "status", refusal.status);
    engine::json::Field(reader, "error_message", refusal.error_message);
    // The HTTP status, the record's own status and its message must all agree. A JSON body without
    // these fields keeps status 0 and does not count, so the kept credential survives.
    return reader.Ok() && refusal.status == 401 && refusal.error_message == AuthManager::UNKNOWN_CREDENTIAL;
}

// What went wrong in a failed exchange, without its body (it may echo what was sent).
std::string Describe(const engine::HttpResult& result) {
    if (result.answered) return "HTTP " + std::to_string(result.status) + " " + result.error;
    // Without an answer there is no status to quote: the error text is used, or the outcome's name
    // when that is empty.
    return result.error.empty() ? std::string(engine::ToString(result.outcome)) : result.error;
}

// An empty key leaves the first pair out. The social sign-in sends access_token and credential,
// the anonymous one credential alone.
std::string CredentialBody(const std::string& key, const std::string& value, const std::string& credential) {
    engine::JsonWriter writer;
    writer.BeginObject();
    if (!key.empty()) {
        writer.Key(key);
        writer.String(value);
    }
    writer.Key("credential");
    // The field is written even when nothing is kept: null tells the service there is no
    // credential.
    if (credential.empty())
        writer.Null();
    else
        writer.String(credential);
    writer.EndObject();
    return writer.Text();
}
}  // namespace

// _alive boxes the this pointer. Delayed actions hold a weak reference to the box, so they can
// tell whether the manager still exists without keeping it alive.
AuthManager::AuthManager(AuthSettings settings)
    : _settings(std::move(settings)), _alive(std::make_shared<AuthManager*>(this)) {}

AuthManager::~AuthManager() {
    _retry.Kill();
    // Actions already handed to the main thread see the manager gone.
    *_alive = nullptr;
}

void AuthManager::Init() {
    // The stand-in needs no set-up: the service's address is read at each sign-in.
}

std::string AuthManager::ServiceUrl() const {
    return _settings.serviceUrl ? _settings.serviceUrl() : std::string();
}

// The action is dropped silently when the manager is gone by the time it runs, which is why
// callers may capture a raw this in it.
void AuthManager::OnMainThread(std::function<void()> action) {
    std::weak_ptr<AuthManager*> alive = _alive;
    Entry::ExecuteInMainThread([alive, action = std::move(action)] {
        const auto self = alive.lock();
        if (self && *self) action();
    });
}

double AuthManager::RetryPause(int failures) {
    // Doubles once for each failure after the first, up to the cap: the third failure waits four
    // times the first pause, unless RETRY_MAX_PAUSE is smaller.
    double pause = RETRY_FIRST_PAUSE;
    for (int i = 1; i < failures && pause < RETRY_MAX_PAUSE; ++i) pause *= 2;
    return pause < RETRY_MAX_PAUSE ? pause : RETRY_MAX_PAUSE;
}

// --- Auth ---------------------------------------------------------------------------------------

void AuthManager::Auth(std::function<void(const std::string&)> onToken) {
    // One callback is kept at a time; a later call replaces it.
    callback = std::move(onToken);
    facebook_is_auth = false;
    user.reset();
    // Must be empty before TokenWait starts, or the routine would hand out the token of the
    // previous sign-in.
    token.clear();
    _tokenWait = AsyncUtil::Tool().Host().StartOwned(TokenWait(), "AuthManager.TokenWait");
    IFBManager* fb = Entry::FB();
    if (fb && fb->IsLoggedIn()) {
        // Success needs no action here: OnSocialSignIn has set the token and TokenWait delivers
        // it.
        AuthFacebook([this](bool success) {
            if (!success) AuthAnonymous();
        });
    } else {
        AuthAnonymous();
    }
}

engine::Routine AuthManager::TokenWait() {
    while (token.empty()) co_await engine::Wait::Seconds(TOKEN_POLL);
    // Moved out before the call, so a callback that starts Auth again can install a new one
    // without it being cleared afterwards.
    auto onToken = std::move(callback);
    callback = nullptr;
    if (onToken) onToken(token);
}

// --- social sign-in -------------------------------------------------------------------------------

void AuthManager::AuthFacebook(std::function<void(bool)> onDone) {
    fbLoginCallback = std::move(onDone);
    // Both flags are reset before SocialWait starts, since a leftover value would end the new wait
    // at once.
    facebook_is_auth = false;
    _socialFailed = false;
    _socialWait = AsyncUtil::Tool().Host().StartOwned(SocialWait(), "AuthManager.SocialWait");
    IFBManager* fb = Entry::FB();
    // This failure calls onDone(false) before AuthFacebook returns, so a caller must be ready for
    // an immediate answer.
    if (!fb) {
        Entry::Log(LogErrorType::Debug, "FB login result: no social network");
        FailSocial();
        return;
    }
    std::weak_ptr<AuthManager*> alive = _alive;
    // The login may answer after the manager is destroyed, hence the weak reference instead of a
    // plain this.
    fb->Login([alive](bool isLoggedIn, const std::string& accessToken) {
        const auto self = alive.lock();
        if (self && *self) (*self)->OnFacebookLogin(isLoggedIn, accessToken);
    });
}

engine::Routine AuthManager::SocialWait() {
    while (!facebook_is_auth && !_socialFailed) co_await engine::Wait::Seconds(TOKEN_POLL);
    // Failure has already been reported by FailSocial; leaving here keeps onDone from being called
    // twice.
    if (!facebook_is_auth) co_return;
    auto onDone = std::move(fbLoginCallback);
    fbLoginCallback = nullptr;
    if (onDone) onDone(true);
}

void AuthManager::FailSocial() {
    // Ends SocialWait at its next poll, while the callback is told right away.
    _socialFailed = true;
    auto onDone = std::move(fbLoginCallback);
    fbLoginCallback = nullptr;
    if (onDone) onDone(false);
}

void AuthManager::OnFacebookLogin(bool isLoggedIn, const std::string& accessToken) {
    Entry::Log(LogErrorType::Debug, std::string("FB login result: ") + (isLoggedIn ? "True" : "False"));
    if (!isLoggedIn) {
        FailSocial();
        return;
    }
    if (accessToken.empty()) {
        Entry::Log(LogErrorType::Debug, "AuthFacebook: no credential can be built without an access token");
        FailSocial();
        return;
    }
    // The credential is described by its provider only: it carries the access token.
    Entry::LogFormat(LogErrorType::Debug, "AuthFacebook with credential = {0}", {"facebook.com"});
    engine::HttpClient* http = Entry::Http();
    if (!http || ServiceUrl().empty()) {
        engine::PlatformLog::Error(
            "SignInWithCredentialAsync encountered an error: no authentication service");
        FailSocial();
        return;
    }
    // The kept credential travels with the access token, so the service also learns which player
    // this device had.
    const std::string body = CredentialBody("access_token", accessToken, ReadCredential());
    _socialExchange = http->Send(engine::HttpRequest::PostJson(ServiceUrl() + "/identity/social", body),
                                 [this](const engine::HttpResult& result) {
                                     // The exchange dies with the manager: `this` is alive here.
                                     OnMainThread([this, result] { OnSocialSignIn(result); });
                                 });
}

void AuthManager::OnSocialSignIn(const engine::HttpResult& result) {
    if (result.outcome == engine::HttpOutcome::Cancelled) {
        engine::PlatformLog::Error("SignInWithCredentialAsync was canceled.");
        FailSocial();
        return;
    }
    SignInAnswer answer;
    std::string error;
    if (!result.Ok()) {
        engine::PlatformLog::Error("SignInWithCredentialAsync encountered an error: " + Describe(result));
        FailSocial();
        return;
    }
    if (!ReadSignIn(result.body, answer, error)) {
        engine::PlatformLog::Error("SignInWithCredentialAsync encountered an error: " + error);
        FailSocial();
        return;
    }
    // The answer carries no display name, so the user id fills both text fields. The user is set
    // before the token check: a filled user alone does not mean the sign-in succeeded.
    user = AuthUser{answer.user_id, answer.user_id, false};
    // The service issues a fresh identity token with every sign-in.
    const bool tokenIssued = !answer.id_token.empty();
    engine::PlatformLog::Info(std::string("FirebaseManager.AuthAnon.TokenAsync is complete = ") +
                              (tokenIssued ? "True" : "False"));
    if (!tokenIssued) {
        engine::PlatformLog::Error("SignInAnonymouslyAsync encountered an error: no identity token issued");
        FailSocial();
        return;
    }
    engine::PlatformLog::Info("AuthFacebook: signed in with the social network (" + answer.user_id + ")");
    // Together these two release both waits: token ends TokenWait, facebook_is_auth ends
    // SocialWait.
    token = answer.id_token;
    facebook_is_auth = true;
}

// --- anonymous sign-in ----------------------------------------------------------------------------

void AuthManager::AuthAnonymous() {
    engine::PlatformLog::Info("FirebaseManager.AuthAnon");
    // Drops a retry still pending, so that it cannot start a second attempt beside this one.
    _retry.Kill();
    engine::HttpClient* http = Entry::Http();
    if (!http || ServiceUrl().empty()) {
        engine::PlatformLog::Error("SignInAnonymouslyAsync encountered an error: no authentication service");
        // A missing client or address is retried like any other failure, because the address is
        // read afresh at each attempt.
        RetryAnonymous("no authentication service");
        return;
    }
    const std::string credential = ReadCredential();
    _anonymousExchange =
        http->Send(engine::HttpRequest::PostJson(ServiceUrl() + "/identity/anonymous",
                                                 CredentialBody({}, {}, credential)),
                   [this, credential](const engine::HttpResult& result) {
                       // The credential that was sent is passed along, so the answer is judged
                       // against it and not against whatever is kept by then.
                       OnMainThread([this, result, credential] { OnAnonymousSignIn(result, credential); });
                   });
}

void AuthManager::OnAnonymousSignIn(const engine::HttpResult& result, const std::string& sent) {
    const bool sentCredential = !sent.empty();
    if (result.outcome == engine::HttpOutcome::Cancelled) {
        engine::PlatformLog::Error("SignInAnonymouslyAsync was canceled.");
        RetryAnonymous("cancelled");
        return;
    }
    if (!result.Ok()) {
        const std::string reason = Describe(result);
        engine::PlatformLog::Error("SignInAnonymouslyAsync encountered an error: " + reason);
        // Only the service's own refusal gives up the credential. A timeout or a 503 leaves it in
        // place, and the retry sends it again.
        if (sentCredential && IsUnknownCredential(result)) {
            Entry::Log(LogErrorType::Warning,
                       "The kept sign-in credential is unknown to the service: it is set aside and a new "
                       "player is made");
            SetCredentialAside();
        } else if (result.status == 401 && sentCredential) {
            // Not the service's own words: the credential is kept and tried again.
            Entry::Log(LogErrorType::Warning,
                       "A sign-in was refused by something that is not the identity service: the kept "
                       "credential is tried again");
        }
        RetryAnonymous(reason);
        return;
    }
    SignInAnswer answer;
    std::string error;
    if (!ReadSignIn(result.body, answer, error)) {
        engine::PlatformLog::Error("SignInAnonymouslyAsync encountered an error: " + error);
        RetryAnonymous(error);
        return;
    }
    // The credential that brings this player back: the one the service made, or the one it took.
    if (answer.credential && !answer.credential->empty())
        SaveCredential(*answer.credential);
    else if (sentCredential)
        SaveCredential(sent);
    // The credential is saved before the token check below, so a retry after a missing token can
    // come back as the same player.
    user = AuthUser{answer.user_id, answer.user_id, true};
    engine::PlatformLog::Info("FirebaseManager.AuthAnon user = anonymous user " + answer.user_id);
    engine::PlatformLog::Info("User signed in successfully: " + user->DisplayName + " (" + user->UserId +
                              ")");
    const bool tokenIssued = !answer.id_token.empty();
    engine::PlatformLog::Info(std::string("FirebaseManager.AuthAnon.TokenAsync is complete = ") +
                              (tokenIssued ? "True" : "False"));
    if (!tokenIssued) {
        engine::PlatformLog::Error("SignInAnonymouslyAsync encountered an error: no identity token issued");
        RetryAnonymous("no identity token issued");
        return;
    }
    engine::PlatformLog::Info("FirebaseManager.AuthAnon: signed in anonymously");
    // The next run of failures starts again from the first pause.
    _anonymousFailures = 0;
    token = answer.id_token;
}

void AuthManager::RetryAnonymous(const std::string& reason) {
    ++_anonymousFailures;
    const double pause = RetryPause(_anonymousFailures);
    Entry::Log(LogErrorType::NotCriticalError, "Anonymous sign-in failed (" + reason + "); trying again in " +
                                                   std::to_string(static_cast<int>(pause * 1000)) + " ms");
    std::weak_ptr<AuthManager*> alive = _alive;
    _retry = AsyncUtil::Tool().Host().Delay(pause, [alive] {
        const auto self = alive.lock();
        // A social sign-in may have brought a token during the pause; another anonymous sign-in
        // would then replace that user.
        if (self && *self && (*self)->token.empty()) (*self)->AuthAnonymous();
    });
}

// --- the kept credential --------------------------------------------------------------------------

std::string AuthManager::CredentialKey() const {
    std::string key = _settings.credentialKey ? _settings.credentialKey() : std::string();
    // Without a configured key the service address serves as one, which keeps the credentials of
    // different services apart.
    return key.empty() ? ServiceUrl() : key;
}

std::string AuthManager::ReadCredential() {
    // Without a store the credential lives in memory and is lost when the manager goes.
    return _settings.credentials ? _settings.credentials->Read(CredentialKey()) : _credential;
}

void AuthManager::SaveCredential(const std::string& credential) {
    if (!_settings.credentials) {
        _credential = credential;
        return;
    }
    if (_settings.credentials->Save(CredentialKey(), credential)) return;
    // The player stays signed in as this player for the rest of the run; the save is tried again.
    const std::string file = _settings.credentials->FileFor(CredentialKey()).string();
    Entry::Log(LogErrorType::CriticalError,
               "The game cannot save to its data folder: the sign-in credential (" + file +
                   ") is kept in memory and saved again later");
    // Each failed save is logged, but the player sees the warning only when the store's
    // TakeFailureReport returns true.
    if (_settings.credentials->TakeFailureReport()) DataFolderWarning::Show();
}

// Called before the retry is scheduled, so that the next attempt does not send the refused
// credential again.
void AuthManager::SetCredentialAside() {
    if (_settings.credentials)
        _settings.credentials->SetAside(CredentialKey());
    else
        _credential.clear();
}
