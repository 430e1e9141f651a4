#pragma once
// The events of "/api/send_event/". The wire carries the member's name ("found_difference"), not the
// number.

#include <cstdint>
#include <optional>
#include <string_view>

enum class AnalyticEventType : std::int32_t {
    ad_start = 10,
    ad_finish = 11,
    found_difference = 12,
    loading_load_config = 44,
    loading_check_version = 45,
    loading_connecting = 46,
    loading_get_profile = 47,
    loading_bundles = 48,
    loading_last_intializations = 49,
    loading_complete = 50,
};

// The member's name; empty for a number that names no member.
std::string_view ToString(AnalyticEventType type);
// The member with that name, or nothing.
std::optional<AnalyticEventType> ParseAnalyticEventType(std::string_view name);
