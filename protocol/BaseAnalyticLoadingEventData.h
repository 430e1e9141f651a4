/*
 * Extends the base event with an integer and three optional strings; the overrides let code that
 * holds a BaseAnalyticEvent reach them through virtual calls.
 */
#pragma once
// The record of the loading events (`loading_load_config` to `loading_complete`).

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/BaseAnalyticEvent.h"

struct BaseAnalyticLoadingEventData : BaseAnalyticEvent {
    std::int32_t totalSeconds = 0;
    std::optional<std::string> device;
    std::optional<std::string> platform;
    std::optional<std::string> client_version;

    void WriteFields(engine::JsonWriter& writer) const override;
    void ReadFields(engine::JsonReader& reader) override;
};
