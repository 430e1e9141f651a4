/*
 * Implements the ownership, activation, component and transform behaviour of scene nodes. Activity
 * flows down the tree: SetActive, AddChild, Detach and Destroy recompute a node's hierarchy flag,
 * and each change is passed to its components and then its children, where NotifyLive turns it
 * into OnEnable or OnDisable. Transforms are not cached: sizes, matrices and world values are
 * recomputed by walking the parent links on each call, so a changed anchor or parent size shows at
 * the next query. Changes to the component list go through Attach and RemoveComponent, which keep
 * the cached component pointers and the drawable count in step.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/log/PlatformLog.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/LayoutGroup.h"
#include "engine/scene/PolygonShape.h"
#include "engine/scene/RectMask.h"
#include "engine/scene/Scene.h"

namespace engine {

// A component without a node only stores the flag; Attach evaluates it later through NotifyLive.
void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_node) _node->NotifyLive(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _node && _node->ActiveInHierarchy();
}

Node::Node(std::string name) : _name(std::move(name)) {}

Node::~Node() {
    // Cleared first, so a NodeRef already reads null while the children and the OnDisable
    // callbacks below run.
    if (_alive) *_alive = nullptr;
    _children.clear();
    // Every live component gets OnDisable before the first one is freed, so these callbacks still
    // find their sibling components in place.
    for (auto it = _components.rbegin(); it != _components.rend(); ++it) {
        Component& c = **it;
        if (c._live) {
            c._live = false;
            c.OnDisable();
        }
    }
    while (!_components.empty()) _components.pop_back();
}

Scene* Node::GetScene() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    return n->_scene;
}

NodeRef Node::Ref() {
    if (!_alive) _alive = std::make_shared<Node*>(this);
    return NodeRef(_alive);
}

Node& Node::CreateChild(std::string name) {
    return AddChild(std::make_unique<Node>(std::move(name)));
}

Node& Node::AddChild(std::unique_ptr<Node> child, int index) {
    Node& ref = *child;
    child->_parent = this;
    // The sign is tested first because a negative index cast to size_t would become a huge value.
    if (index < 0 || static_cast<std::size_t>(index) >= _children.size())
        _children.push_back(std::move(child));
    else
        _children.insert(_children.begin() + index, std::move(child));
    // Runs after the insertion, so OnEnable and OnDisable callbacks already see the new parent and
    // sibling order.
    ref.UpdateHierarchyActive(_activeInHierarchy);
    return ref;
}

std::unique_ptr<Node> Node::Detach() {
    if (!_parent) return nullptr;
    auto& siblings = _parent->_children;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    if (it == siblings.end()) return nullptr;
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    _parent = nullptr;
    // A node without a parent counts as having an active one. Detaching an active-self node from
    // an inactive parent therefore enables its components.
    UpdateHierarchyActive(true);
    return self;
}

bool Node::SetParent(Node& parent, bool keepWorld) {
    if (&parent == _parent) return true;
    if (&parent == this || parent.IsDescendantOf(*this)) {
        PlatformLog::Error("Cannot move node " + _name + " under itself or its own child " + parent.Name());
        return false;
    }
    // World values are read before Detach, which clears the parent link they are computed from.
    const Vec3 worldPos = Position();
    const Vec2 worldScale = LossyScale();
    const float worldRot = WorldRotation();
    std::unique_ptr<Node> self = _parent ? Detach() : nullptr;
    if (!self) {
        PlatformLog::Error("Cannot move node " + _name + ": it has no parent that owns it");
        return false;
    }
    parent.AddChild(std::move(self));
    if (keepWorld) {
        const Vec2 ps = parent.LossyScale();
        // Local values are the world values with the new parent's taken out: world scale 2 under a
        // parent scale of 4 gives 0.5, and world rotation 90 under 30 gives 60. A zero parent
        // scale cannot be divided out, so that axis becomes 0.
        _rotation = worldRot - parent.WorldRotation();
        _scale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0, _scale.z};
        SetPosition(worldPos);
    }
    return true;
}

int Node::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& s = _parent->_children;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    const int from = SiblingIndex();
    // The clamp is what lets SetAsLastSibling pass a huge index: with three children it becomes 2.
    const int to = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
    if (from == to) return;
    std::unique_ptr<Node> self = std::move(s[from]);
    s.erase(s.begin() + from);
    // The target index counts positions after the removal. Moving A to 2 in [A, B, C] leaves [B,
    // C], and inserting at 2 gives [B, C, A].
    s.insert(s.begin() + to, std::move(self));
}

bool Node::IsDescendantOf(const Node& other) const {
    for (const Node* n = _parent; n; n = n->_parent)
        if (n == &other) return true;
    return false;
}

// Consumes one path part per pass: "Header/Timer" yields characters 0 to 6, then 7 to 12. Empty
// parts are skipped, so doubled or trailing slashes change nothing. There is no backtracking: if
// the first "Header" lacks a "Timer", the result is null even when a later sibling "Header" has
// one.
Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    std::size_t start = 0;
    while (n && start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty()) {
            const Node* next = nullptr;
            for (const auto& child : n->_children)
                if (child->_name == part) {
                    next = child.get();
                    break;
                }
            n = next;
        }
        if (end == path.size()) break;
        start = end + 1;
    }
    return const_cast<Node*>(n);
}

// A child's whole subtree is searched before its next sibling, so a deep match under an earlier
// child wins over a later direct child.
Node* Node::FindDeep(std::string_view name) const {
    for (const auto& child : _children) {
        if (child->_name == name) return child.get();
        if (Node* n = child->FindDeep(name)) return n;
    }
    return nullptr;
}

void Node::Destroy() {
    if (_pendingDestroy) return;
    if (Scene* scene = GetScene()) {
        if (!_parent) {
            PlatformLog::Error("A scene root cannot be destroyed: " + _name);
            return;
        }
        // Must be set before the update below, which reads it to force the subtree inactive. It
        // also turns repeated calls into no-ops.
        _pendingDestroy = true;
        UpdateHierarchyActive(_parent->_activeInHierarchy);
        scene->QueueDestroy(Ref());
        return;
    }
    if (_parent) {
        Detach();  // the returned owner frees the node here
        return;
    }
    PlatformLog::Warning("Node " + _name + " has no parent: its owner frees it");
}

void Node::DestroyChildren() {
    // Works on a copy because, outside a scene, each Destroy erases its node from _children at
    // once.
    std::vector<Node*> children;
    for (const auto& c : _children) children.push_back(c.get());
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->Destroy();
}

void Node::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_node = this;
    _components.push_back(std::move(component));
    // Caching comes before the callbacks, so OnAttach and OnEnable can already use the node's
    // cached pointers. OnAttach always precedes the first OnEnable that Attach triggers.
    Cache(c, true);
    c->OnAttach();
    NotifyLive(*c);
}

bool Node::RemoveComponent(Component& component) {
    auto it = std::find_if(_components.begin(), _components.end(),
                           [&](const auto& p) { return p.get() == &component; });
    if (it == _components.end()) return false;
    if (component._live) {
        component._live = false;
        component.OnDisable();
    }
    // Needs the component still alive, since Cache inspects its type with dynamic_cast.
    Cache(&component, false);
    std::unique_ptr<Component> owned = std::move(*it);
    // The move above left a null entry, which is what this search finds. The component itself is
    // freed on return, when neither the list nor a cache slot refers to it.
    _components.erase(std::find(_components.begin(), _components.end(), nullptr));
    return true;
}

bool Node::HasComponent(const Component* component) const {
    for (const auto& c : _components)
        if (c.get() == component) return true;
    return false;
}

// Each slot holds the first component added of its type. When that one is removed, the slot falls
// to the next match in list order, or null; removing a later duplicate leaves the slot alone.
void Node::Cache(Component* c, bool added) {
    auto update = [&](auto*& slot, auto* typed) {
        using T = std::remove_pointer_t<std::decay_t<decltype(typed)>>;
        if (!typed) return;
        if (added) {
            if (!slot) slot = typed;
        } else if (slot == typed) {
            slot = nullptr;
            for (const auto& other : _components)
                if (other.get() != c)
                    if (auto* t = dynamic_cast<T*>(other.get())) {
                        slot = t;
                        break;
                    }
        }
    };
    update(_group, dynamic_cast<CanvasGroup*>(c));
    update(_canvas, dynamic_cast<Canvas*>(c));
    update(_mask, dynamic_cast<RectMask*>(c));
    update(_layout, dynamic_cast<LayoutGroup*>(c));
    update(_fitter, dynamic_cast<ContentSizeFitter*>(c));
    update(_shape, dynamic_cast<PolygonShape*>(c));
    update(_graphic, dynamic_cast<Graphic*>(c));
    // The count balances only if a component's Drawable() gives the same answer on adding and
    // removing.
    if (c->Drawable()) _drawables += added ? 1 : -1;
}

void Node::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    UpdateHierarchyActive(_parent ? _parent->_activeInHierarchy : true);
}

void Node::UpdateHierarchyActive(bool parentActive) {
    const bool now = parentActive && _activeSelf && !_pendingDestroy;
    // Stopping here is enough for the subtree, because the children's state depends on this node
    // only through this flag.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // Indices with the size re-read each pass keep the loop valid when a callback appends a
    // component, which could invalidate iterators.
    for (std::size_t i = 0; i < _components.size(); ++i) NotifyLive(*_components[i]);
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->UpdateHierarchyActive(now);
}

void Node::NotifyLive(Component& c) {
    const bool live = c._enabled && _activeInHierarchy;
    if (live == c._live) return;
    // Stored before the callback, so a nested notification with the same outcome does not call it
    // twice.
    c._live = live;
    if (live)
        c.OnEnable();
    else
        c.OnDisable();
}

void Node::LogMissing(std::string_view path, std::string_view typeName) const {
    PlatformLog::Warning("Node " + _name + ": no " + std::string(typeName) + " at '" + std::string(path) +
                         "'");
}

// --- transform

Vec2 Node::ParentSize() const {
    return _parent ? _parent->Size() : Vec2{};
}
Vec2 Node::ParentPivot() const {
    return _parent ? _parent->_pivot : Vec2{0.5f, 0.5f};
}

// For a 200 by 100 parent with a centred pivot, parentMin is (-100, -50); anchors both at (0, 1)
// then give (-100, 50), the top-left corner.
Vec2 Node::AnchorReference(Vec2 parentSize, Vec2 parentPivot) const {
    if (!_parent) return {};
    const Vec2 parentMin = -(parentPivot * parentSize);
    return parentMin + parentSize * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

Vec2 Node::SizeIn(Vec2 parentSize) const {
    if (!_parent) return _sizeDelta;
    // With anchors 0 to 1, a parent width of 200 and a delta of -20 give 180. Equal anchors cancel
    // the parent term, leaving the delta as the size.
    return parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
}

Vec2 Node::LocalPositionIn(Vec2 parentSize, Vec2 parentPivot) const {
    return AnchorReference(parentSize, parentPivot) + _anchored;
}

Vec3 Node::LocalPosition() const {
    return Vec3(LocalPositionIn(ParentSize(), ParentPivot()), _z);
}

void Node::SetLocalPosition(Vec3 p) {
    // Inverse of LocalPositionIn for the current anchors and pivot; changing those afterwards
    // moves the node.
    _anchored = p.XY() - AnchorReference(ParentSize(), ParentPivot());
    _z = p.z;
}

Affine Node::LocalMatrix() const {
    return Affine::TRS(LocalPositionIn(ParentSize(), ParentPivot()), _rotation, {_scale.x, _scale.y});
}

Affine Node::WorldMatrix() const {
    Affine m = LocalMatrix();
    // Ancestors multiply from the left, so a point passes through the node's own matrix first and
    // the root's last.
    for (const Node* n = _parent; n; n = n->_parent) m = n->LocalMatrix() * m;
    return m;
}

Vec3 Node::Position() const {
    // Depth is a plain sum along the parents, unaffected by their scale or rotation; SetPosition
    // subtracts the same sum.
    float z = _z;
    for (const Node* n = _parent; n; n = n->_parent) z += n->_z;
    return Vec3(WorldMatrix().Apply({0, 0}), z);
}

void Node::SetPosition(Vec3 p) {
    if (!_parent) {
        SetLocalPosition(p);
        return;
    }
    float parentZ = 0;
    for (const Node* n = _parent; n; n = n->_parent) parentZ += n->_z;
    SetLocalPosition(Vec3(_parent->WorldMatrix().Inverse().Apply(p.XY()), p.z - parentZ));
}

Vec2 Node::LossyScale() const {
    Vec2 s{_scale.x, _scale.y};
    // Multiplies scales per axis and ignores rotation, so it is not exact under rotated parents
    // with unequal scales.
    for (const Node* n = _parent; n; n = n->_parent) s = s * Vec2{n->_scale.x, n->_scale.y};
    return s;
}

float Node::WorldRotation() const {
    float r = _rotation;
    // The sum is not wrapped: 350 under 20 gives 370.
    for (const Node* n = _parent; n; n = n->_parent) r += n->_rotation;
    return r;
}

void Node::SetRect(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta) {
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _pivot = pivot;
    _anchored = anchoredPosition;
    _sizeDelta = sizeDelta;
}

void Node::Stretch() {
    SetRect({0, 0}, {1, 1}, _pivot, {0, 0}, {0, 0});
}

Vec2 Node::Size() const {
    return SizeIn(ParentSize());
}

void Node::SetSize(Vec2 size) {
    if (!_parent) {
        _sizeDelta = size;
        return;
    }
    // Inverse of SizeIn: a width of 150 in a 200 wide parent with anchors 0 to 1 stores a delta of
    // -50.
    _sizeDelta = size - ParentSize() * (_anchorMax - _anchorMin);
}

Rect Node::LocalRect() const {
    const Vec2 s = Size();
    return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

void Node::WorldCorners(Vec2 (&out)[4]) const {
    const Rect r = LocalRect();
    const Affine m = WorldMatrix();
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x, r.y + r.h});
    out[2] = m.Apply({r.x + r.w, r.y + r.h});
    out[3] = m.Apply({r.x + r.w, r.y});
}

Rect Node::WorldRect() const {
    Vec2 c[4];
    WorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // All four corners are compared because rotation or negative scale can make any of them the
    // extreme one.
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
