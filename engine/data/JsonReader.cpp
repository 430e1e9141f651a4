/*
 * Parses a JSON text once with simdjson, then lets a caller move over the parsed tape one node at
 * a time and copy scalars out with kind and range checks. The constructor pushes a frame for the
 * root once parsing succeeds; Enter and EnterElement push a frame and a path segment together, and
 * the reads look at the last frame. Path turns the segments into the location that Fail puts
 * before its message. A non-empty _error is the failed state the methods share: they test it
 * before touching the tape, which also covers a failed parse, where the tape pointer was never
 * set.
 */
#include "engine/data/JsonReader.h"

#include <simdjson.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/data/JsonNumbers.h"

namespace engine {

namespace dom = simdjson::dom;

// The reader walks simdjson's tape directly: one 64-bit word per node (its kind in the top byte),
// numbers followed by a word with their value, strings pointing into the string buffer (a 32-bit
// length, then the bytes), lists and objects holding the index just past their closing word and
// the count of their elements. Nodes are tape indices, so moving around costs no more than
// reading a word.
struct JsonReader::Document {
    using Frame = JsonReader::Frame;
    Frame FrameOf(std::size_t node) const;

    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    char Type(std::size_t i) const { return static_cast<char>(tape[i] >> 56); }
    std::uint64_t Payload(std::size_t i) const { return tape[i] & 0x00FFFFFFFFFFFFFFull; }
    template <class T>
    T Next(std::size_t i) const {
        // The value word holds the raw bits of the number, so they are copied rather than
        // converted; T has to match the node's type ('l' signed, 'u' unsigned, 'd' double).
        T value;
        std::memcpy(&value, &tape[i + 1], sizeof value);
        return value;
    }
    // The view points into the parser's string buffer and ends with this Document: the parser may
    // then go back to the idle list and be filled with another text.
    std::string_view String(std::size_t i) const {
        const std::uint8_t* at = strings + Payload(i);
        std::uint32_t length;
        std::memcpy(&length, at, sizeof length);
        return {reinterpret_cast<const char*>(at) + sizeof length, length};
    }
    // The index just past node i (its closing word for a list or an object).
    std::size_t After(std::size_t i) const {
        switch (Type(i)) {
            case '[':
            case '{':
                // Narrowing to 32 bits drops the type byte and the element count above the index.
                // For the text [1,2] the list is at 1, its numbers take 2-3 and 4-5, the closing
                // word is at 6, so After gives 7 and End gives 6.
                return static_cast<std::uint32_t>(tape[i]);
            case 'l':
            case 'u':
            case 'd':
                return i + 2;
            default:
                return i + 1;
        }
    }
    // The index of the closing word of list or object i.
    std::size_t End(std::size_t i) const { return static_cast<std::uint32_t>(tape[i]) - 1; }
    // Elements of a list, members of an object.
    std::size_t Count(std::size_t i) const {
        // The count has only 24 bits, so 0xFFFFFF may mean that many or more; only then are the
        // elements counted by walking them.
        constexpr std::size_t kSaturated = 0xFFFFFF;
        const std::size_t count = (tape[i] >> 32) & kSaturated;
        if (count < kSaturated) return count;
        std::size_t n = 0;
        const bool object = Type(i) == '{';
        // In an object k stands on a key, which takes one word, so its value is at k + 1 and the
        // next key comes just after that value.
        for (std::size_t k = i + 1, end = End(i); k < end; ++n) k = After(object ? k + 1 : k);
        return n;
    }

    // Owns the memory that tape and strings point into.
    std::unique_ptr<dom::parser> parser;
    const std::uint64_t* tape = nullptr;
    const std::uint8_t* strings = nullptr;
};

namespace {

// A parser keeps its buffers from one document to the next, and making them again (with the page
// faults of fresh memory) costs more than parsing a document of a few kilobytes: each thread keeps
// a few parsers it has used, except those grown for very large documents.
constexpr std::size_t kIdleParsers = 4;
constexpr std::size_t kLargestKeptCapacity = std::size_t{4} << 20;

// Being thread_local, the list needs no lock. A parser joins the list of the thread that destroys
// the reader, which need not be the one that made it.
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
        // The length test comes first so that the continuation bytes read below are within the
        // text.
        bool ok = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; ok && k < length; ++k)
            ok = (static_cast<unsigned char>(text[i + k]) >> 6) == 0x2;
        if (ok && length > 1) {
            // No overlong forms, no surrogates, nothing above U+10FFFF.
            std::uint32_t cp = c & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            // Indexed by sequence length: the smallest code point that needs that many bytes.
            static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
            ok = cp >= kMin[length] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        }
        if (ok) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += '?';
            // Skips a single byte rather than the claimed length, so a valid character right after
            // a broken lead byte is kept.
            ++i;
        }
    }
    return out;
}

