#pragma once
// Sprites of the match's screens by resource id: from the resource service, or else from the
// scene's sprite registry (atlases loaded by the application). Missing sprites leave the image as
// it is and return false.

#include <string>

#include "engine/render/Sprite.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace MatchSprites {
engine::SpritePtr Find(engine::Node& node, const std::string& id);
bool Apply(engine::Image& image, const std::string& id);
}  // namespace MatchSprites
