/*
 * Turns a resolved template into a live node, handing over to the registry when one is set and
 * otherwise building from the document.
 */
#include "data/TemplateResource.h"

#include <exception>

#include "engine/log/PlatformLog.h"

engine::Node* TemplateResource::Instantiate(engine::Node& parent) const {
    if (Registry) return Registry->Instantiate(RegistryPath, parent);
    engine::Node& node = parent.CreateChild(Name);
    // Attached before the builder runs, so behaviours the builder adds can already find it.
    if (Document) node.AddComponent<TemplateDocument>(Document);
    if (Builder && Document) {
        try {
            Builder(node, *Document);
        } catch (const std::exception& e) {
            engine::PlatformLog::Error("Template " + Name + " failed to build: " + e.what());
            node.Destroy();
            return nullptr;
        }
    }
    return &node;
}
