#pragma once
// What a named animation drives: the parts of one animated object, addressed by part name. An
// animation calls the setter of every property it keys, for every part it keys, each time it is
// applied; a target ignores parts it does not have. The scene binding implements this over the
// object's child nodes; tests record the calls.

#include <string_view>

#include "engine/math/Math.h"

namespace engine {

class AnimationTarget {
  public:
    virtual ~AnimationTarget() = default;
    virtual void SetPosition(std::string_view part, Vec2 position) = 0;
    virtual void SetScale(std::string_view part, Vec2 scale) = 0;
    // Degrees, counter-clockwise.
    virtual void SetRotation(std::string_view part, float degrees) = 0;
    virtual void SetAlpha(std::string_view part, float alpha) = 0;
    // A tint with its own alpha; alpha keys (SetAlpha) multiply on top of it in the binding.
    virtual void SetColor(std::string_view part, Color color) = 0;
    virtual void SetSprite(std::string_view part, std::string_view sprite) = 0;
};

}  // namespace engine
