#include "engine/data/JsonReader.h"

#include <simdjson.h>

#include <cmath>
#include <limits>

#include "engine/data/JsonNumbers.h"

namespace engine {

namespace dom = simdjson::dom;

// The parsed document (simdjson's tape) and the path of nodes from the root to the current one.
// An array node remembers the element last entered, so reading a list in order costs one step per
// element rather than a walk from its start.
struct JsonReader::Document {
    struct Frame {
        dom::element node;
        JsonKind kind = JsonKind::Null;  // Null too for an element past the end of its list
        // For a list: its end and the element last entered.
        dom::array::iterator cursor, end;
        std::size_t cursorIndex = std::numeric_limits<std::size_t>::max();
        JsonKind Kind() const { return kind; }
    };
    static Frame FrameOf(dom::element node);

    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    std::unique_ptr<dom::parser> parser;
    std::vector<Frame> frames;
};

namespace {

// A parser keeps its buffers from one document to the next, and making them again (with the page
// faults of fresh memory) costs more than parsing a document of a few kilobytes: each thread keeps
// a few parsers it has used, except those grown for very large documents.
constexpr std::size_t kIdleParsers = 4;
constexpr std::size_t kLargestKeptCapacity = std::size_t{4} << 20;

std::vector<std::unique_ptr<dom::parser>>& IdleParsers() {
    thread_local std::vector<std::unique_ptr<dom::parser>> idle;
    return idle;
}

}  // namespace

JsonReader::Document::Document() {
    auto& idle = IdleParsers();
    if (idle.empty()) {
        parser = std::make_unique<dom::parser>();
    } else {
        parser = std::move(idle.back());
        idle.pop_back();
    }
}

JsonReader::Document::~Document() {
    frames.clear();
    auto& idle = IdleParsers();
    if (parser && idle.size() < kIdleParsers && parser->capacity() <= kLargestKeptCapacity)
        idle.push_back(std::move(parser));
}

namespace {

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

JsonKind KindOf(const dom::element& e) {
    switch (e.type()) {
        case dom::element_type::BOOL:
            return JsonKind::Bool;
        case dom::element_type::INT64:
        case dom::element_type::UINT64:
            return JsonKind::Integer;
        case dom::element_type::DOUBLE:
            return JsonKind::Float;
        case dom::element_type::STRING:
            return JsonKind::String;
        case dom::element_type::ARRAY:
            return JsonKind::Array;
        case dom::element_type::OBJECT:
            return JsonKind::Object;
        case dom::element_type::NULL_VALUE:
            break;
    }
    return JsonKind::Null;
}

}  // namespace

JsonReader::Document::Frame JsonReader::Document::FrameOf(dom::element node) {
    Frame f;
    f.node = node;
    f.kind = KindOf(node);
    return f;
}

namespace {

std::string Expected(std::string_view what, JsonKind found) {
    return "expected " + std::string(what) + ", found " + std::string(ToString(found));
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
    dom::element root;
    const simdjson::error_code error = _document->parser->parse(text.data(), text.size()).get(root);
    if (error) {
        _error = "parse error: " + ValidUtf8(simdjson::error_message(error));
        return;
    }
    _document->frames.push_back(Document::FrameOf(root));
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
    if (!Ok() || _document->frames.empty()) return JsonKind::Null;
    return _document->frames.back().Kind();
}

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
    if (!Ok() || Kind() != JsonKind::Object) return false;
    dom::object members;
    if (_document->frames.back().node.get_object().get(members)) return false;
    // A name given twice counts by its last value.
    bool found = false;
    dom::element value;
    for (const dom::key_value_pair& member : members)
        if (member.key == name) {
            value = member.value;
            found = true;
        }
    if (!found || value.type() == dom::element_type::NULL_VALUE) return false;
    _document->frames.push_back(Document::FrameOf(value));
    _path.push_back({name, 0, false});
    return true;
}

void JsonReader::EnterElement(std::size_t index) {
    // Always pushes, so that the caller's Leave stays balanced even after a failure.
    Document::Frame next;
    if (Ok() && Kind() == JsonKind::Array) {
        Document::Frame& list = _document->frames.back();
        if (list.cursorIndex == std::numeric_limits<std::size_t>::max() || index < list.cursorIndex) {
            dom::array elements;
            if (!list.node.get_array().get(elements)) {
                list.cursor = elements.begin();
                list.end = elements.end();
                list.cursorIndex = 0;
            }
        }
        while (list.cursorIndex < index && list.cursor != list.end) {
            ++list.cursor;
            ++list.cursorIndex;
        }
        if (list.cursorIndex == index && list.cursor != list.end) next = Document::FrameOf(*list.cursor);
    }
    _document->frames.push_back(next);
    _path.push_back({{}, index, true});
}

void JsonReader::Leave() {
    if (_document->frames.size() > 1) _document->frames.pop_back();
    if (!_path.empty()) _path.pop_back();
}

std::size_t JsonReader::Size() const {
    if (!Ok()) return 0;
    const Document::Frame& f = _document->frames.back();
    switch (f.Kind()) {
        case JsonKind::Array: {
            dom::array elements;
            return f.node.get_array().get(elements) ? 0 : elements.size();
        }
        case JsonKind::Object: {
            dom::object members;
            return f.node.get_object().get(members) ? 0 : members.size();
        }
        default:
            return 0;
    }
}

std::vector<std::string_view> JsonReader::MemberNames() const {
    std::vector<std::string_view> names;
    if (!Ok() || Kind() != JsonKind::Object) return names;
    dom::object members;
    if (_document->frames.back().node.get_object().get(members)) return names;
    names.reserve(members.size());
    for (const dom::key_value_pair& member : members) names.push_back(member.key);
    return names;
}

void JsonReader::Read(bool& out) {
    if (!Ok()) return;
    const JsonKind kind = Kind();
    if (kind == JsonKind::Bool) {
        out = _document->frames.back().node.get_bool().value_unsafe();
        return;
    }
    Fail(Expected("a boolean", kind));
}

void JsonReader::Read(double& out) {
    if (!Ok()) return;
    const JsonKind kind = Kind();
    if (kind == JsonKind::Integer || kind == JsonKind::Float) {
        // get_double converts integers too (as nlohmann does, rounding past 2^53).
        out = _document->frames.back().node.get_double().value_unsafe();
        return;
    }
    Fail(Expected("a number", kind));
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
    const JsonKind kind = Kind();
    if (kind == JsonKind::String) {
        out = _document->frames.back().node.get_string().value_unsafe();
        return;
    }
    Fail(Expected("a string", kind));
}

void JsonReader::ReadInteger(std::int64_t& out, std::int64_t min, std::int64_t max) {
    if (!Ok()) return;
    const Document::Frame& f = _document->frames.back();
    const auto outOfRange = [&] {
        Fail("number out of range [" + std::to_string(min) + ", " + std::to_string(max) + "]");
    };
    const JsonKind kind = f.Kind();
    if (kind == JsonKind::Integer && f.node.type() == dom::element_type::UINT64) {
        const std::uint64_t value = f.node.get_uint64().value_unsafe();
        if (value > static_cast<std::uint64_t>(max)) return outOfRange();
        out = static_cast<std::int64_t>(value);
        return;
    }
    if (kind == JsonKind::Integer) {
        const std::int64_t value = f.node.get_int64().value_unsafe();
        if (value < min || value > max) return outOfRange();
        out = value;
        return;
    }
    if (kind == JsonKind::Float) {
        // A whole number written with a fraction part (3.0) is still that integer.
        const double value = f.node.get_double().value_unsafe();
        if (std::trunc(value) != value) return Fail(Expected("an integer", JsonKind::Float));
        // Compared as an integer: max as a double may round up past the range (INT64_MAX does).
        const auto whole = WholeInt64(value);
        if (!whole || *whole < min || *whole > max) return outOfRange();
        out = *whole;
        return;
    }
    Fail(Expected("an integer", kind));
}

}  // namespace engine
