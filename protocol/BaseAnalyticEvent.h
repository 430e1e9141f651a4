#pragma once
// The record of an analytics event, sent as `ep` of a ServerAnalyticRequest. The base has no
// fields; each kind writes and reads its own.

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct BaseAnalyticEvent {
    virtual ~BaseAnalyticEvent() = default;
    // Members of the event's object.
    virtual void WriteFields(engine::JsonWriter&) const {}
    virtual void ReadFields(engine::JsonReader&) {}
};
