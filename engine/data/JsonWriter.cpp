#include "engine/data/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

bool IsPlain(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
}

void AppendString(std::string& out, std::string_view value) {
    if (IsPlain(value)) {
        out += '"';
        out += value;
        out += '"';
        return;
    }
    // Escapes, other UTF-8 and bad bytes are left to the library, which replaces each bad byte.
    out += nlohmann::json(std::string(value)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string_view NameOf(const std::string& names, std::size_t begin, std::size_t size) {
    return std::string_view(names).substr(begin, size);
}

}  // namespace

JsonWriter::JsonWriter() = default;
JsonWriter::~JsonWriter() = default;

std::string JsonWriter::Take() {
    std::string text = std::move(_out);
    _out.clear();
    _open.clear();
    _members.clear();
    _names.clear();
    return text;
}

// A value inside a list needs a separator after the first; inside an object the key wrote it.
void JsonWriter::BeforeValue() {
    if (_open.empty() || _open.back().object) return;
    if (!_open.back().empty) _out += ',';
    _open.back().empty = false;
}

// Closes the member whose value has just been written.
void JsonWriter::AfterValue() {
    if (_open.empty() || !_open.back().object || _members.size() <= _open.back().firstMember) return;
    _members.back().end = _out.size();
}

void JsonWriter::BeginObject() {
    BeforeValue();
    _out += '{';
    _open.push_back(Open{true, true, true, _members.size(), _names.size(), _out.size()});
}

void JsonWriter::BeginArray() {
    BeforeValue();
    _out += '[';
    _open.push_back(Open{false, true, true, _members.size(), _names.size(), _out.size()});
}

void JsonWriter::EndObject() {
    if (_open.empty()) return;
    const Open open = _open.back();
    _open.pop_back();
    if (open.object) {
        if (!open.sorted) SortMembers(open);
        _names.resize(open.namesBegin);
        _members.resize(open.firstMember);
        _out += '}';
    } else {
        _out += ']';
    }
    AfterValue();
}

void JsonWriter::EndArray() {
    EndObject();
}

void JsonWriter::Key(std::string_view name) {
    if (_open.empty() || !_open.back().object) return;
    Open& open = _open.back();
    if (!open.empty) _out += ',';
    open.empty = false;
    if (open.sorted && _members.size() > open.firstMember) {
        const Member& last = _members.back();
        if (NameOf(_names, last.nameBegin, last.nameSize) > name) open.sorted = false;
    }
    _members.push_back(Member{_names.size(), name.size(), _out.size(), _out.size()});
    _names += name;
    AppendString(_out, name);
    _out += ':';
}

// Puts the members of the object just closed in name order. Each member's text runs from its name
// to the end of its value; the separators between them are written anew.
void JsonWriter::SortMembers(const Open& open) {
    // Objects are small: an insertion sort (stable: equal names keep their order) over their
    // members, with no allocation once the buffers have grown.
    const auto first = _members.begin() + static_cast<std::ptrdiff_t>(open.firstMember);
    auto nameOf = [this](const Member& m) { return NameOf(_names, m.nameBegin, m.nameSize); };
    for (auto it = first + 1; it < _members.end(); ++it) {
        const Member moving = *it;
        const std::string_view name = nameOf(moving);
        auto hole = it;
        while (hole > first && nameOf(*(hole - 1)) > name) {
            *hole = *(hole - 1);
            --hole;
        }
        *hole = moving;
    }
    _scratch.clear();
    for (auto it = first; it != _members.end(); ++it) {
        if (it != first) _scratch += ',';
        _scratch.append(_out, it->begin, it->end - it->begin);
    }
    _out.replace(open.textBegin, _out.size() - open.textBegin, _scratch);
}

void JsonWriter::Null() {
    Raw("null");
}

void JsonWriter::Bool(bool value) {
    Raw(value ? "true" : "false");
}

void JsonWriter::Int(std::int64_t value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    Raw(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void JsonWriter::Double(double value) {
    if (!std::isfinite(value)) return Null();
    // Whole values of a safe size are the common case and need no shortest-form search.
    if (std::abs(value) < 1e15 && value == std::floor(value) && !(value == 0 && std::signbit(value))) {
        char buffer[32];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value)).ptr;
        *end++ = '.';
        *end++ = '0';
        return Raw(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    }
    Raw(nlohmann::json(value).dump());
}

void JsonWriter::Float(float value) {
    if (!std::isfinite(value)) return Null();
    // The double nearest to the float's shortest decimal form, so 0.1f is written 0.1 rather than
    // 0.10000000149011612.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double nearest = value;
    std::from_chars(buffer, end, nearest);
    Double(nearest);
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendString(_out, value);
    AfterValue();
}

void JsonWriter::Raw(std::string_view json) {
    BeforeValue();
    _out += json;
    AfterValue();
}

}  // namespace engine
