// The JSON reader and the field mapping on any text: nothing throws, nothing misbehaves, every node
// can be walked, and a typed read either fills the record or fails with a message.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/JsonFields.h"
#include "engine/data/JsonReader.h"
#include "fuzz/FuzzInput.h"

namespace {

enum class Small : std::uint8_t { A, B };

// A record with one field for each kind of typed read: narrow, wide, signed and unsigned integers,
// both float sizes, an enum and several containers.
struct Probe {
    std::int8_t i8 = 0;
    std::uint16_t u16 = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    std::string s;
    Small e{};
    std::optional<std::int32_t> opt;
    std::vector<std::int64_t> list;
    // Integer keys, although JSON member names are text, so the keys need converting too.
    std::map<std::int32_t, std::string> map;
    // Combines two levels of list with elements that may be absent.
    std::vector<std::vector<std::optional<float>>> nested;
};

template <class IO, class R>
void Fields(IO& io, R& r) {
    engine::json::Field(io, "i8", r.i8);
    engine::json::Field(io, "u16", r.u16);
    engine::json::Field(io, "i32", r.i32);
    engine::json::Field(io, "u32", r.u32);
    engine::json::Field(io, "i64", r.i64);
    engine::json::Field(io, "u64", r.u64);
    engine::json::Field(io, "f", r.f);
    engine::json::Field(io, "d", r.d);
    engine::json::Field(io, "b", r.b);
    engine::json::Field(io, "s", r.s);
    engine::json::Field(io, "e", r.e);
    engine::json::Field(io, "opt", r.opt);
    engine::json::Field(io, "list", r.list);
    engine::json::Field(io, "map", r.map);
    engine::json::Field(io, "nested", r.nested);
}

// The overload for Probe through which ReadDocument reaches the field list.
void ReadJson(engine::JsonReader& reader, Probe& record) {
    Fields(reader, record);
}

// Visits every node, reading each scalar as its own kind and as an integer.
void Walk(engine::JsonReader& reader, int depth) {
    // The root is depth 0, so nodes nested more than 64 levels down are not visited, which bounds
    // the recursion. A failed reader is not walked any further.
    if (!reader.Ok() || depth > 64) return;
    switch (reader.Kind()) {
        case engine::JsonKind::Object:
            for (std::string_view name : reader.MemberNames()) {
                // Leave is called only after an Enter that succeeded, so the reader is back at
                // this object before the next name.
                if (reader.Enter(name)) {
                    Walk(reader, depth + 1);
                    reader.Leave();
                }
            }
            break;
        case engine::JsonKind::Array:
            for (std::size_t i = 0, n = reader.Size(); i < n; ++i) {
                reader.EnterElement(i);
                Walk(reader, depth + 1);
                reader.Leave();
            }
            break;
        case engine::JsonKind::Bool: {
            bool value = false;
            reader.Read(value);
            break;
        }
        case engine::JsonKind::String: {
            std::string value;
            reader.Read(value);
            break;
        }
        case engine::JsonKind::Integer:
        case engine::JsonKind::Float: {
            // Each number is read in three ways whatever its kind, so whole numbers meet the float
            // reads and fractions meet the integer read.
            double d = 0;
            reader.Read(d);
            float f = 0;
            reader.Read(f);
            std::int64_t value = 0;
            // The narrow range puts ordinary values such as 5000 outside the bounds.
            reader.ReadInteger(value, -1000, 1000);
            break;
        }
        case engine::JsonKind::Null:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzz::Text(data, size);
    {
        engine::JsonReader reader(text);
        Walk(reader, 0);
        if (!reader.Ok() && reader.Error().empty()) __builtin_trap();  // a failure always says why
    }
    // A fresh reader, so a failure during the walk does not carry over into the typed read.
    engine::JsonReader reader(text);
    Probe probe;
    const bool read = engine::json::ReadDocument(reader, probe);
    // The returned result must agree with the reader's own state, and a failed read must leave a
    // message. The trap ends the process, which makes the fuzzer report the input.
    if (read != reader.Ok() || (!read && reader.Error().empty())) __builtin_trap();
    return 0;
}
