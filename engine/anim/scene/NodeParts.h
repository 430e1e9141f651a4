#pragma once
// The scene binding of an animation: it drives the parts of one node, each part being the node's
// descendant of the same name (a path such as "Body/Arm" works too). Give it to an AnimationState
// as its target; it must outlive the state, and the node must outlive it.
//
//   engine::NodeParts parts(node);
//   engine::AnimationState state(asset, &parts);
//
// What each key does to its part:
// - position: the anchored position; scale: the local scale (z stays 1); rotation: the local
//   rotation in degrees.
// - colour: the tint of the part's graphic, its alpha included. alpha: the graphic's alpha, times
//   the alpha of the last colour key this binding gave that part (a part never tinted by the
//   animation takes the alpha as it is, whatever alpha it was built with).
// - sprite: the sprite of the part's image, unless sprite keys are switched off (where the screen's
//   look data chooses the sprites and the animation only names them).
// - A part named like the node itself drives the node; any other name a descendant. Parts the node
//   does not have, and colour, alpha or sprite keys on a part without a graphic or an image, are
//   ignored.
// A screen with a layout rule of its own for some parts derives from this and overrides the
// setter, calling the base with the adjusted value.

#include <map>
#include <string>
#include <string_view>

#include "engine/anim/AnimationTarget.h"

namespace engine {

class Node;
class Graphic;

class NodeParts : public AnimationTarget {
  public:
    struct Options {
        bool sprites = true;
    };

    explicit NodeParts(Node& root) : NodeParts(root, Options{}) {}
    NodeParts(Node& root, Options options) : _root(root), _options(options) {}

    void SetPosition(std::string_view part, Vec2 position) override;
    void SetScale(std::string_view part, Vec2 scale) override;
    void SetRotation(std::string_view part, float degrees) override;
    void SetAlpha(std::string_view part, float alpha) override;
    void SetColor(std::string_view part, Color color) override;
    void SetSprite(std::string_view part, std::string_view sprite) override;

    // The node a part name drives; null when there is none.
    Node* Part(std::string_view name) const;
    Node& Root() const { return _root; }

  private:
    Graphic* GraphicOf(std::string_view name) const;

    Node& _root;
    Options _options;
    std::map<std::string, float, std::less<>> _tintAlpha;  // per part, from its last colour key
};

}  // namespace engine
