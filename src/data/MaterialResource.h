#pragma once
// A material resolved from a resource record: the settings document (JSON) of a drawing effect.

#include <nlohmann/json.hpp>
#include <string>

struct MaterialResource {
    std::string Name;
    nlohmann::json Document;
};
