#pragma once
// A cursor over a parsed JSON document, made for mapping records field by field.
//
//   engine::JsonReader reader(text);
//   if (reader.Enter("status")) { reader.Read(status); reader.Leave(); }
//   if (!reader.Ok()) log(reader.Error());
//
// The reader never throws. The first failure (a syntax error, a value of the wrong kind, a number
// outside the range of the target type) is kept with the path of the node where it happened, for
// example "profile.p_levels.3.rounds[0][2]: expected a string, found a number"; every read after a
// failure does nothing. The error text is always valid UTF-8 (bytes of the input that are not
// are shown as '?'), so it may be logged or sent on as it is.
//
// A member named twice counts by its last value.
//
// Absent and null are told apart from present: Enter() returns false for a member that is absent or
// null, and IsNull() tells a null node. Members the caller never asks for are ignored.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class JsonKind { Null, Bool, Integer, Float, String, Array, Object };

std::string_view ToString(JsonKind kind);

class JsonReader {
  public:
    // Parses `text`. A syntax error (an empty or cut text included) fails the reader.
    explicit JsonReader(std::string_view text);
    ~JsonReader();
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    bool Ok() const { return _error.empty(); }
    const std::string& Error() const { return _error; }
    // Fails the reader with `message` about the current node (the first failure wins).
    void Fail(std::string_view message);

    // The kind of the current node (Null after a failure).
    JsonKind Kind() const { return !Ok() || _frames.empty() ? JsonKind::Null : _frames.back().kind; }
    bool IsNull() const { return Kind() == JsonKind::Null; }

    // Fails unless the current node is of that kind.
    bool ExpectObject();
    bool ExpectArray();

    // Moves to member `name` of the current object node. Returns false and stays when the current
    // node is not an object, or the member is absent or null. Every true Enter needs a Leave.
    bool Enter(std::string_view name);
    // Moves to element `index` of the current array node (index < Size()).
    void EnterElement(std::size_t index);
    void Leave() {
        if (_frames.size() > 1) _frames.pop_back();
        if (!_path.empty()) _path.pop_back();
    }

    // Number of elements of an array node or members of an object node; 0 otherwise.
    std::size_t Size() const;
    // Member names of an object node, in the document's order.
    std::vector<std::string_view> MemberNames() const;

    // Scalars at the current node. A number with a fraction does not fit an integer; null is not
    // a value (callers test IsNull first when null is allowed).
    void Read(bool& out);
    void Read(double& out);
    void Read(float& out);
    void Read(std::string& out);
    // An integer in [min, max].
    void ReadInteger(std::int64_t& out, std::int64_t min, std::int64_t max);
    // All elements of the current list node at once, when each is an integer in [min, max] or null
    // (read as 0): `out` then holds them in order. Otherwise (an element of another kind, outside the
    // range or written with a fraction) returns false and changes nothing, not even the reader's
    // state; reading element by element then names the element that does not fit.
    bool ReadIntegerElements(std::vector<std::int64_t>& out, std::int64_t min, std::int64_t max);

  private:
    struct Segment {
        std::string_view name;
        std::size_t index;
        bool isIndex;
    };

    std::string Path() const;

    // A node on the way from the root to the current one. A list remembers the element last
    // entered, so reading it in order costs one step per element rather than a walk from its start.
    struct Frame {
        std::size_t node = 0;            // its index in the parsed document
        JsonKind kind = JsonKind::Null;  // Null too for an element past the end of its list
        std::size_t cursor = 0;          // for a list: the element last entered and its position
        std::size_t cursorIndex = static_cast<std::size_t>(-1);
    };

    struct Document;  // the parser with the parsed text
    std::unique_ptr<Document> _document;
    std::vector<Frame> _frames;
    std::vector<Segment> _path;
    std::string _error;
};

}  // namespace engine
