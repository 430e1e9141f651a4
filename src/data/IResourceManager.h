#pragma once
// The resource service's contract: assets by string resource id (the operations used so far).

#include <optional>
#include <string>
#include <string_view>

class IResourceManager {
  public:
    virtual ~IResourceManager() = default;

    // The text of the text resource `resourceId`, or nothing when there is none. Unless
    // `ignoreNotFoundResource` is set, a resource that is not found is logged by the manager.
    virtual std::optional<std::string> GetTextResource(std::string_view resourceId,
                                                       bool ignoreNotFoundResource) = 0;
};
