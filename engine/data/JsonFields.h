#pragma once
// Field-by-field mapping of records onto JSON, written once for both directions.
//
// A record type R provides, found by argument-dependent lookup (in R's namespace):
//   void ReadJson(engine::JsonReader&, R&);          // reads R's members from the current object
//   void WriteJson(engine::JsonWriter&, const R&);   // writes R's members into the current object
// usually both from one template that lists the fields:
//   template <class IO, class T> void Fields(IO& io, T& r) {
//       engine::json::Field(io, "status", r.status);
//       engine::json::Field(io, "profile", r.profile);
//   }
//
// The wire rules these helpers keep:
// - Reading: an absent or null member leaves the field as it is (a freshly made record has zero,
//   false, empty); std::optional tells absent or null (empty optional) from present. A value of the
//   wrong kind, an integer outside its type's range (an enumeration's underlying type included) or
//   an integer-keyed map member whose name is not a decimal integer fails the reader with the field's
//   path. A null element of a list reads as the element type's zero value.
// - Writing: every field is written; an empty optional is written as null. Enumerations are written
//   as their numbers, integer-keyed maps as objects whose member names are the decimal keys.

#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/data/JsonReader.h"
#include "engine/data/JsonWriter.h"

namespace engine::json {

// --- reading -----------------------------------------------------------------------------------

template <class T>
void ReadValue(JsonReader& r, T& out);

inline void ReadScalar(JsonReader& r, bool& out) {
    r.Read(out);
}
inline void ReadScalar(JsonReader& r, double& out) {
    r.Read(out);
}
inline void ReadScalar(JsonReader& r, float& out) {
    r.Read(out);
}
inline void ReadScalar(JsonReader& r, std::string& out) {
    r.Read(out);
}

template <class T>
requires std::is_integral_v<T> &&(!std::same_as<T, bool>)void ReadScalar(JsonReader& r, T& out) {
    std::int64_t value = 0;
    if constexpr (std::is_unsigned_v<T> && sizeof(T) == 8) {
        r.ReadInteger(value, 0, std::numeric_limits<std::int64_t>::max());
    } else {
        r.ReadInteger(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    }
    if (r.Ok()) out = static_cast<T>(value);
}

template <class T>
requires std::is_enum_v<T>
void ReadScalar(JsonReader& r, T& out) {
    std::underlying_type_t<T> value{};
    ReadScalar(r, value);
    if (r.Ok()) out = static_cast<T>(value);  // values outside the named members are kept as numbers
}

template <class T>
void ReadScalar(JsonReader& r, std::optional<T>& out) {
    if (r.IsNull()) {
        out.reset();
        return;
    }
    T value{};
    ReadValue(r, value);
    if (r.Ok()) out = std::move(value);
}

// A list of integers read in one pass when every element fits (see JsonReader::ReadIntegerElements).
template <class T>
bool ReadIntegerList(JsonReader& r, std::vector<T>& out) {
    thread_local std::vector<std::int64_t> values;
    std::int64_t min = std::numeric_limits<T>::min(), max = std::numeric_limits<std::int64_t>::max();
    if constexpr (!(std::is_unsigned_v<T> && sizeof(T) == 8)) max = std::numeric_limits<T>::max();
    if (!r.ReadIntegerElements(values, min, max)) return false;
    out.assign(values.begin(), values.end());
    return true;
}

template <class T>
void ReadScalar(JsonReader& r, std::vector<T>& out) {
    if (!r.ExpectArray()) return;
    if constexpr (std::is_integral_v<T> && !std::same_as<T, bool>) {
        if (ReadIntegerList(r, out)) return;
    }
    const std::size_t n = r.Size();
    std::vector<T> list(n);
    for (std::size_t i = 0; i < n && r.Ok(); ++i) {
        r.EnterElement(i);
        ReadValue(r, list[i]);
        r.Leave();
    }
    if (r.Ok()) out = std::move(list);
}

template <class K, class T>
requires std::is_integral_v<K>
void ReadScalar(JsonReader& r, std::map<K, T>& out) {
    if (!r.ExpectObject()) return;
    std::map<K, T> map;
    for (std::string_view name : r.MemberNames()) {
        K key{};
        const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), key);
        if (ec != std::errc() || end != name.data() + name.size() || name.empty()) {
            r.Fail("member name '" + std::string(name) + "' is not a decimal integer key");
            return;
        }
        T value{};
        if (r.Enter(name)) {
            ReadValue(r, value);
            r.Leave();
        }
        if (!r.Ok()) return;
        map.insert_or_assign(key, std::move(value));
    }
    out = std::move(map);
}

