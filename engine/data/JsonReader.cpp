#include "engine/data/JsonReader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/data/JsonNumbers.h"

namespace engine {

using nlohmann::json;

struct JsonReader::Document {
    json root;
};

namespace {
const json& Node(const void* p) {
    return *static_cast<const json*>(p);
}

// `text` with every byte that does not belong to a well-formed UTF-8 sequence replaced by '?'. The
// parser's messages quote the bytes last read, which may be cut inside a sequence or not be text at
// all; the error text must stay printable and fit a strict JSON writer.
std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80           ? 1
                             : (c >> 5) == 0x6  ? 2
                             : (c >> 4) == 0xE  ? 3
                             : (c >> 3) == 0x1E ? 4
                                                : 0;
        bool ok = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; ok && k < length; ++k)
            ok = (static_cast<unsigned char>(text[i + k]) >> 6) == 0x2;
        if (ok && length > 1) {
            // No overlong forms, no surrogates, nothing above U+10FFFF.
            std::uint32_t cp = c & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
            ok = cp >= kMin[length] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        }
        if (ok) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += '?';
            ++i;
        }
    }
    return out;
}

JsonKind KindOf(const json& j) {
    switch (j.type()) {
        case json::value_t::boolean:
            return JsonKind::Bool;
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return JsonKind::Integer;
        case json::value_t::number_float:
            return JsonKind::Float;
        case json::value_t::string:
            return JsonKind::String;
        case json::value_t::array:
            return JsonKind::Array;
        case json::value_t::object:
            return JsonKind::Object;
        default:
            return JsonKind::Null;
    }
}
}  // namespace

std::string_view ToString(JsonKind kind) {
    switch (kind) {
        case JsonKind::Null:
            return "null";
        case JsonKind::Bool:
            return "a boolean";
        case JsonKind::Integer:
            return "an integer";
        case JsonKind::Float:
            return "a number with a fraction";
        case JsonKind::String:
            return "a string";
        case JsonKind::Array:
            return "a list";
        case JsonKind::Object:
            return "an object";
    }
    return "?";
}

JsonReader::JsonReader(std::string_view text) : _document(std::make_unique<Document>()) {
    try {
        _document->root = json::parse(text.begin(), text.end());
        _nodes.push_back(&_document->root);
    } catch (const json::exception& e) {
        _error = ValidUtf8(e.what());
    }
}

JsonReader::~JsonReader() = default;

std::string JsonReader::Path() const {
    std::string path;
    for (const auto& s : _path) {
        if (s.isIndex) {
            path += '[';
            path += std::to_string(s.index);
            path += ']';
        } else {
            if (!path.empty()) path += '.';
            path += s.name;
        }
    }
    return path.empty() ? std::string("(document)") : path;
}

void JsonReader::Fail(std::string_view message) {
    if (!Ok()) return;
    _error = ValidUtf8("field '" + Path() + "': " + std::string(message));
}

JsonKind JsonReader::Kind() const {
    if (!Ok() || _nodes.empty()) return JsonKind::Null;
    return KindOf(Node(_nodes.back()));
}

namespace {
std::string Expected(std::string_view what, JsonKind found) {
    return "expected " + std::string(what) + ", found " + std::string(ToString(found));
}
}  // namespace

bool JsonReader::ExpectObject() {
    if (!Ok()) return false;
    const JsonKind kind = Kind();
    if (kind == JsonKind::Object) return true;
    Fail(Expected("an object", kind));
    return false;
}

bool JsonReader::ExpectArray() {
    if (!Ok()) return false;
    const JsonKind kind = Kind();
    if (kind == JsonKind::Array) return true;
    Fail(Expected("a list", kind));
    return false;
}

bool JsonReader::Enter(std::string_view name) {
    if (!Ok()) return false;
    const json& node = Node(_nodes.back());
    if (!node.is_object()) return false;
    const auto& members = node.get_ref<const json::object_t&>();
    const auto it = members.find(name);
    if (it == members.end() || it->second.is_null()) return false;
    _nodes.push_back(&it->second);
    _path.push_back({name, 0, false});
    return true;
}

void JsonReader::EnterElement(std::size_t index) {
    // Always pushes, so that the caller's Leave stays balanced even after a failure.
    const void* next = nullptr;
    if (Ok()) {
        const json& node = Node(_nodes.back());
        if (node.is_array() && index < node.size()) next = &node[index];
    }
    if (!next) {
        static const json null;
        next = &null;
    }
    _nodes.push_back(next);
    _path.push_back({{}, index, true});
}

void JsonReader::Leave() {
    if (_nodes.size() > 1) _nodes.pop_back();
    if (!_path.empty()) _path.pop_back();
}

std::size_t JsonReader::Size() const {
    if (!Ok()) return 0;
    const json& node = Node(_nodes.back());
    return node.is_array() || node.is_object() ? node.size() : 0;
}

std::vector<std::string_view> JsonReader::MemberNames() const {
    std::vector<std::string_view> names;
    if (!Ok()) return names;
    const json& node = Node(_nodes.back());
    if (!node.is_object()) return names;
    names.reserve(node.size());
    for (const auto& [key, value] : node.get_ref<const json::object_t&>()) names.emplace_back(key);
    return names;
}

void JsonReader::Read(bool& out) {
    if (!Ok()) return;
    const json& node = Node(_nodes.back());
    if (node.is_boolean()) {
        out = node.get<bool>();
        return;
    }
    Fail(Expected("a boolean", KindOf(node)));
}

void JsonReader::Read(double& out) {
    if (!Ok()) return;
    const json& node = Node(_nodes.back());
    if (node.is_number()) {
        out = node.get<double>();
        return;
    }
    Fail(Expected("a number", KindOf(node)));
}

void JsonReader::Read(float& out) {
    double value = 0;
    Read(value);
    if (!Ok()) return;
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        Fail("number out of range for a float");
        return;
    }
    out = static_cast<float>(value);
}

void JsonReader::Read(std::string& out) {
    if (!Ok()) return;
    const json& node = Node(_nodes.back());
    if (node.is_string()) {
        out = node.get_ref<const std::string&>();
        return;
    }
    Fail(Expected("a string", KindOf(node)));
}

void JsonReader::ReadInteger(std::int64_t& out, std::int64_t min, std::int64_t max) {
    if (!Ok()) return;
    const json& node = Node(_nodes.back());
    const auto outOfRange = [&] {
        Fail("number out of range [" + std::to_string(min) + ", " + std::to_string(max) + "]");
    };
    if (node.is_number_unsigned()) {
        const auto value = node.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(max)) return outOfRange();
        out = static_cast<std::int64_t>(value);
        return;
    }
    if (node.is_number_integer()) {
        const auto value = node.get<std::int64_t>();
        if (value < min || value > max) return outOfRange();
        out = value;
        return;
    }
    if (node.is_number_float()) {
        // A whole number written with a fraction part (3.0) is still that integer.
        const double value = node.get<double>();
        if (std::trunc(value) != value) return Fail(Expected("an integer", JsonKind::Float));
        // Compared as an integer: max as a double may round up past the range (INT64_MAX does).
        const auto whole = WholeInt64(value);
        if (!whole || *whole < min || *whole > max) return outOfRange();
        out = *whole;
        return;
    }
    Fail(Expected("an integer", KindOf(node)));
}

}  // namespace engine
