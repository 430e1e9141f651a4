#include "engine/data/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

struct JsonWriter::Document {
    json root;
};

JsonWriter::JsonWriter() : _document(std::make_unique<Document>()) {}
JsonWriter::~JsonWriter() = default;

// The slot the next value goes into: the root, the next element of an open list or the member named
// by the last key of an open object.
void* JsonWriter::Place() {
    if (_open.empty()) return &_document->root;
    json& parent = *static_cast<json*>(_open.back());
    if (parent.is_array()) {
        parent.push_back(nullptr);
        return &parent.back();
    }
    return &parent[_key];
}

void JsonWriter::BeginObject() {
    json& slot = *static_cast<json*>(Place());
    slot = json::object();
    _open.push_back(&slot);
}

void JsonWriter::BeginArray() {
    json& slot = *static_cast<json*>(Place());
    slot = json::array();
    _open.push_back(&slot);
}

void JsonWriter::EndObject() {
    if (!_open.empty()) _open.pop_back();
}
void JsonWriter::EndArray() {
    EndObject();
}

void JsonWriter::Key(std::string_view name) {
    _key.assign(name);
}

void JsonWriter::Null() {
    *static_cast<json*>(Place()) = nullptr;
}
void JsonWriter::Bool(bool value) {
    *static_cast<json*>(Place()) = value;
}
void JsonWriter::Int(std::int64_t value) {
    *static_cast<json*>(Place()) = value;
}
void JsonWriter::String(std::string_view value) {
    *static_cast<json*>(Place()) = std::string(value);
}

void JsonWriter::Double(double value) {
    if (!std::isfinite(value)) return Null();
    *static_cast<json*>(Place()) = value;
}

void JsonWriter::Float(float value) {
    if (!std::isfinite(value)) return Null();
    // The double nearest to the float's shortest decimal form, so 0.1f is written 0.1 rather than
    // 0.10000000149011612.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double nearest = value;
    std::from_chars(buffer, end, nearest);
    *static_cast<json*>(Place()) = nearest;
}

std::string JsonWriter::Text() const {
    return _document->root.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace engine
