/*
 * Translates event types to their wire names and back by searching one table, so both directions
 * agree.
 */
#include "protocol/AnalyticEventType.h"

#include <array>
#include <utility>

namespace {
// The size must equal the number of rows: a larger one leaves zeroed entries with an empty name,
// which ParseAnalyticEventType would return for empty text.
constexpr std::array<std::pair<AnalyticEventType, std::string_view>, 10> kNames{{
    {AnalyticEventType::ad_start, "ad_start"},
    {AnalyticEventType::ad_finish, "ad_finish"},
    {AnalyticEventType::found_difference, "found_difference"},
    {AnalyticEventType::loading_load_config, "loading_load_config"},
    {AnalyticEventType::loading_check_version, "loading_check_version"},
    {AnalyticEventType::loading_connecting, "loading_connecting"},
    {AnalyticEventType::loading_get_profile, "loading_get_profile"},
    {AnalyticEventType::loading_bundles, "loading_bundles"},
    {AnalyticEventType::loading_last_intializations, "loading_last_intializations"},
    {AnalyticEventType::loading_complete, "loading_complete"},
}};
}  // namespace

std::string_view ToString(AnalyticEventType type) {
    for (const auto& [member, name] : kNames)
        if (member == type) return name;
    return {};
}

// The match is exact and case-sensitive: "ad_start" gives ad_start, "Ad_start" gives nothing.
std::optional<AnalyticEventType> ParseAnalyticEventType(std::string_view name) {
    for (const auto& [member, text] : kNames)
        if (text == name) return member;
    return std::nullopt;
}
