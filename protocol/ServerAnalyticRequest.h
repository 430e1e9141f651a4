#pragma once
// Body of "/api/send_event/": the event's name and its record, for example
//   {"type":"found_difference","ep":{"picture_id":"pic_1","difference_id":2,"match_id":"..."}}
// Reading picks the record's kind from `type`: ad_finish, found_difference and the loading events
// have their records; any other name reads as a field-less BaseAnalyticEvent.

#include <memory>
#include <optional>
#include <string>

#include "protocol/AnalyticEventType.h"
#include "protocol/BaseAnalyticEvent.h"
#include "protocol/BaseRequest.h"

struct ServerAnalyticRequest : BaseRequest {
    std::optional<std::string> type;        // the name of the AnalyticEventType member
    std::shared_ptr<BaseAnalyticEvent> ep;  // the event record; written as null when unset

    ServerAnalyticRequest() = default;
    ServerAnalyticRequest(AnalyticEventType eventType, std::shared_ptr<BaseAnalyticEvent> data);
};

void ReadJson(engine::JsonReader& reader, ServerAnalyticRequest& record);
void WriteJson(engine::JsonWriter& writer, const ServerAnalyticRequest& record);