// A record: ReadJson found by argument-dependent lookup.
template <class T>
requires std::is_class_v<T>
void ReadScalar(JsonReader& r, T& out) {
    if (r.ExpectObject()) ReadJson(r, out);
}

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

template <class T>
void ReadValue(JsonReader& r, T& out) {
    if (!r.Ok()) return;
    if constexpr (!kIsOptional<T>) {
        // null where a plain value stands reads as its zero value
        if (r.IsNull()) {
            out = T{};
            return;
        }
    }
    ReadScalar(r, out);
}

// Reads member `name` of the current object into `out`; absent or null leaves `out` as it is
// (an optional is reset by null).
template <class T>
void Field(JsonReader& r, std::string_view name, T& out) {
    if (!r.Ok()) return;
    if (!r.Enter(name)) return;
    ReadValue(r, out);
    r.Leave();
}

// Reads a whole document: the top level must be an object.
template <class T>
bool ReadDocument(JsonReader& r, T& out) {
    if (!r.Ok()) return false;
    ReadScalar(r, out);
    return r.Ok();
}

// --- writing -----------------------------------------------------------------------------------

inline void WriteValue(JsonWriter& w, bool value) {
    w.Bool(value);
}
inline void WriteValue(JsonWriter& w, double value) {
    w.Double(value);
}
inline void WriteValue(JsonWriter& w, float value) {
    w.Float(value);
}
inline void WriteValue(JsonWriter& w, const std::string& value) {
    w.String(value);
}

template <class T>
requires std::is_integral_v<T> &&(!std::same_as<T, bool>)void WriteValue(JsonWriter& w, T value) {
    w.Int(static_cast<std::int64_t>(value));
}

template <class T>
requires std::is_enum_v<T>
void WriteValue(JsonWriter& w, T value) {
    w.Int(static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(value)));
}

template <class T>
void WriteValue(JsonWriter& w, const std::optional<T>& value);
template <class T>
void WriteValue(JsonWriter& w, const std::vector<T>& list);
template <class K, class T>
void WriteValue(JsonWriter& w, const std::map<K, T>& map);

template <class T>
requires std::is_class_v<T>
void WriteValue(JsonWriter& w, const T& record) {
    // The member names of T's objects, escaped and put in order once for the whole program.
    static JsonRecordLayout layout;
    w.BeginRecord(layout);
    WriteJson(w, record);
    w.EndObject();
}

template <class T>
void WriteValue(JsonWriter& w, const std::optional<T>& value) {
    if (value) {
        WriteValue(w, *value);
    } else {
        w.Null();
    }
}

template <class T>
void WriteValue(JsonWriter& w, const std::vector<T>& list) {
    w.BeginArray();
    for (const auto& item : list) WriteValue(w, item);
    w.EndArray();
}

template <class K, class T>
void WriteValue(JsonWriter& w, const std::map<K, T>& map) {
    w.BeginObject();
    for (const auto& [key, value] : map) {
        w.Key(std::to_string(key));
        WriteValue(w, value);
    }
    w.EndObject();
}

template <class T>
void Field(JsonWriter& w, std::string_view name, const T& value) {
    w.Key(name);
    WriteValue(w, value);
}

}  // namespace engine::json