JsonKind KindOfType(char type) {
    switch (type) {
        case 't':
        case 'f':
            return JsonKind::Bool;
        case 'l':
        case 'u':
            return JsonKind::Integer;
        case 'd':
            return JsonKind::Float;
        case '"':
            return JsonKind::String;
        case '[':
            return JsonKind::Array;
        case '{':
            return JsonKind::Object;
        default:
            return JsonKind::Null;
    }
}

}  // namespace

JsonReader::Frame JsonReader::Document::FrameOf(std::size_t node) const {
    Frame f;
    f.node = node;
    f.kind = KindOfType(Type(node));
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
    // A failure leaves _frames empty; Kind answers Null in that state, and the non-empty _error
    // keeps the other methods off the tape.
    const simdjson::error_code error = _document->parser->parse(text.data(), text.size()).get(root);
    if (error) {
        _error = "parse error: " + ValidUtf8(simdjson::error_message(error));
        return;
    }
    Document& d = *_document;
    // Taken only after parsing, since the parser may allocate its buffers anew to fit the text.
    d.tape = d.parser->doc.tape.get();
    d.strings = d.parser->doc.string_buf.get();
    // The tape opens with its root word; the document's value follows it.
    _frames.push_back(d.FrameOf(1));
}

JsonReader::~JsonReader() = default;

// Joins the segments from the root down: member "a", element 0, member "b" give "a[0].b". A dot is
// written only before a name that has something in front of it.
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
    // The whole text is cleaned, not just the message, because the path contains names as the
    // caller gave them. The fixed prefix keeps _error non-empty even for an empty message, so Ok
    // turns false.
    _error = ValidUtf8("field '" + Path() + "': " + std::string(message));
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

// The path segment keeps a view of `name`, not a copy, so its characters must stay alive until the
// matching Leave.
bool JsonReader::Enter(std::string_view name) {
    if (!Ok() || Kind() != JsonKind::Object) return false;
    const Document& d = *_document;
    const std::size_t object = _frames.back().node;
    // A name given twice counts by its last value.
    std::size_t value = 0;
    // Runs through all members without stopping at a match, so a later duplicate replaces an
    // earlier one. Each lookup therefore costs a step per member.
    for (std::size_t key = object + 1, end = d.End(object); key < end; key = d.After(key + 1))
        if (d.String(key) == name) value = key + 1;
    // Index 0 is the tape's root word and never a member's value, so it can stand for "not found".
    // With duplicates the last one decides here too: {"a":1,"a":null} counts as null.
    if (value == 0 || d.Type(value) == 'n') return false;
    _frames.push_back(d.FrameOf(value));
    _path.push_back({name, 0, false});
    return true;
}

void JsonReader::EnterElement(std::size_t index) {
    // Always pushes, so that the caller's Leave stays balanced even after a failure.
    Document& d = *_document;
    Frame next;
    if (Ok() && Kind() == JsonKind::Array) {
        Frame& list = _frames.back();
        // The tape can only be walked forwards, so a first visit or a smaller index starts again
        // at the first element. After element 2, entering 3 takes one step, while entering 1
        // restarts.
        if (list.cursorIndex == static_cast<std::size_t>(-1) || index < list.cursorIndex) {
            list.cursor = list.node + 1;
            list.cursorIndex = 0;
        }
        const std::size_t end = d.End(list.node);
        while (list.cursorIndex < index && list.cursor < end) {
            list.cursor = d.After(list.cursor);
            ++list.cursorIndex;
        }
        // Otherwise `next` keeps its defaults, kind Null and node 0. Node 0 is the root word,
        // which the scalar reads reject as a wrong kind.
        if (list.cursorIndex == index && list.cursor < end) next = d.FrameOf(list.cursor);
    }
    // `list` refers into _frames and may dangle once this push makes the vector grow, so the
    // cursor has to be updated before it.
    _frames.push_back(next);
    _path.push_back({{}, index, true});
}

std::size_t JsonReader::Size() const {
    if (!Ok()) return 0;
    const Frame& f = _frames.back();
    const JsonKind kind = f.kind;
    return kind == JsonKind::Array || kind == JsonKind::Object ? _document->Count(f.node) : 0;
}

