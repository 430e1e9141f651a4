/*
 * Carries a profile edit. Icon and nickname are each optional, so either can be left unset, and an
 * unset one is written as null.
 */
#pragma once
// Body of "/api/profile_update/".

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/BaseRequest.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ChangeProfileDataRequest : BaseRequest {
    std::optional<std::string> icon;
    std::optional<std::string> nickname;
};

void ReadJson(engine::JsonReader& reader, ChangeProfileDataRequest& record);
void WriteJson(engine::JsonWriter& writer, const ChangeProfileDataRequest& record);
