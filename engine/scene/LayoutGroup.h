#pragma once
// Layout: horizontal and vertical layout groups, a content-size fitter and a layout element.
//
// The scene runs layout once per frame (Scene::UpdateLayout, before drawing), children before their
// parents: a node's fitter sizes it, then its layout group places its active children. Inactive
// children and children whose LayoutElement ignores layout take no place.
//
// A layout group lines its children up from the start of its axis (left, or top) inside its
// padding, `spacing` apart; the block and each child's cross position follow the child alignment.
// With child size control it sets each child's size to its preferred size (forced expansion then
// shares out the free room); without, children keep their sizes. Children keep their anchors; only
// their positions change.
//
// Preferred sizes: a LayoutElement's preferred width and height when set (>= 0); a node with a
// layout group: its content plus padding; a node with a text: the text's preferred size; otherwise
// the node's current size.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Text.h"

namespace engine {

class Node;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement : public Component {
  public:
    float preferredWidth = -1;
    float preferredHeight = -1;
    bool ignoreLayout = false;
};

// The preferred size of a node for layout.
Vec2 PreferredSize(Node& node);

class LayoutGroup : public Component {
  public:
    explicit LayoutGroup(bool horizontal) : _horizontal(horizontal) {}

    bool Horizontal() const { return _horizontal; }
    float spacing = 0;
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool forceExpandWidth = false;
    bool forceExpandHeight = false;

    // Content size plus padding.
    Vec2 Preferred() const;
    // Places (and, with size control, sizes) the children now.
    void Arrange();

  private:
    bool _horizontal;
};

class HorizontalLayoutGroup : public LayoutGroup {
  public:
    HorizontalLayoutGroup() : LayoutGroup(true) {}
};

class VerticalLayoutGroup : public LayoutGroup {
  public:
    VerticalLayoutGroup() : LayoutGroup(false) {}
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its node to the node's preferred size on the chosen axes (MinSize is treated as preferred).
class ContentSizeFitter : public Component {
  public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Apply();
};

}  // namespace engine
