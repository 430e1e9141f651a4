/*
 * Signs users in, and issues and checks the HMAC tokens that name them. A secret must be in place,
 * by LoadSecret or SetSecret, before tokens are issued or verified, and changing it voids the
 * tokens signed with the old one. Anonymous and Social find or create the user in the store and
 * end in IssueToken; SocialLogin supplies the access token that Social expects. Credentials and
 * access tokens reach the store only as SHA-256 hashes.
 */
#include "gameserver/Identity.h"

#include "engine/data/JsonFields.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "gameserver/Crypto.h"

namespace gameserver {

bool Identity::LoadSecret(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path);
    if (in) {
        std::string text;
        std::getline(in, text);
        if (text.size() < 32) {
            error = "the identity secret file " + path.string() + " is damaged";
            return false;
        }
        _secret = text;
        return true;
    }
    const std::string secret = RandomHex(32);
    {
        // The mask keeps group and others out from the moment the file is created. It belongs to
        // the whole process, so it is put back right after the open.
        const auto old = umask(077);
        std::ofstream out(path, std::ios::trunc);
        umask(old);
        out << secret << '\n';
        if (!out) {
            error = "cannot write the identity secret file " + path.string();
            return false;
        }
    }
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    _secret = secret;
    return true;
}

namespace {
// The payload of an identity token.
struct TokenPayload {
    // Optional, so that VerifyToken can tell a missing uid or exp from a given one; it does not
    // ask for iat.
    std::optional<std::string> uid;
    std::optional<std::int64_t> iat;
    std::optional<std::int64_t> exp;
};
// One list of members serves reading and writing, so the names cannot drift apart; R is const when
// writing.
template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "uid", r.uid);
    engine::json::Field(io, "iat", r.iat);
    engine::json::Field(io, "exp", r.exp);
}
void ReadJson(engine::JsonReader& reader, TokenPayload& record) {
    Fields(reader, record);
}
void WriteJson(engine::JsonWriter& writer, const TokenPayload& record) {
    Fields(writer, record);
}
}  // namespace

std::string Identity::IssueToken(const std::string& uid, double lifetimeSeconds) const {
    const double now = _time.Unix();
    // The casts drop fractions: at 1000.9 with a lifetime of 3600, iat is 1000 and exp 4600.
    const TokenPayload payload{uid, static_cast<std::int64_t>(now),
                               static_cast<std::int64_t>(now + lifetimeSeconds)};
    engine::JsonWriter writer;
    engine::json::WriteValue(writer, payload);
    const std::string body = Base64UrlEncode(writer.Text());
    // The signature covers the encoded text, so VerifyToken can check it before it decodes or
    // parses the payload.
    return body + "." + Base64UrlEncode(HmacSha256(_secret, body));
}

std::optional<std::string> Identity::VerifyToken(const std::string& token) const {
    if (token.size() > 2048) return std::nullopt;
    const auto dot = token.find('.');
    if (dot == std::string::npos) return std::nullopt;
    const std::string body = token.substr(0, dot);
    std::string signature;
    if (!Base64UrlDecode(token.substr(dot + 1), signature)) return std::nullopt;
    if (!ConstantTimeEquals(signature, HmacSha256(_secret, body))) return std::nullopt;
    std::string text;
    if (!Base64UrlDecode(body, text)) return std::nullopt;
    engine::JsonReader reader(text);
    TokenPayload payload;
    if (!engine::json::ReadDocument(reader, payload) || !payload.uid || !payload.exp) return std::nullopt;
    // Expiry is exclusive: a token with exp 4600 is already refused at 4600.0.
    if (static_cast<double>(*payload.exp) <= _time.Unix()) return std::nullopt;
    return payload.uid;
}

std::optional<Identity::SignIn> Identity::Anonymous(const std::string& credential) {
    if (!credential.empty()) {
        const auto uid = _store.IdentityByCredential(Sha256Hex(credential));
        if (!uid) return std::nullopt;
        // The credential stays empty here: the store was given only its hash, and the caller
        // already holds it.
        return SignIn{*uid, {}, IssueToken(*uid)};
    }
    SignIn signIn;
    signIn.uid = RandomHex(14);
    signIn.credential = RandomHex(32);
    if (!_store.InsertIdentity(signIn.uid, Sha256Hex(signIn.credential), _time.Unix())) return std::nullopt;
    signIn.idToken = IssueToken(signIn.uid);
    return signIn;
}

bool Identity::IsAccountName(const std::string& account) {
    if (account.empty() || account.size() > 32) return false;
    return account.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.-") ==
           std::string::npos;
}

std::optional<std::string> Identity::SocialLogin(const std::string& account) {
    if (!IsAccountName(account)) return std::nullopt;
    const std::string token = RandomHex(32);
    if (!_store.InsertSocialToken(Sha256Hex(token), account, _time.Unix() + 86400)) return std::nullopt;
    return token;
}

std::optional<Identity::SignIn> Identity::Social(const std::string& accessToken,
                                                 const std::string& credential) {
    const auto social = _store.SocialToken(Sha256Hex(accessToken));
    if (!social || social->second <= _time.Unix()) return std::nullopt;
    const std::string& account = social->first;
    // An account already linked decides the user, and a credential sent along is not looked at.
    if (const auto uid = _store.IdentityBySocial(account)) return SignIn{*uid, {}, IssueToken(*uid)};
    std::string uid;
    if (!credential.empty()) {
        const auto anonymous = _store.IdentityByCredential(Sha256Hex(credential));
        if (!anonymous) return std::nullopt;
        uid = *anonymous;
    } else {
        auto fresh = Anonymous({});
        if (!fresh) return std::nullopt;
        // Only the uid is kept; the new user's credential is dropped, so this user comes back
        // through the social account.
        uid = fresh->uid;
    }
    // The lookup above may be out of date by now, so the result of the link decides which user is
    // signed in.
    if (!_store.LinkSocial(uid, account)) {
        // Either another request linked this account meanwhile, or this user has another account.
        if (const auto linked = _store.IdentityBySocial(account))
            return SignIn{*linked, {}, IssueToken(*linked)};
        return std::nullopt;
    }
    return SignIn{uid, {}, IssueToken(uid)};
}

}  // namespace gameserver
