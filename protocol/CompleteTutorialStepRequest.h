/*
 * Reports one tutorial step by its number on top of the common request members; the number stays 0
 * until set.
 */
#pragma once
// Body of "/api/complete_tutorial/".

#include <cstdint>

#include "protocol/BaseRequest.h"

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct CompleteTutorialStepRequest : BaseRequest {
    std::int32_t tutorial_step_id = 0;
};

void ReadJson(engine::JsonReader& reader, CompleteTutorialStepRequest& record);
void WriteJson(engine::JsonWriter& writer, const CompleteTutorialStepRequest& record);
