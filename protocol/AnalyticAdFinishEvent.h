#pragma once
// The event after a rewarded video has been rewarded (`ad_finish`).

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/BaseAnalyticEvent.h"

struct AnalyticAdFinishEvent : BaseAnalyticEvent {
    std::optional<std::string> placement;  // always the empty string
    std::optional<std::string> match_id;   // the current match id; empty outside a match
    std::int32_t g_coins = 0;              // coins granted

    void WriteFields(engine::JsonWriter& writer) const override;
    void ReadFields(engine::JsonReader& reader) override;
};
