#pragma once
// The base of everything attached to a node: images, texts, groups, layout, input handlers and the
// game's own behaviours. A component belongs to one node for its whole life and is destroyed with it.
//
// Hooks: OnAttach runs once, right after the component is added (the node is reachable from it);
// OnEnable / OnDisable run when "active and enabled" changes (node active in the hierarchy and the
// component enabled); OnDisable also runs before destruction if the component was active.

namespace engine {

class Node;
struct DrawContext;
struct DrawItem;

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& GetNode() const { return *_node; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Drawing (images, texts, sprite renderers). Drawable components draw their own geometry.
    virtual bool Drawable() const { return false; }
    // True, with the order, for components sorted by their own order rather than their canvas's.
    virtual bool OwnSortingOrder(int& /*order*/) const { return false; }
    virtual void Draw(DrawContext& /*ctx*/, const DrawItem& /*item*/) {}

  protected:
    virtual void OnAttach() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}

  private:
    friend class Node;
    Node* _node = nullptr;
    bool _enabled = true;
    bool _live = false;  // last reported "active and enabled"
};

}  // namespace engine
