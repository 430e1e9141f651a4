/*
 * Writes an analytics event as a name plus a nested record, and rebuilds the matching kind of
 * record when reading. The name has to be read first, because MakeEvent chooses the class from it
 * and the new event then reads its own fields. Only these two members travel; the BaseRequest part
 * is not read or written here.
 */
#include "protocol/ServerAnalyticRequest.h"

#include "engine/data/JsonFields.h"
#include "protocol/AnalyticAdFinishEvent.h"
#include "protocol/AnalyticFoundDifferenceEvent.h"
#include "protocol/BaseAnalyticLoadingEventData.h"

ServerAnalyticRequest::ServerAnalyticRequest(AnalyticEventType eventType,
                                             std::shared_ptr<BaseAnalyticEvent> data)
    : type(std::string(ToString(eventType))), ep(std::move(data)) {}

namespace {
// The result is never null: a missing, unknown or unlisted name gives the plain base event.
std::shared_ptr<BaseAnalyticEvent> MakeEvent(const std::optional<std::string>& name) {
    const auto type = name ? ParseAnalyticEventType(*name) : std::nullopt;
    if (!type) return std::make_shared<BaseAnalyticEvent>();
    switch (*type) {
        case AnalyticEventType::ad_finish:
            return std::make_shared<AnalyticAdFinishEvent>();
        case AnalyticEventType::found_difference:
            return std::make_shared<AnalyticFoundDifferenceEvent>();
        case AnalyticEventType::loading_load_config:
        case AnalyticEventType::loading_check_version:
        case AnalyticEventType::loading_connecting:
        case AnalyticEventType::loading_get_profile:
        case AnalyticEventType::loading_bundles:
        case AnalyticEventType::loading_last_intializations:
        case AnalyticEventType::loading_complete:
            return std::make_shared<BaseAnalyticLoadingEventData>();
        default:
            return std::make_shared<BaseAnalyticEvent>();
    }
}
}  // namespace

void ReadJson(engine::JsonReader& reader, ServerAnalyticRequest& record) {
    engine::json::Field(reader, "type", record.type);
    // Clearing the old record first means ep stays null unless a complete new one is read below.
    record.ep.reset();
    if (reader.Ok() && reader.Enter("ep")) {
        if (reader.ExpectObject()) {
            auto event = MakeEvent(record.type);
            event->ReadFields(reader);
            if (reader.Ok()) record.ep = std::move(event);
        }
        // Balances the successful Enter, even when the value was not an object.
        reader.Leave();
    }
}

void WriteJson(engine::JsonWriter& writer, const ServerAnalyticRequest& record) {
    engine::json::Field(writer, "type", record.type);
    // The key is written in both cases, so a missing record shows as null.
    writer.Key("ep");
    if (record.ep) {
        writer.BeginObject();
        record.ep->WriteFields(writer);
        writer.EndObject();
    } else {
        writer.Null();
    }
}
