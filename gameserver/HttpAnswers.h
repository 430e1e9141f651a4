#pragma once
// What every route of the server shares: the answer of a refused request, the reading of a request
// body into a wire record, and the server's log lines.
//
// A refusal is JSON like every answer: {"error_message": TEXT, "profile": null, "status": N} with
// its HTTP status. A body is read only when it is at most kMaxBody bytes (413 otherwise), valid
// UTF-8 and a JSON object of the record's shape (400 otherwise, with a message that never quotes
// the body's bytes).

#include <httplib.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/data/JsonFields.h"
#include "gameserver/Rules.h"

namespace gameserver {

inline constexpr std::size_t kMaxBody = 64 * 1024;
inline constexpr const char* kJsonType = "application/json";

void Log(std::string_view message);
void Warn(std::string_view message);

void Answer(httplib::Response& res, int httpStatus, int status, std::string_view message);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The compact JSON text of a record.
template <class T>
std::string RecordText(const T& record) {
    engine::JsonWriter writer;
    writer.Reserve(2048);
    engine::json::WriteValue(writer, record);
    return writer.Take();
}

// `text` (of a record whose member `name` is empty, and that holds no other member of that name
// at any depth) with `value` set in as that member's value.
std::string WithMember(const std::string& text, std::string_view name, std::string_view value);
// `answer` (the text of a response record whose profile is empty) with the profile's text set in.
inline std::string WithProfile(const std::string& answer, std::string_view profile) {
    return WithMember(answer, "profile", profile);
}
// Sets `text` as the JSON body of `res`.
void SetJson(httplib::Response& res, std::string text);

// Checks the size and the encoding of the body; false with the answer written when it is refused.
bool CheckBody(const httplib::Request& req, httplib::Response& res);

// Reads the body into `record`; false with the answer written when it is refused.
template <class T>
bool ParseBody(const httplib::Request& req, httplib::Response& res, T& record) {
    if (!CheckBody(req, res)) return false;
    engine::JsonReader reader(req.body);
    if (!engine::json::ReadDocument(reader, record)) {
        Warn(req.path + ": malformed body: " + reader.Error());
        Answer(res, 400, kBadRequest, "malformed body: " + reader.Error());
        return false;
    }
    return true;
}

}  // namespace gameserver
