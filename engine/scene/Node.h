#pragma once
// A node of the scene: a name, a parent, owned children drawn in sibling order (the first child is
// drawn first, behind the others), components, an active flag and a transform with a rectangle.
//
// Ownership: a node owns its children and its components. Destroy() removes the node with its
// subtree: inside a scene the node is deactivated at once and freed at the end of the frame
// (Scene::FlushDestroyed), so a handler may destroy the node it runs on; outside a scene it is
// freed at once. Freeing a node frees its children first, then its components in reverse order of
// addition (this is how a node's tweens die with it: their owner is a component).
// NodeRef is a weak reference that turns null when the node is freed.
//
// Transform: local position (x, y and a depth z that drawing ignores), local scale and a rotation in
// degrees about the depth axis (counter-clockwise, y up). Every node also has a rectangle transform:
// anchors (normalised points of the parent's rectangle), a pivot (normalised point of its own
// rectangle), a size delta and an anchored position. Its rectangle's size is
//   parent size * (anchorMax - anchorMin) + sizeDelta
// and its pivot sits at the anchor reference point (the anchors interpolated by the pivot) plus the
// anchored position. The local position is that pivot point; setting it moves the anchored
// position. With the default anchors and pivot (centre) and a parent pivot at the centre, the local
// position equals the anchored position. A node without a parent has no anchor reference: its
// position is its anchored position and its size its size delta.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Affine.h"
#include "engine/scene/Component.h"

namespace engine {

class Scene;
class Node;
class CanvasGroup;
class Canvas;
class RectMask;
class LayoutGroup;
class ContentSizeFitter;
class PolygonShape;
class Graphic;

class NodeRef {
  public:
    NodeRef() = default;
    Node* Get() const { return _alive ? *_alive : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    Node* operator->() const { return Get(); }

  private:
    friend class Node;
    explicit NodeRef(std::shared_ptr<Node*> alive) : _alive(std::move(alive)) {}
    std::shared_ptr<Node*> _alive;
};

class Node {
  public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- identity and hierarchy
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Node* Parent() const { return _parent; }
    Scene* GetScene() const;
    NodeRef Ref();

    // Creates a child at the end (drawn over its siblings).
    Node& CreateChild(std::string name);
    // Takes ownership; index < 0 or past the end appends.
    Node& AddChild(std::unique_ptr<Node> child, int index = -1);
    // Removes this node from its parent and hands it over (null without a parent).
    std::unique_ptr<Node> Detach();
    // Moves this node under another parent (appended). With keepWorld the world position, rotation
    // and scale are kept, otherwise the local values. Refuses (with an error) to move a node under
    // itself or its own descendant.
    bool SetParent(Node& parent, bool keepWorld = false);

    std::size_t ChildCount() const { return _children.size(); }
    Node* Child(std::size_t index) const {
        return index < _children.size() ? _children[index].get() : nullptr;
    }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsDescendantOf(const Node& other) const;

    // A descendant by a path of names relative to this node ("Header/Timer"), first match at each
    // step; "" is this node. Null when absent.
    Node* Find(std::string_view path) const;
    // The first descendant (depth first, this node excluded) with this name.
    Node* FindDeep(std::string_view name) const;

    void Destroy();
    void DestroyChildren();
    bool PendingDestroy() const { return _pendingDestroy; }

    // --- components
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T& GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return *t;
        return AddComponent<T>();
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first from this node; inactive nodes are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->_parent)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    // The component T on the descendant at `path`: null when either is missing.
    template <class T>
    T* FindComponent(std::string_view path) const {
        Node* n = Find(path);
        return n ? n->GetComponent<T>() : nullptr;
    }
    // Like FindComponent, but logs a not-found line naming this node, the path and the type.
    template <class T>
    T* TakeComponent(std::string_view path, std::string_view typeName) const {
        T* t = FindComponent<T>(path);
        if (!t) LogMissing(path, typeName);
        return t;
    }
    bool RemoveComponent(Component& component);
    std::size_t ComponentCount() const { return _components.size(); }
    Component* ComponentAt(std::size_t i) const {
        return i < _components.size() ? _components[i].get() : nullptr;
    }
    bool HasComponent(const Component* component) const;

