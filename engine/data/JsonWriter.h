#pragma once
// Builds a JSON text value by value, for writing records field by field.
//
//   engine::JsonWriter writer;
//   writer.BeginObject();
//   writer.Key("match_id"); writer.String("...");
//   writer.Key("nickname"); writer.Null();
//   writer.EndObject();
//   std::string text = writer.Text();
//
// Every Begin needs its End; a value inside an object needs its Key first. A float is written with
// its shortest decimal form and always with a fraction part (3 is written 3.0); a value that is not
// finite is written as null (JSON has no infinities). Text that is not valid UTF-8 is kept with
// each bad byte replaced by U+FFFD.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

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
    void Key(std::string_view name);

    void Null();
    void Bool(bool value);
    void Int(std::int64_t value);
    void Double(double value);
    void Float(float value);
    void String(std::string_view value);

    // The compact text of the value written so far.
    std::string Text() const;

  private:
    struct Document;
    void* Place();

    std::unique_ptr<Document> _document;
    std::vector<void*> _open;
    std::string _key;
};

}  // namespace engine
