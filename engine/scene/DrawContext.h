#pragma once
// What a drawable component receives when the scene draws it.

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Affine.h"

namespace engine {

class Component;
class Node;
class FontLibrary;
class SpriteRegistry;

struct DrawItem {
    Component* component = nullptr;
    Node* node = nullptr;
    Affine toPixels;  // the node's local space to output pixels
    Vec2 size;        // the node's rectangle
    Vec2 pivot;
    float alpha = 1;             // product of the enclosing canvas groups' alphas
    int order = 0;               // sorting order
    std::uint32_t sequence = 0;  // drawing order within the frame
    int clip = -1;               // index of the clip rectangle, -1 for none
};

struct DrawContext {
    Renderer& renderer;
    FontLibrary* fonts = nullptr;
    std::vector<Vertex> vertices;  // scratch buffers for components
    std::vector<int> indices;

    explicit DrawContext(Renderer& r) : renderer(r) {}
};

// Scale of a local unit in output pixels (the square root of the area factor).
float PixelScale(const Affine& toPixels);

}  // namespace engine
