#pragma once
// The resource service's contract: records and assets by string resource id, from the
// application's packaged resources or from loaded bundles.
//
// Typed results (GetResource<T>): T is engine::Sprite (sprites), std::string (texts),
// engine::AudioClip (sounds), TemplateResource (object templates), ResourceDatabase (resource
// databases) or MaterialResource (materials). Records (GetBaseResource<T>): BaseResourceData
// (any record), SoundResourceData or VisualEffectResourceData; a record of another type than the
// one asked for gives nothing.
//
// Not-found reporting: GetBaseResource logs "Can't found resource with ID <id>" and GetResource
// "Resource with id <id> doesn't found or has incorrect data" (both NotCriticalError) when they
// give nothing, unless the ignore flag is set.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {
struct Sprite;
class AudioClip;
}  // namespace engine
class BaseResourceData;
class TemplateResource;
class ResourceDatabase;
struct MaterialResource;

// What a record resolves to: nothing, or one asset of one kind.
using ResourceAsset =
    std::variant<std::monostate, std::shared_ptr<const engine::Sprite>, std::shared_ptr<const std::string>,
                 std::shared_ptr<const engine::AudioClip>, std::shared_ptr<const TemplateResource>,
                 std::shared_ptr<const ResourceDatabase>, std::shared_ptr<const MaterialResource>>;

class IResourceManager {
  public:
    virtual ~IResourceManager() = default;

    // Once only: merges the bundle's resource database.
    virtual void Init() {}

    // The text of the text resource `resourceId`, or nothing when there is none.
    virtual std::optional<std::string> GetTextResource(std::string_view resourceId,
                                                       bool ignoreNotFoundResource) = 0;

    // The record with that id, whatever its type (nothing when there is none).
    virtual std::shared_ptr<const BaseResourceData> GetRecord(std::string_view resourceId,
                                                              bool ignoreNotFound) {
        (void)resourceId, (void)ignoreNotFound;
        return nullptr;
    }
    // The asset the record with that id resolves to when it is of the alternative `requested` of
    // ResourceAsset; nothing otherwise.
    virtual ResourceAsset GetResourceAsset(std::string_view resourceId, std::size_t requested,
                                           bool ignoreNotFoundResource) {
        (void)resourceId, (void)requested, (void)ignoreNotFoundResource;
        return {};
    }
    // The asset a record resolves to (also for a record that is not registered), whatever its kind.
    virtual ResourceAsset ResolveResource(const BaseResourceData& record) {
        (void)record;
        return {};
    }

    template <class T>
    std::shared_ptr<const T> GetBaseResource(std::string_view resourceId, bool ignoreNotFound = false) {
        return std::dynamic_pointer_cast<const T>(GetRecord(resourceId, ignoreNotFound));
    }
    template <class T>
    std::shared_ptr<const T> GetResource(std::string_view resourceId, bool ignoreNotFoundResource = false) {
        ResourceAsset asset = GetResourceAsset(resourceId, IndexOf<T>(), ignoreNotFoundResource);
        auto* typed = std::get_if<std::shared_ptr<const T>>(&asset);
        return typed ? *typed : nullptr;
    }
    template <class T>
    std::shared_ptr<const T> GetResource(const BaseResourceData& record) {
        ResourceAsset asset = ResolveResource(record);
        auto* typed = std::get_if<std::shared_ptr<const T>>(&asset);
        return typed ? *typed : nullptr;
    }

    // The index of the alternative that holds a T.
    template <class T>
    static constexpr std::size_t IndexOf() {
        return AlternativeIndex<std::shared_ptr<const T>>(static_cast<ResourceAsset*>(nullptr));
    }

  private:
    template <class A, class... Ts>
    static constexpr std::size_t AlternativeIndex(std::variant<Ts...>*) {
        std::size_t i = 0;
        (void)((std::is_same_v<A, Ts> ? false : (++i, true)) && ...);
        return i;
    }
};