    // --- activity
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // --- transform
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 p);
    void SetLocalPosition(Vec2 p) { SetLocalPosition(Vec3(p, _z)); }
    Vec3 LocalScale() const { return _scale; }
    void SetLocalScale(Vec3 s) { _scale = s; }
    void SetLocalScale(float s) { _scale = {s, s, s}; }
    float LocalRotation() const { return _rotation; }
    void SetLocalRotation(float degrees) { _rotation = degrees; }

    // World space is the space of the node's scene root (reference units for the interface).
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    void SetPosition(Vec2 p) { SetPosition(Vec3(p, Position().z)); }
    Vec2 LossyScale() const;
    float WorldRotation() const;

    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    Vec2 WorldToLocal(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }
    Vec2 LocalToWorld(Vec2 local) const { return WorldMatrix().Apply(local); }

    // --- rectangle transform
    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchors(Vec2 min, Vec2 max) { _anchorMin = min, _anchorMax = max; }
    void SetAnchorMin(Vec2 v) { _anchorMin = v; }
    void SetAnchorMax(Vec2 v) { _anchorMax = v; }
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 p) { _pivot = p; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 s) { _sizeDelta = s; }
    Vec2 AnchoredPosition() const { return _anchored; }
    void SetAnchoredPosition(Vec2 p) { _anchored = p; }
    // Anchors and pivot together, with the size kept and the position set.
    void SetRect(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);
    // Stretches over the whole parent (anchors 0..1, no offsets).
    void Stretch();

    // The rectangle's size, and setting it with the current anchors.
    Vec2 Size() const;
    void SetSize(Vec2 size);
    void SetWidth(float w) { SetSize({w, Size().y}); }
    void SetHeight(float h) { SetSize({Size().x, h}); }
    // The rectangle in the node's own space (the pivot at the origin).
    Rect LocalRect() const;
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void WorldCorners(Vec2 (&out)[4]) const;
    // The world-space bounding box of the corners.
    Rect WorldRect() const;

    // Used by the scene's passes: the same values computed from a known parent size.
    Vec2 SizeIn(Vec2 parentSize) const;
    Vec2 LocalPositionIn(Vec2 parentSize, Vec2 parentPivot) const;

    // Cached special components (kept up to date on add and remove).
    CanvasGroup* GroupComponent() const { return _group; }
    Canvas* CanvasComponent() const { return _canvas; }
    RectMask* MaskComponent() const { return _mask; }
    LayoutGroup* LayoutComponent() const { return _layout; }
    ContentSizeFitter* FitterComponent() const { return _fitter; }
    PolygonShape* ShapeComponent() const { return _shape; }
    Graphic* GraphicComponent() const { return _graphic; }
    bool HasDrawables() const { return _drawables > 0; }

  private:
    friend class Scene;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    void Cache(Component* c, bool added);
    void UpdateHierarchyActive(bool parentActive);
    void NotifyLive(Component& c);
    void LogMissing(std::string_view path, std::string_view typeName) const;
    Vec2 AnchorReference(Vec2 parentSize, Vec2 parentPivot) const;
    Vec2 ParentSize() const;
    Vec2 ParentPivot() const;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& child : _children) child->CollectInChildren(out, includeInactive);
    }

    std::string _name;
    Node* _parent = nullptr;
    Scene* _scene = nullptr;  // set on scene roots only
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    std::shared_ptr<Node*> _alive;

    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _pendingDestroy = false;

    float _z = 0;
    Vec3 _scale{1, 1, 1};
    float _rotation = 0;
    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100, 100};
    Vec2 _anchored{0, 0};

    CanvasGroup* _group = nullptr;
    Canvas* _canvas = nullptr;
    RectMask* _mask = nullptr;
    LayoutGroup* _layout = nullptr;
    ContentSizeFitter* _fitter = nullptr;
    PolygonShape* _shape = nullptr;
    Graphic* _graphic = nullptr;
    int _drawables = 0;
};

}  // namespace engine
