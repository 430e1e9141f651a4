#pragma once
// One resource record: an id, a path, optionally a bundle and a sprite atlas, and a kind.
//
// `Path` is a path inside the packaged resources (segments separated by backslashes or slashes,
// no extension), or, for a record in a bundle, the asset's path whose last segment is the asset's
// name inside the bundle. `Bundle` is empty for packaged resources, `AtlasName` empty for sprites
// that are not kept in an atlas. Records are polymorphic: sound and visual-effect records carry
// more fields.

#include <string>

#include "data/ResourceType.h"

class BaseResourceData {
  public:
    BaseResourceData() = default;
    BaseResourceData(std::string id, std::string path, std::string bundle, std::string atlasName,
                     ResourceType type)
        : Id(std::move(id)),
          Path(std::move(path)),
          Bundle(std::move(bundle)),
          AtlasName(std::move(atlasName)),
          Type(type) {}
    virtual ~BaseResourceData() = default;
    BaseResourceData(const BaseResourceData&) = default;
    BaseResourceData& operator=(const BaseResourceData&) = default;

    std::string Id;
    std::string Path;
    std::string Bundle;
    std::string AtlasName;
    ResourceType Type = ResourceType::ObjectTemplate;

    // The text after the last backslash or slash of `path` (the whole path when it has none).
    static std::string LastSegment(const std::string& path);
};