// The views point into the parsed document and must not outlive the reader. A name given twice is
// listed twice.
std::vector<std::string_view> JsonReader::MemberNames() const {
    std::vector<std::string_view> names;
    if (!Ok() || Kind() != JsonKind::Object) return names;
    const Document& d = *_document;
    const std::size_t object = _frames.back().node;
    names.reserve(d.Count(object));
    for (std::size_t key = object + 1, end = d.End(object); key < end; key = d.After(key + 1))
        names.push_back(d.String(key));
    return names;
}

void JsonReader::Read(bool& out) {
    if (!Ok()) return;
    const JsonKind kind = Kind();
    if (kind == JsonKind::Bool) {
        out = _document->Type(_frames.back().node) == 't';
        return;
    }
    Fail(Expected("a boolean", kind));
}

void JsonReader::Read(double& out) {
    if (!Ok()) return;
    const JsonKind kind = Kind();
    const Document& d = *_document;
    const std::size_t node = _frames.back().node;
    // Integers convert too (as nlohmann does, rounding past 2^53).
    switch (d.Type(node)) {
        case 'd':
            out = d.Next<double>(node);
            return;
        case 'l':
            out = static_cast<double>(d.Next<std::int64_t>(node));
            return;
        case 'u':
            out = static_cast<double>(d.Next<std::uint64_t>(node));
            return;
        default:
            break;
    }
    Fail(Expected("a number", kind));
}

void JsonReader::Read(float& out) {
    double value = 0;
    Read(value);
    if (!Ok()) return;
    // Checked before narrowing, because converting a double beyond the float range is undefined.
    // 1e39 fails here and leaves `out` as it was.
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
        out = _document->String(_frames.back().node);
        return;
    }
    Fail(Expected("a string", kind));
}

bool JsonReader::ReadIntegerElements(std::vector<std::int64_t>& out, std::int64_t min, std::int64_t max) {
    if (!Ok() || Kind() != JsonKind::Array) return false;
    const Document& d = *_document;
    const std::size_t list = _frames.back().node;
    const std::size_t end = d.End(list);
    out.clear();
    for (std::size_t i = list + 1; i < end;) {
        std::int64_t value = 0;
        switch (d.Type(i)) {
            case 'l':
                value = d.Next<std::int64_t>(i);
                if (value < min || value > max) return false;
                i += 2;
                break;
            case 'u': {
                const auto big = d.Next<std::uint64_t>(i);
                // A negative max is ruled out first: cast to unsigned, -1 would become the largest
                // value and let everything through.
                if (max < 0 || big > static_cast<std::uint64_t>(max)) return false;
                value = static_cast<std::int64_t>(big);
                i += 2;
                break;
            }
            case 'n':
                // A null takes one word, not two, and `value` is still 0 from its initialisation.
                ++i;
                break;
            default:
                return false;
        }
        out.push_back(value);
    }
    return true;
}

void JsonReader::ReadInteger(std::int64_t& out, std::int64_t min, std::int64_t max) {
    if (!Ok()) return;
    const Document& d = *_document;
    const std::size_t node = _frames.back().node;
    const auto outOfRange = [&] {
        Fail("number out of range [" + std::to_string(min) + ", " + std::to_string(max) + "]");
    };
    switch (d.Type(node)) {
        case 'u': {
            const auto value = d.Next<std::uint64_t>(node);
            if (value > static_cast<std::uint64_t>(max)) return outOfRange();
            out = static_cast<std::int64_t>(value);
            return;
        }
        case 'l': {
            const auto value = d.Next<std::int64_t>(node);
            if (value < min || value > max) return outOfRange();
            out = value;
            return;
        }
        case 'd': {
            // A whole number written with a fraction part (3.0) is still that integer.
            const auto value = d.Next<double>(node);
            // 2.5 truncates to 2 and is refused as a number with a fraction; 3.0 equals its
            // truncation and goes on to the range check.
            if (std::trunc(value) != value) return Fail(Expected("an integer", JsonKind::Float));
            // Compared as an integer: max as a double may round up past the range (INT64_MAX does).
            const auto whole = WholeInt64(value);
            // An empty result from WholeInt64 is reported as out of range, and must be tested
            // before `whole` is dereferenced.
            if (!whole || *whole < min || *whole > max) return outOfRange();
            out = *whole;
            return;
        }
        default:
            break;
    }
    Fail(Expected("an integer", Kind()));
}

}  // namespace engine
