#pragma once
// An object template resolved from a resource record: what screens and the effects manager copy
// into place. Either a builder registered under a path in a template registry (templates built by
// code), or a template document (JSON: a bundle's template entry or a packaged file), built by the
// builder registered for the document's "format" when there is one.
//
// Instantiate makes a node named after the template under `parent` and returns it (null when the
// registry has no such path or its builder fails; the registry logs why). A node made from a
// document carries a TemplateDocument component with the document, so behaviours on it can read
// their settings.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"

class TemplateResource {
  public:
    using DocumentBuilder = std::function<void(engine::Node& root, const nlohmann::json& document)>;

    // The asset's name (the last segment of the record's path).
    std::string Name;
    // A registered template: its path in `Registry`.
    std::string RegistryPath;
    const engine::TemplateRegistry* Registry = nullptr;
    // A template document (when `Registry` is null).
    std::shared_ptr<const nlohmann::json> Document;
    DocumentBuilder Builder;

    engine::Node* Instantiate(engine::Node& parent) const;
};

// The document a node was made from.
class TemplateDocument : public engine::Component {
  public:
    explicit TemplateDocument(std::shared_ptr<const nlohmann::json> document)
        : Document(std::move(document)) {}
    std::shared_ptr<const nlohmann::json> Document;
};
