/*
 * Turns animation values addressed by part name into calls on scene nodes. Names are resolved
 * afresh on each call and no node is kept, so parts may come and go between updates. The colour
 * and alpha setters share the recorded tint alphas: a colour key has to arrive before an alpha key
 * for its alpha to scale it.
 */
#include "engine/anim/scene/NodeParts.h"

#include "engine/scene/Graphic.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

namespace engine {

Node* NodeParts::Part(std::string_view name) const {
    // The root's own name is tested first, so it wins over a descendant of the same name.
    if (name == _root.Name()) return &_root;
    return _root.Find(name);
}

Graphic* NodeParts::GraphicOf(std::string_view name) const {
    Node* n = Part(name);
    return n ? n->GetComponent<Graphic>() : nullptr;
}

void NodeParts::SetPosition(std::string_view part, Vec2 position) {
    if (Node* n = Part(part)) n->SetAnchoredPosition(position);
}

void NodeParts::SetScale(std::string_view part, Vec2 scale) {
    if (Node* n = Part(part)) n->SetLocalScale(Vec3(scale, 1));
}

void NodeParts::SetRotation(std::string_view part, float degrees) {
    if (Node* n = Part(part)) n->SetLocalRotation(degrees);
}

void NodeParts::SetAlpha(std::string_view part, float alpha) {
    Graphic* g = GraphicOf(part);
    if (!g) return;
    auto tint = _tintAlpha.find(part);
    // With a recorded tint alpha of 0.5, an alpha key of 0.4 sets 0.2.
    g->SetAlpha(tint == _tintAlpha.end() ? alpha : alpha * tint->second);
}

void NodeParts::SetColor(std::string_view part, Color color) {
    Graphic* g = GraphicOf(part);
    if (!g) return;
    g->SetColor(color);
    auto tint = _tintAlpha.find(part);
    if (tint == _tintAlpha.end())
        _tintAlpha.emplace(std::string(part), color.a);
    else
        tint->second = color.a;
}

void NodeParts::SetSprite(std::string_view part, std::string_view sprite) {
    if (!_options.sprites) return;
    Node* n = Part(part);
    if (auto* image = n ? n->GetComponent<Image>() : nullptr) image->SetSprite(std::string(sprite));
}

}  // namespace engine
