/*
 * Turns the identity service's sign-ins into POST routes whose results go out as JSON records. The
 * handlers share one chain: the address check, the body parse, a budget check where a new identity
 * may be made, then the service call. The first step that fails ends the handler, which adds
 * nothing after a failed check or parse and answers a refused service call itself. The handlers
 * capture this, so the routes object must outlive the transport it registered with.
 */
#include "gameserver/IdentityRoutes.h"

#include "gameserver/HttpAnswers.h"

namespace gameserver {

namespace {

// One body serves all three routes, so each member is optional and a handler looks only at the
// ones its route uses.
struct SignInBody {
    std::optional<std::string> credential;
    std::optional<std::string> account;
    std::optional<std::string> access_token;
};
template <class IO, class R>
void SignInBodyFields(IO& io, R& r) {
    engine::json::Field(io, "credential", r.credential);
    engine::json::Field(io, "account", r.account);
    engine::json::Field(io, "access_token", r.access_token);
}
void ReadJson(engine::JsonReader& reader, SignInBody& record) {
    SignInBodyFields(reader, record);
}

struct SignInAnswer {
    std::int32_t status = 0;
    std::string user_id;
    // Holds a value only when the service has just made a credential; a returning user's answer
    // leaves it nullopt.
    std::optional<std::string> credential;
    std::string id_token;
};
void WriteJson(engine::JsonWriter& writer, const SignInAnswer& record) {
    engine::json::Field(writer, "status", record.status);
    engine::json::Field(writer, "user_id", record.user_id);
    engine::json::Field(writer, "credential", record.credential);
    engine::json::Field(writer, "id_token", record.id_token);
}

struct SocialSignInAnswer {
    std::int32_t status = 0;
    std::string user_id;
    std::string id_token;
};
void WriteJson(engine::JsonWriter& writer, const SocialSignInAnswer& record) {
    engine::json::Field(writer, "status", record.status);
    engine::json::Field(writer, "user_id", record.user_id);
    engine::json::Field(writer, "id_token", record.id_token);
}

struct SocialLoginAnswer {
    std::int32_t status = 0;
    std::string access_token;
};
void WriteJson(engine::JsonWriter& writer, const SocialLoginAnswer& record) {
    engine::json::Field(writer, "status", record.status);
    engine::json::Field(writer, "access_token", record.access_token);
}

}  // namespace

void IdentityRoutes::Register(Transport& http) {
    http.Post("/identity/anonymous", [this](const httplib::Request& req, httplib::Response& res) {
        SignInBody body;
        // The || stops at the first refusal, so a body from a refused address is not parsed.
        if (!_auth.AllowAddress(req, res) || !ParseBody(req, res, body)) return;
        const std::string credential = body.credential.value_or("");
        // A missing credential and an empty string both ask for a new user, so only they need the
        // budget; a client that sends its credential signs in again without touching it.
        if (credential.empty() && !_auth.AllowNewIdentity(req, res)) return;
        const auto signIn = _identity.Anonymous(credential);
        if (!signIn) {
            Warn("identity: unknown anonymous credential");
            Answer(res, 401, 401, "unknown credential");
            return;
        }
        SignInAnswer answer{0, signIn->uid, std::nullopt, signIn->idToken};
        if (!signIn->credential.empty()) answer.credential = signIn->credential;
        res.set_content(RecordText(answer), kJsonType);
    });
    http.Post("/identity/social/login", [this](const httplib::Request& req, httplib::Response& res) {
        SignInBody body;
        if (!_auth.AllowAddress(req, res) || !ParseBody(req, res, body)) return;
        // Asked before the account name is examined, so a name that SocialLogin then refuses has
        // already been through the budget check.
        if (!_auth.AllowNewIdentity(req, res)) return;
        const auto token = _identity.SocialLogin(body.account.value_or(""));
        if (!token) {
            Answer(res, 400, kBadRequest, "account must be 1 to 32 letters, digits, '_', '.' or '-'");
            return;
        }
        res.set_content(RecordText(SocialLoginAnswer{0, *token}), kJsonType);
    });
    http.Post("/identity/social", [this](const httplib::Request& req, httplib::Response& res) {
        SignInBody body;
        if (!_auth.AllowAddress(req, res) || !ParseBody(req, res, body)) return;
        // Absent members become empty strings, so a body without a credential is passed on as a
        // sign-in with no anonymous user to link.
        const auto signIn = _identity.Social(body.access_token.value_or(""), body.credential.value_or(""));
        if (!signIn) {
            Warn("identity: social sign-in refused");
            Answer(res, 401, 401, "unknown or expired social access token");
            return;
        }
        res.set_content(RecordText(SocialSignInAnswer{0, signIn->uid, signIn->idToken}), kJsonType);
    });
}

}  // namespace gameserver
