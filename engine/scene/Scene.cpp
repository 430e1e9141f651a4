/*
 * Runs two node trees through layout, drawing, hit testing and deferred destruction. One recursive
 * walk, Visit, serves both drawing and hit testing: it carries transform, alpha, order, clip and
 * interactability down the tree and emits either draw items or hits. Clip rectangles go into the
 * shared _clips list and are passed on by index, so Render and RaycastAll each clear that list
 * before walking. Render then sorts the items, converts them to pixels and draws them. It does no
 * layout itself, so UpdateLayout has to run first for positions to be current.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

#include "engine/log/PlatformLog.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/LayoutGroup.h"
#include "engine/scene/PolygonShape.h"
#include "engine/scene/RectMask.h"

namespace engine {

// State of one traversal, shared by reference through the recursion. Alpha, order and clip are
// passed by value instead, so they revert on leaving a subtree. hits must be set in Raycast mode.
struct Scene::Walk {
    enum Mode { Draw, Raycast } mode = Draw;
    Vec2 point;  // raycast: reference space
    std::vector<RaycastHit>* hits = nullptr;
    std::uint32_t sequence = 0;
};

Scene::Scene(SceneOptions options) : _options(options) {
    _world = std::make_unique<Node>("World");
    _world->_scene = this;
    _world->SetSizeDelta({0, 0});
    _root = std::make_unique<Node>("Interface");
    _root->_scene = this;
    _root->SetSizeDelta(_options.referenceSize);
    _root->AddComponent<Canvas>().SetSortingOrder(0);
}

Scene::~Scene() {
    // Left to member order, the queue would be destroyed before the nodes; resetting the roots
    // here keeps it alive while the trees are torn down.
    _root.reset();
    _world.reset();
    _destroyQueue.clear();
}

Vec2 Scene::CanvasSize() const {
    return _root->SizeDelta();
}

void Scene::FitOutput(OutputSize output) {
    const Vec2 size = ViewportFor(output).Extent();
    if (size.x != _root->SizeDelta().x || size.y != _root->SizeDelta().y) _root->SetSizeDelta(size);
}

// Climbs to the topmost ancestor, so a node in a detached tree gives false just as an interface
// node does.
bool Scene::InWorld(const Node& node) const {
    const Node* n = &node;
    while (n->Parent()) n = n->Parent();
    return n == _world.get();
}

void Scene::LogSpriteNotFound(const std::string& name) {
    PlatformLog::Warning("Sprite not found: " + name);
}

SpritePtr Scene::FindSprite(const std::string& name) const {
    if (!_options.sprites) {
        LogSpriteNotFound(name);
        return nullptr;
    }
    return _options.sprites->Find(name);
}

// --- layout

namespace {
void LayOut(Node& node) {
    if (!node.ActiveInHierarchy()) return;
    for (std::size_t i = 0; i < node.ChildCount(); ++i) LayOut(*node.Child(i));
    // The fitter runs before the group, so the group arranges with the fitted size.
    if (ContentSizeFitter* f = node.FitterComponent(); f && f->Enabled()) f->Apply();
    if (LayoutGroup* g = node.LayoutComponent(); g && g->Enabled()) g->Arrange();
}
}  // namespace

void Scene::UpdateLayout() {
    LayOut(*_world);
    LayOut(*_root);
}

// --- the walk shared by drawing and hit testing

void Scene::Visit(Walk& walk, Node& node, const Affine& parentToRef, Vec2 parentSize, Vec2 parentPivot,
                  float alpha, int order, int clip, bool interactable) const {
    if (!node.ActiveInHierarchy()) return;
    const Vec2 size = node.SizeIn(parentSize);
    const Vec3 scale = node.LocalScale();
    // The parent's matrix stands on the left: a local point passes through this node's transform
    // first, then the parent's.
    const Affine toRef = parentToRef * Affine::TRS(node.LocalPositionIn(parentSize, parentPivot),
                                                   node.LocalRotation(), {scale.x, scale.y});

    // Alpha multiplies down the tree: 0.5 inside 0.5 gives 0.25. Either return drops the whole
    // subtree. A fully transparent group is not drawn but can still be hit while it blocks
    // raycasts.
    if (CanvasGroup* g = node.GroupComponent(); g && g->Enabled()) {
        alpha *= g->Alpha();
        if (walk.mode == Walk::Draw && alpha <= 0) return;
        if (walk.mode == Walk::Raycast && !g->BlocksRaycasts()) return;
        if (!g->Interactable()) interactable = false;
    }
    if (Canvas* c = node.CanvasComponent(); c && c->Enabled() && c->OverrideSorting())
        order = c->SortingOrder();

    // Numbered before the children are visited, so a child outranks its parent at equal order.
    const std::uint32_t sequence = walk.sequence++;
    if (walk.mode == Walk::Draw) {
        if (node.HasDrawables())
            for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
                Component* c = node.ComponentAt(i);
                if (!c->Drawable() || !c->Enabled()) continue;
                DrawItem item;
                item.component = c;
                item.node = &node;
                item.toPixels = toRef;  // made into pixels after the walk
                item.size = size;
                item.pivot = node.Pivot();
                item.alpha = alpha;
                int own = 0;
                item.order = c->OwnSortingOrder(own) ? own : order;
                // One node can yield several items, so the list index is used instead of the
                // node's number to keep its components in order.
                item.sequence = static_cast<std::uint32_t>(_items.size());
                item.clip = clip;
                _items.push_back(item);
            }
    } else {
        PolygonShape* shape = node.ShapeComponent();
        if (shape && !shape->Enabled()) shape = nullptr;
        Graphic* graphic = node.GraphicComponent();
        const bool target = shape || (graphic && graphic->Enabled() && graphic->RaycastTarget());
        // A clip of -1 means no mask applies; otherwise the point must also lie in the intersected
        // mask rectangle.
        if (target && (clip < 0 || _clips[clip].Contains(walk.point))) {
            const Vec2 local = toRef.Inverse().Apply(walk.point);
            // The local origin is the pivot: a width of 100 with pivot 0.5 spans -50 to 50.
            // Inverting the matrix lets rotated nodes use this plain rectangle.
            const Rect r{-node.Pivot().x * size.x, -node.Pivot().y * size.y, size.x, size.y};
            if (shape ? shape->ContainsLocal(local) : r.Contains(local)) {
                int hitOrder = order;
                for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
                    int own = 0;
                    if (node.ComponentAt(i)->Drawable() && node.ComponentAt(i)->OwnSortingOrder(own)) {
                        hitOrder = own;
                        break;
                    }
                }
                RaycastHit hit;
                hit.node = &node;
                hit.interactable = interactable;
                hit.order = hitOrder;
                hit.sequence = sequence;
                walk.hits->push_back(hit);
            }
        }
    }

    // Done after the node's own output, so the new clip index reaches only its children.
    if (RectMask* m = node.MaskComponent(); m && m->Enabled()) {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        const Rect r{-node.Pivot().x * size.x, -node.Pivot().y * size.y, size.x, size.y};
        for (Vec2 p :
             {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
            const Vec2 q = toRef.Apply(p);
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
        Rect box{x0, y0, x1 - x0, y1 - y0};
        if (clip >= 0) {
            // This reference points into _clips, so the push_back below must stay after its last
            // use. Disjoint masks collapse to zero size: spans 0 to 100 and 150 to 200 give a
            // width of max(0, 100 - 150) = 0.
            const Rect& o = _clips[clip];
            const float ix0 = std::max(box.x, o.x), iy0 = std::max(box.y, o.y);
            const float ix1 = std::min(box.x + box.w, o.x + o.w), iy1 = std::min(box.y + box.h, o.y + o.h);
            box = {ix0, iy0, std::max(0.0f, ix1 - ix0), std::max(0.0f, iy1 - iy0)};
        }
        _clips.push_back(box);
        clip = static_cast<int>(_clips.size()) - 1;
    }

    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        Visit(walk, *node.Child(i), toRef, size, node.Pivot(), alpha, order, clip, interactable);
}

// --- drawing

void Scene::Render(Renderer& renderer) {
    // The root must have the output's size before the walk, because stretched children derive
    // theirs from it.
    FitOutput(renderer.Output());
    _items.clear();
    _clips.clear();
    Walk walk;
    const Vec2 noParent{0, 0}, centre{0.5f, 0.5f};
    Visit(walk, *_world, _camera.WorldToReference(), noParent, centre, 1, 0, -1, true);
    Visit(walk, *_root, Affine{}, noParent, centre, 1, 0, -1, true);
    // std::sort is not stable; the unique sequence settles equal orders, so overlapping items do
    // not swap between frames.
    std::sort(_items.begin(), _items.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });

    const Viewport view = ViewportFor(renderer.Output());
    const float s = view.Scale();
    const Vec2 off = view.Offset();
    const Vec2 extent = view.Extent();
    // Flips y, as pixels run downwards, and moves the origin to the centre. With s = 0.5, an
    // extent 1080 wide and no offset, x = 0 maps to 270 and x = 540 to 540.
    const Affine toPixels{s, 0, 0, -s, off.x + extent.x * 0.5f * s, off.y + extent.y * 0.5f * s};
    const ClipRect area = view.Area();

    const OutputSize out = renderer.Output();
    const bool letterboxed = area.x > 0 || area.y > 0 || area.w < out.width || area.h < out.height;
    // With bars, the frame starts in the bar colour and the background is painted as a quad inside
    // the area; otherwise the background is the starting colour.
    renderer.BeginFrame(letterboxed ? _options.bars : _options.background);
    renderer.SetClip(&area);
    const Vec2 bg[4] = {{float(area.x), float(area.y)},
                        {float(area.x + area.w), float(area.y)},
                        {float(area.x + area.w), float(area.y + area.h)},
                        {float(area.x), float(area.y + area.h)}};
    if (letterboxed && _options.background.a > 0) renderer.DrawQuad(nullptr, {}, bg, _options.background);

    std::vector<ClipRect> pixelClips;
    pixelClips.reserve(_clips.size());
    for (const Rect& r : _clips) {
        // The y flip makes the rectangle's upper edge the smaller pixel y, so a is the top left
        // corner. Rounding outwards keeps partly covered pixels: 10.2 to 20.1 becomes 10 to 21.
        const Vec2 a = toPixels.Apply({r.x, r.y + r.h}), b = toPixels.Apply({r.x + r.w, r.y});
        const int x0 = static_cast<int>(std::floor(a.x)), y0 = static_cast<int>(std::floor(a.y));
        const int x1 = static_cast<int>(std::ceil(b.x)), y1 = static_cast<int>(std::ceil(b.y));
        pixelClips.push_back(ClipRect{x0, y0, x1 - x0, y1 - y0}.Intersect(area));
    }

    DrawContext ctx(renderer);
    ctx.fonts = _options.fonts;
    int currentClip = -1;
    for (DrawItem& item : _items) {
        // The clip is set only when it changes; the initial -1 matches the area clip already in
        // force.
        if (item.clip != currentClip) {
            currentClip = item.clip;
            renderer.SetClip(currentClip < 0 ? &area : &pixelClips[currentClip]);
        }
        if (currentClip >= 0 && pixelClips[currentClip].Empty()) continue;
        item.toPixels = toPixels * item.toPixels;
        // A standard exception from one component is logged and the remaining items are still
        // drawn.
        try {
            item.component->Draw(ctx, item);
        } catch (const std::exception& e) {
            PlatformLog::Error("Drawing node " + item.node->Name() + " failed: " + e.what());
        }
    }
    renderer.SetClip(nullptr);
}

void Scene::RenderFrame(Renderer& renderer) {
    UpdateLayout();
    Render(renderer);
    renderer.EndFrame();
    FlushDestroyed();
}

void Scene::FlushDestroyed() {
    while (!_destroyQueue.empty()) {
        std::vector<NodeRef> queue;
        // Detaching can run code that queues more nodes. Swapping keeps this iteration valid, and
        // the outer loop picks up the additions. References to nodes already gone, and nodes
        // without a parent, are skipped.
        queue.swap(_destroyQueue);
        for (NodeRef& ref : queue)
            if (Node* n = ref.Get(); n && n->Parent()) n->Detach();
    }
}

// --- hit testing

std::vector<RaycastHit> Scene::RaycastAll(Vec2 reference) const {
    std::vector<RaycastHit> hits;
    _clips.clear();
    Walk walk;
    walk.mode = Walk::Raycast;
    walk.hits = &hits;
    const Vec2 noParent{0, 0}, centre{0.5f, 0.5f};
    walk.point = reference;
    // World objects are tested in reference space too: their matrices include the camera.
    Visit(walk, *_world, _camera.WorldToReference(), noParent, centre, 1, 0, -1, true);
    // The same walk continues, so interface nodes get higher numbers than world nodes and win at
    // equal order.
    Visit(walk, *_root, Affine{}, noParent, centre, 1, 0, -1, true);
    // The reverse of the drawing order, so what is drawn last comes first.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.order != b.order ? a.order > b.order : a.sequence > b.sequence;
    });
    return hits;
}

RaycastHit Scene::Raycast(Vec2 reference) const {
    auto hits = RaycastAll(reference);
    // With no hits the default result has a null node and converts to false.
    return hits.empty() ? RaycastHit{} : hits.front();
}

}  // namespace engine
