/*
 * Builds the JSON answers that routes send and screens the bodies they receive. CheckBody tests
 * size before encoding, so an oversized body is refused without being scanned, and it writes the
 * refusal through Answer before it returns false. WithMember and SetJson handle text that is
 * already JSON: the first splices a value over a null member, the second puts a finished text into
 * a response. No state is kept between calls.
 */
#include "gameserver/HttpAnswers.h"

#include "engine/log/PlatformLog.h"

namespace gameserver {

void Log(std::string_view message) {
    engine::PlatformLog::Info(std::string("gameserver: ") + std::string(message));
}

void Warn(std::string_view message) {
    engine::PlatformLog::Warning(std::string("gameserver: ") + std::string(message));
}

void Answer(httplib::Response& res, int httpStatus, int status, std::string_view message) {
    engine::JsonWriter writer;
    writer.BeginObject();
    writer.Key("error_message");
    writer.String(message);
    writer.Key("profile");
    writer.Null();
    writer.Key("status");
    writer.Int(status);
    writer.EndObject();
    res.status = httpStatus;
    res.set_content(writer.Take(), kJsonType);
}

std::string WithMember(const std::string& text, std::string_view name, std::string_view value) {
    // Strings are escaped, so only a member reads so, and the record holds one of that name.
    std::string empty;
    // The 7 extra bytes are two quotes, the colon and null: for profile the text searched for is
    // 14 bytes long.
    empty.reserve(name.size() + 7);
    empty += '"';
    empty += name;
    empty += "\":null";
    const auto at = text.find(empty);
    if (at == std::string::npos) return text;
    // Steps back over the four letters of null. In {"profile":null} the match is at 1, so start is
    // 1 + 14 - 4 = 11 and copying resumes at 15, the closing brace.
    const std::size_t start = at + empty.size() - 4;
    std::string out;
    out.reserve(text.size() + value.size());
    out.append(text, 0, start);
    out += value;
    out.append(text, start + 4);
    return out;
}

void SetJson(httplib::Response& res, std::string text) {
    res.body = std::move(text);
    // set_header adds to a multimap, so a type set earlier has to go first or the answer would
    // carry two.
    const auto types = res.headers.equal_range("Content-Type");
    res.headers.erase(types.first, types.second);
    res.set_header("Content-Type", kJsonType);
}

bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned code = 0;
        unsigned lowest = 0;
        if ((c & 0xe0) == 0xc0) {
            length = 2, code = c & 0x1f, lowest = 0x80;
        } else if ((c & 0xf0) == 0xe0) {
            length = 3, code = c & 0x0f, lowest = 0x800;
        } else if ((c & 0xf8) == 0xf0) {
            length = 4, code = c & 0x07, lowest = 0x10000;
        } else {
            return false;
        }
        if (i + length > n) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xc0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
            code = (code << 6) | (s[i + k] & 0x3f);
        }
        // C0 80 decodes to 0, below its lowest of 0x80, and is refused as overlong; ED A0 80 gives
        // 0xD800, a surrogate.
        if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += length;
    }
    return true;
}

bool CheckBody(const httplib::Request& req, httplib::Response& res) {
    if (req.body.size() > kMaxBody) {
        Warn(req.path + ": body too large");
        Answer(res, 413, kBadRequest, "body too large");
        return false;
    }
    if (!IsValidUtf8(req.body)) {
        Warn(req.path + ": the body is not valid UTF-8");
        Answer(res, 400, kBadRequest, "the body is not valid UTF-8");
        return false;
    }
    return true;
}

}  // namespace gameserver
