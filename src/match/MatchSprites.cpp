/*
 * Looks a sprite up by id, first in the registry of the node's scene and then in the resource
 * service, and puts it on an image. An empty id gives null, and on null Apply leaves the image
 * untouched.
 */
#include "match/MatchSprites.h"

#include "core/Entry.h"
#include "data/IResourceManager.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace MatchSprites {

engine::SpritePtr Find(engine::Node& node, const std::string& id) {
    if (id.empty()) return nullptr;
    if (engine::Scene* scene = node.GetScene(); scene && scene->Sprites())
        if (auto sprite = scene->Sprites()->TryFind(id)) return sprite;
    if (IResourceManager* resources = Entry::Resources())
        return resources->GetResource<engine::Sprite>(id, true);
    return nullptr;
}

bool Apply(engine::Image& image, const std::string& id) {
    auto sprite = Find(image.GetNode(), id);
    if (!sprite) return false;
    image.SetSprite(sprite);
    return true;
}

}  // namespace MatchSprites
