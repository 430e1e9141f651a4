#pragma once
// Serves sprites by name from a list of sprite atlases, set up with the scene. The first atlas (in
// list order) that has a sprite of the name wins.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Component.h"

class AtlasHolder : public engine::Component {
  public:
    using Atlas = std::shared_ptr<const engine::SpriteRegistry>;

    AtlasHolder() = default;
    explicit AtlasHolder(std::vector<Atlas> atlasList) : atlases(std::move(atlasList)) {}

    // The sprite of that name from the first atlas that has one; nothing, with the error
    // "Can't find sprite: NAME" in the platform log, when none has it.
    engine::SpritePtr RequestImage(const std::string& name) const;
    bool ContainsSprite(const std::string& name) const;

    std::vector<Atlas> atlases;
};
