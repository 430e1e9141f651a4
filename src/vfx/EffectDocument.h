#pragma once
// The effect documents of the content ("format": "dovetide-effect"), built into effect nodes:
//
//   {"format": "dovetide-effect", "id": "hint_effect",
//    "size": [120, 120],                              // the effect's rectangle (default 100 x 100)
//    "sprite": "icon_hint", "sprite_size": [90, 90],  // an image at the centre (optional)
//    "particles": {<emitter settings, engine/anim/EmitterSettings.h>, "sprite": "sparkle"},
//    "seed": 7}
//
// The particle node (child "Particles") draws and simulates the emitter and is handed to the
// effect's VisualEffect, so SetColor tints it. The older short form of the particles is read too:
// "count" is a burst and "shape" may be a bare name ("circle", radius 40). A document whose
// particles are not valid settings keeps its image and logs why; an unknown sprite draws nothing
// for the image and soft squares for the particles.

#include <nlohmann/json.hpp>

namespace engine {
class Node;
}
class ResourceManager;

namespace EffectDocument {
inline constexpr const char* FORMAT = "dovetide-effect";

void Build(engine::Node& root, const nlohmann::json& document);
void Register(ResourceManager& resources);
}  // namespace EffectDocument
