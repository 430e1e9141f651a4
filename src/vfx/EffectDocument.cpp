/*
 * Turns a JSON effect document into nodes under a given root: an optional image, and an optional
 * particle emitter that is handed to the root's VisualEffect. Register ties Build to its document
 * format in the resource manager. Short-form particle settings are first rewritten into the
 * emitter's terms, on a copy, so Build can still read the original entries afterwards.
 */
#include "vfx/EffectDocument.h"

#include "core/Entry.h"
#include "data/IResourceManager.h"
#include "data/ResourceManager.h"
#include "engine/anim/EmitterSettings.h"
#include "engine/log/PlatformLog.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "vfx/EffectParticles.h"
#include "vfx/VisualEffect.h"

namespace EffectDocument {
namespace {

// The scene's own registry goes first and the resource manager is the fallback. An empty id gives
// null without any lookup.
engine::SpritePtr FindSprite(engine::Node& node, const std::string& id) {
    if (id.empty()) return nullptr;
    if (engine::Scene* scene = node.GetScene(); scene && scene->Sprites())
        if (auto sprite = scene->Sprites()->TryFind(id)) return sprite;
    if (IResourceManager* resources = Entry::Resources())
        return resources->GetResource<engine::Sprite>(id, true);
    return nullptr;
}

// Accepts only an array of exactly two numbers; a missing key or any other shape gives the
// fallback, not an error.
engine::Vec2 Size(const nlohmann::json& doc, const char* key, engine::Vec2 fallback) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
        !(*it)[1].is_number())
        return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// The short form of the content's first documents, in the emitter's terms.
nlohmann::json Settings(nlohmann::json particles) {
    // A count of 12 becomes a burst of 12 with rate 0, but an explicit burst or rate wins. The key
    // is erased last because its value is read through the iterator.
    if (auto count = particles.find("count"); count != particles.end()) {
        if (!particles.contains("burst")) particles["burst"] = *count;
        if (!particles.contains("rate")) particles["rate"] = 0;
        particles.erase("count");
    }
    // A bare name such as "circle" becomes an object with that type and radius 40; a shape that is
    // already an object is left alone.
    if (auto shape = particles.find("shape"); shape != particles.end() && shape->is_string())
        *shape = nlohmann::json{{"type", shape->get<std::string>()}, {"radius", 40}};
    // The sprite is not an emitter setting here: Build reads it from the original document and
    // passes it on separately.
    particles.erase("sprite");
    return particles;
}

}  // namespace

// The document must be a JSON object, since value() throws on other types. The image is built
// before the particles are checked, so a document with bad particles still shows its image.
void Build(engine::Node& root, const nlohmann::json& document) {
    const std::string id = document.value("id", root.Name());
    // Set before the image is made, because sprite_size falls back to the root's size.
    root.SetSize(Size(document, "size", {100, 100}));
    if (document.contains("sprite") && document["sprite"].is_string()) {
        engine::Node& image = root.CreateChild("Image");
        image.SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                      Size(document, "sprite_size", root.Size()));
        auto& picture = image.AddComponent<engine::Image>();
        picture.SetRaycastTarget(false);
        picture.SetPreserveAspect(true);
        if (auto sprite = FindSprite(root, document["sprite"].get<std::string>()))
            picture.SetSprite(sprite);
        else
            picture.SetAlpha(0);
    }
    auto particles = document.find("particles");
    if (particles == document.end() || !particles->is_object()) return;
    // The id goes along with the settings, and a failed parse is logged under it; no particle node
    // is created then.
    auto settings = engine::EmitterSettings::Parse(Settings(*particles).dump(), id);
    if (!settings) {
        engine::PlatformLog::Error("The effect " + id + " has no valid particles");
        return;
    }
    engine::Node& node = root.CreateChild("Particles");
    node.SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    node.SetSiblingIndex(0);  // behind the image
    const std::string sprite = particles->value("sprite", std::string());
    // Without a seed in the document, 7 is used.
    auto& emitter =
        node.AddComponent<EffectParticles>(*settings, document.value("seed", 7u), FindSprite(root, sprite));
    root.GetOrAddComponent<VisualEffect>().SetParticleSystem(&emitter.Emitter());
}

void Register(ResourceManager& resources) {
    resources.RegisterDocumentBuilder(FORMAT, Build);
}

}  // namespace EffectDocument
