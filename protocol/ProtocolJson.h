#pragma once
// Reading and writing whole wire records as JSON text.
//
//   ContentResponse response;
//   std::string error;
//   if (!FromJson(body, response, error)) { if (!error.empty()) log(error); return; }
//
// FromJson never throws. It fills `record` only when the whole text maps onto it; otherwise
// `record` is left as it was and the result is false, with `error` naming the first field that
// does not map (for example "field 'profile.resources.coins': expected an integer, found a string")
// or the syntax error. A text that is JSON null gives false with an empty `error` (an answer of
// null carries nothing and is not an error). Members the record does not know are ignored.

#include <string>
#include <string_view>

#include "engine/data/JsonFields.h"

template <class T>
bool FromJson(std::string_view text, T& record, std::string& error) {
    engine::JsonReader reader(text);
    error.clear();
    if (reader.Ok() && reader.IsNull()) return false;
    T parsed{};
    if (!engine::json::ReadDocument(reader, parsed)) {
        error = reader.Error();
        return false;
    }
    record = std::move(parsed);
    return true;
}

// The compact JSON text of `record`, every field written (an unset optional as null).
template <class T>
std::string ToJson(const T& record) {
    engine::JsonWriter writer;
    engine::json::WriteValue(writer, record);
    return writer.Text();
}
