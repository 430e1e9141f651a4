#pragma once
// The event of a difference found by the local player (`found_difference`).

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/BaseAnalyticEvent.h"

struct AnalyticFoundDifferenceEvent : BaseAnalyticEvent {
    std::optional<std::string> picture_id;  // resource id of the current picture
    std::int32_t difference_id = 0;
    std::optional<std::string> match_id;  // the current match id; empty when none is stored

    void WriteFields(engine::JsonWriter& writer) const override;
    void ReadFields(engine::JsonReader& reader) override;
};
