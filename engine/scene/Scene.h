#pragma once
// The scene: two roots, the fonts and sprites its widgets use, the camera, and the passes of a frame
// (layout, drawing, end-of-frame destruction) plus hit testing.
//
// Root() is the interface: a rectangle of the reference size (1080x1920 by default) centred on the
// origin, y up, carrying a canvas of sorting order 0. Its space is the reference space, mapped to the
// output by a Viewport (scaled and letterboxed). With SceneOptions::extendToOutput the interface
// instead grows to the output's aspect (Viewport::extend): Root() takes the size of the canvas, so
// stretched and edge-anchored nodes follow the window's edges and nothing draws bars. The root's
// size follows the output at every FitOutput, which Render and the input system's update call.
// WorldRoot() holds world objects, drawn through the camera: reference = (world - camera position)
// * zoom.
//
// Drawing order: items are sorted by sorting order (a sprite renderer's own order, otherwise the
// order of the nearest canvas with override sorting), then by drawing order (world root first, then
// the interface; depth first, a parent before its children, siblings in order). Hit testing uses the
// same order: the topmost target under the point wins.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Viewport.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/Node.h"

namespace engine {

class FontLibrary;
class SpriteRegistry;

struct Camera {
    Vec2 position;
    float zoom = 1;

    Affine WorldToReference() const { return {zoom, 0, 0, zoom, -position.x * zoom, -position.y * zoom}; }
    Vec2 ToReference(Vec2 world) const { return (world - position) * zoom; }
    Vec2 ToWorld(Vec2 reference) const { return zoom != 0 ? reference / zoom + position : position; }
};

struct SceneOptions {
    Vec2 referenceSize{1080, 1920};
    FontLibrary* fonts = nullptr;
    SpriteRegistry* sprites = nullptr;
    Color background = Color::Black();  // inside the reference rectangle
    Color bars = Color::Black();        // outside it (letterbox)
    bool extendToOutput = false;        // the canvas grows to the output's aspect instead of bars
};

// What a touch at a point hits.
struct RaycastHit {
    Node* node = nullptr;
    bool interactable = true;  // false inside a non-interactable canvas group (the touch is swallowed)
    int order = 0;
    std::uint32_t sequence = 0;
    explicit operator bool() const { return node != nullptr; }
};

class Scene {
  public:
    explicit Scene(SceneOptions options = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Node& Root() { return *_root; }
    Node& WorldRoot() { return *_world; }
    bool InWorld(const Node& node) const;
    Camera& GetCamera() { return _camera; }
    const Camera& GetCamera() const { return _camera; }

    Vec2 ReferenceSize() const { return _options.referenceSize; }
    Viewport ViewportFor(OutputSize output) const {
        return {_options.referenceSize, output, _options.extendToOutput};
    }
    // The interface's size in reference units for the last output fitted (the reference size until
    // the first fit, and always when letterboxing).
    Vec2 CanvasSize() const;
    // Gives the interface root the canvas size of this output.
    void FitOutput(OutputSize output);
    void SetBackground(Color c) { _options.background = c; }

    FontLibrary* Fonts() const { return _options.fonts; }
    void SetFonts(FontLibrary* fonts) { _options.fonts = fonts; }
    SpriteRegistry* Sprites() const { return _options.sprites; }
    void SetSprites(SpriteRegistry* sprites) { _options.sprites = sprites; }
    // A sprite from the registry; a missing one (or no registry) logs a not-found line naming it.
    SpritePtr FindSprite(const std::string& name) const;
    static void LogSpriteNotFound(const std::string& name);

    // Layout pass: fitters and layout groups of active nodes, children first.
    void UpdateLayout();
    // Draws the frame (BeginFrame and the draws; the caller ends the frame).
    void Render(Renderer& renderer);
    // Layout, drawing and EndFrame in one go (tests, screenshots).
    void RenderFrame(Renderer& renderer);
    // Frees the nodes destroyed since the last call.
    void FlushDestroyed();
    std::size_t PendingDestroyCount() const { return _destroyQueue.size(); }

    // The topmost touch target at a point of the reference space (targets: nodes with an enabled
    // polygon shape, or with a graphic that is a raycast target). Canvas groups that do not block
    // hide their subtree; masks clip it.
    RaycastHit Raycast(Vec2 reference) const;
    // Every target at the point, topmost first.
    std::vector<RaycastHit> RaycastAll(Vec2 reference) const;

    // Number of drawable items of the last Render.
    std::size_t LastItemCount() const { return _items.size(); }

  private:
    friend class Node;
    void QueueDestroy(NodeRef node) { _destroyQueue.push_back(std::move(node)); }

    struct Walk;
    void Visit(Walk& walk, Node& node, const Affine& parentToRef, Vec2 parentSize, Vec2 parentPivot,
               float alpha, int order, int clip, bool interactable) const;

    SceneOptions _options;
    std::unique_ptr<Node> _world;
    std::unique_ptr<Node> _root;
    Camera _camera;
    std::vector<NodeRef> _destroyQueue;
    mutable std::vector<DrawItem> _items;
    mutable std::vector<Rect> _clips;  // in reference space
};

}  // namespace engine
