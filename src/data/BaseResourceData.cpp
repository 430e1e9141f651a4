/*
 * Cuts a resource path down to its last segment and names resource types for text output.
 */
#include "data/BaseResourceData.h"

std::string BaseResourceData::LastSegment(const std::string& path) {
    // Either slash separates: "a/b\c" gives "c", and a path ending in a slash gives an empty
    // string.
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string ToString(ResourceType type) {
    switch (type) {
        case ResourceType::ObjectTemplate:
            return "ObjectTemplate";
        case ResourceType::Sprite:
            return "Sprite";
        case ResourceType::Text:
            return "Text";
        case ResourceType::Sound:
            return "Sound";
        case ResourceType::Material:
            return "Material";
        case ResourceType::ResourceDatabase:
            return "ResourceDatabase";
    }
    // Values without a case come out as their number.
    return std::to_string(static_cast<int>(type));
}
