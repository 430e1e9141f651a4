#include "engine/data/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <memory>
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

JsonRecordLayout::~JsonRecordLayout() {
    delete _plan.load(std::memory_order_acquire);
}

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
    _open.push_back(Open{true, true, true, _members.size(), _names.size(), _out.size(), nullptr, nullptr});
}

void JsonWriter::BeginRecord(JsonRecordLayout& layout) {
    BeforeValue();
    _out += '{';
    _open.push_back(Open{true, true, true, _members.size(), _names.size(), _out.size(), &layout,
                         layout._plan.load(std::memory_order_acquire)});
}

void JsonWriter::BeginArray() {
    BeforeValue();
    _out += '[';
    _open.push_back(Open{false, true, true, _members.size(), _names.size(), _out.size(), nullptr, nullptr});
}

void JsonWriter::EndObject() {
    if (_open.empty()) return;
    Open open = _open.back();
    _open.pop_back();
    if (open.object) {
        if (open.plan && _members.size() - open.firstMember == open.plan->names.size()) {
            if (!open.plan->sorted) PlaceMembers(open);
        } else {
            if (open.plan) LeavePlan(open);  // fewer members than the plan lists
            if (open.layout && !open.layout->_plan.load(std::memory_order_acquire)) MakePlan(open);
            if (!open.sorted) SortMembers(open);
        }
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
    if (open.plan) {
        const std::size_t index = _members.size() - open.firstMember;
        if (index < open.plan->names.size() && open.plan->names[index] == name) {
            _members.push_back(Member{kPlanned, index, _out.size(), _out.size()});
            _out += open.plan->keys[index];
            return;
        }
        LeavePlan(open);
    }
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

// The object's members so far followed its plan, the next does not: their names are set down as
// for any object (no inner object holds names now), and the object goes on the plain way.
void JsonWriter::LeavePlan(Open& open) {
    const JsonRecordLayout::Plan& plan = *open.plan;
    open.plan = nullptr;
    for (auto it = _members.begin() + static_cast<std::ptrdiff_t>(open.firstMember); it != _members.end();
         ++it) {
        const std::string& name = plan.names[it->nameSize];
        if (open.sorted && it->nameSize > 0 && plan.names[it->nameSize - 1] > name) open.sorted = false;
        it->nameBegin = _names.size();
        it->nameSize = name.size();
        _names += name;
    }
}

// The first complete object of a record type sets down its plan; when two threads race, the first
// to finish gives it, the other's is dropped.
void JsonWriter::MakePlan(const Open& open) {
    auto plan = std::make_unique<JsonRecordLayout::Plan>();
    const auto first = _members.begin() + static_cast<std::ptrdiff_t>(open.firstMember);
    for (auto it = first; it != _members.end(); ++it) {
        const std::string_view name = NameOf(_names, it->nameBegin, it->nameSize);
        plan->names.emplace_back(name);
        std::string key;
        AppendString(key, name);
        key += ':';
        plan->keys.push_back(std::move(key));
    }
    plan->order.resize(plan->names.size());
    for (std::size_t i = 0; i < plan->order.size(); ++i) plan->order[i] = i;
    std::stable_sort(plan->order.begin(), plan->order.end(),
                     [&names = plan->names](std::size_t a, std::size_t b) { return names[a] < names[b]; });
    plan->sorted = open.sorted;
    const JsonRecordLayout::Plan* expected = nullptr;
    if (open.layout->_plan.compare_exchange_strong(expected, plan.get(), std::memory_order_acq_rel))
        plan.release();
}

// Puts the members of a record's object in the name order its plan gives.
void JsonWriter::PlaceMembers(const Open& open) {
    const auto first = _members.begin() + static_cast<std::ptrdiff_t>(open.firstMember);
    _scratch.clear();
    for (std::size_t i = 0; i < open.plan->order.size(); ++i) {
        if (i != 0) _scratch += ',';
        const Member& m = first[static_cast<std::ptrdiff_t>(open.plan->order[i])];
        _scratch.append(_out, m.begin, m.end - m.begin);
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
