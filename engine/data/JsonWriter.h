#pragma once
// Writes a JSON text value by value, straight into a string, for writing records field by field.
//
//   engine::JsonWriter writer;
//   writer.BeginObject();
//   writer.Key("match_id"); writer.String("...");
//   writer.Key("nickname"); writer.Null();
//   writer.EndObject();
//   std::string text = writer.Take();
//
// Every Begin needs its End; a value inside an object needs its Key first. The text is compact and
// does not depend on the order the members are given in: the members of an object come out in the
// byte order of their names (a record's text is the same whichever order its fields are listed in,
// and the order of integer keys is their order as text, "10" before "9"). A float is written with
// its shortest decimal form and always with a fraction part (3 is written 3.0); a value that is not
// finite is written as null (JSON has no infinities). Text that is not valid UTF-8 is kept with each
// bad byte replaced by U+FFFD.
//
// A record written through a JsonRecordLayout (one per record type: engine::json::WriteValue keeps
// it) comes out as it would without one, faster: the first complete object writes the layout's
// plan (its member names escaped once, and the name order of the members as they are listed);
// later objects of that type take each key's text and their order from the plan. An object whose
// names differ from the plan's (a field listed only sometimes) is written the plain way.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The member names of one record type as its objects list them, kept for writing them again.
// Made by the first object that completes, then shared, read-only, by every thread's writers.
class JsonRecordLayout {
  public:
    JsonRecordLayout() = default;
    ~JsonRecordLayout();
    JsonRecordLayout(const JsonRecordLayout&) = delete;
    JsonRecordLayout& operator=(const JsonRecordLayout&) = delete;

  private:
    friend class JsonWriter;
    struct Plan {
        std::vector<std::string> names;  // unescaped, in the order the members are listed
        std::vector<std::string> keys;   // each as written: "name":
        std::vector<std::size_t> order;  // the listed members' indices in name order
        bool sorted = true;              // listed in name order already
    };
    std::atomic<const Plan*> _plan{nullptr};
};

class JsonWriter {
  public:
    JsonWriter();
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // An object of a record type whose members follow `layout`; ended by EndObject.
    void BeginRecord(JsonRecordLayout& layout);
    void Key(std::string_view name);

    void Null();
    void Bool(bool value);
    void Int(std::int64_t value);
    void Double(double value);
    void Float(float value);
    void String(std::string_view value);
    // A value that is already JSON text (one the caller wrote with a JsonWriter); written as it is.
    void Raw(std::string_view json);

    // Room for `bytes` of text, to spare growing the buffer for a large value.
    void Reserve(std::size_t bytes) { _out.reserve(bytes); }

    // The text written so far; complete once every Begin has had its End.
    const std::string& Text() const { return _out; }
    // The text, moved out; the writer starts over empty.
    std::string Take();

  private:
    static constexpr std::size_t kPlanned = ~std::size_t{0};
    struct Member {
        std::size_t nameBegin;  // the name, unescaped, in _names (kPlanned: in the open plan)
        std::size_t nameSize;
        std::size_t begin;  // the member's text ("name":value) in _out
        std::size_t end;
    };
    struct Open {
        bool object;
        bool empty;
        bool sorted;                         // the members so far came in name order
        std::size_t firstMember;             // index into _members
        std::size_t namesBegin;              // where its names start in _names
        std::size_t textBegin;               // where its first member starts in _out
        JsonRecordLayout* layout;            // of a record, or null
        const JsonRecordLayout::Plan* plan;  // while every name so far was the plan's
    };
    void BeforeValue();
    void AfterValue();
    void SortMembers(const Open& open);
    void LeavePlan(Open& open);
    void MakePlan(const Open& open);
    void PlaceMembers(const Open& open);

    std::string _out;
    std::vector<Open> _open;
    std::vector<Member> _members;  // of the open objects, innermost last
    std::string _names;
    std::string _scratch;
};

}  // namespace engine
