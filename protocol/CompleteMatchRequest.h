#pragma once
// Body of "/api/complete_match/".

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/BaseRequest.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct CompleteMatchRequest : BaseRequest {
    std::optional<std::string> match_id;
    std::int32_t medals_count = 0;
    bool is_win = false;
    std::int32_t result = 0;  // 1 won, 0 another participant won, 2 no winner
    std::int32_t total_differences = 0;
    std::int32_t total_wrong_clicks = 0;
    std::int32_t total_hints = 0;
    std::int32_t total_spent_coins_hints = 0;
    std::int32_t total_spent_coins_fines = 0;
    bool is_special = false;  // always false from this client
};

void ReadJson(engine::JsonReader& reader, CompleteMatchRequest& record);
void WriteJson(engine::JsonWriter& writer, const CompleteMatchRequest& record);
