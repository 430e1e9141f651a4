/*
 * Turns a sprite look into an Image component, resolving the sprite through the node's scene, so
 * the node must already be in a scene for its art to be found.
 */
#include "ui/UILook.h"

#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace UILookBuild {

engine::SpritePtr FindSprite(engine::Node& node, const std::string& id) {
    engine::Scene* scene = node.GetScene();
    return scene && scene->Sprites() && !id.empty() ? scene->Sprites()->TryFind(id) : nullptr;
}

engine::Image& AddImage(engine::Node& node, const UISpriteLook& look, bool raycast) {
    auto& image = node.AddComponent<engine::Image>();
    if (engine::SpritePtr sprite = FindSprite(node, look.id)) {
        image.SetSprite(sprite);
        image.SetColor(look.tint);
        // Sliced drawing needs borders, so a borderless sprite is drawn Simple even when the look
        // asks for slicing.
        image.SetType(look.sliced && sprite->border.Any() ? engine::ImageType::Sliced
                                                          : engine::ImageType::Simple);
        image.SetPreserveAspect(look.keepAspect);
    } else {
        image.SetColor(look.fallback);
    }
    image.SetRaycastTarget(raycast);
    return image;
}

}  // namespace UILookBuild
