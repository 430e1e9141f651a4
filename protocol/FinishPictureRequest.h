#pragma once
// Body of "/api/finish_picture/".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/BaseRequest.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct FinishPictureRequest : BaseRequest {
    std::optional<std::string> match_id;
    std::optional<std::string> picture_id;  // resource id of the finished picture
    std::int32_t spent_coins_fines = 0;
    std::int32_t wrong_clicks = 0;
    std::int32_t spent_coins_hints = 0;
    std::int32_t g_medals = 0;
    std::int32_t hints = 0;
    std::vector<std::int32_t> differences_id;  // ids of the differences the player found
};

void ReadJson(engine::JsonReader& reader, FinishPictureRequest& record);
void WriteJson(engine::JsonWriter& writer, const FinishPictureRequest& record);
