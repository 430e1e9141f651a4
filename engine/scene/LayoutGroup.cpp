/*
 * Measures the children of a node and places them in a row or a column. PreferredSize and
 * LayoutGroup::Preferred call each other down the tree, so nested groups are measured from the
 * inside out. Arrange works on one level: it collects sizes, shares out spare room, then walks a
 * cursor along the main axis. It reads the node's current size, so a size set by
 * ContentSizeFitter::Apply on the same node counts only if Apply ran before.
 */
#include "engine/scene/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// Used by both measuring and arranging, so the two agree on which children count. A disabled
// LayoutElement cannot exclude its node.
bool TakesPart(const Node& child) {
    if (!child.ActiveInHierarchy()) return false;
    auto* e = child.GetComponent<LayoutElement>();
    return !(e && e->Enabled() && e->ignoreLayout);
}

}  // namespace

// Each axis is settled separately: an enabled LayoutElement first, then an enabled group, then an
// enabled text, else the current size. A negative preferred value means unset, while 0 is a real
// size.
Vec2 PreferredSize(Node& node) {
    Vec2 size = node.Size();
    bool haveX = false, haveY = false;
    if (auto* e = node.GetComponent<LayoutElement>(); e && e->Enabled()) {
        if (e->preferredWidth >= 0) size.x = e->preferredWidth, haveX = true;
        if (e->preferredHeight >= 0) size.y = e->preferredHeight, haveY = true;
    }
    if (haveX && haveY) return size;
    if (LayoutGroup* g = node.LayoutComponent(); g && g->Enabled()) {
        const Vec2 p = g->Preferred();
        if (!haveX) size.x = p.x;
        if (!haveY) size.y = p.y;
        return size;
    }
    if (auto* t = node.GetComponent<Text>(); t && t->Enabled()) {
        if (!haveX) size.x = t->PreferredWidth();
        if (!haveY) size.y = t->PreferredHeight();
    }
    return size;
}

// Lengths add up along the main axis and the largest child decides the cross axis. In a row,
// widths 10, 20 and 30 with spacing 5 and 4 of padding on each side give 60 + 10 + 8 = 78. An axis
// the group does not control counts at the child's current size, since Arrange leaves it alone.
Vec2 LayoutGroup::Preferred() const {
    const Node& self = GetNode();
    float main = 0, cross = 0;
    int count = 0;
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        Node& child = *self.Child(i);
        if (!TakesPart(child)) continue;
        const Vec2 pref = PreferredSize(child), cur = child.Size();
        const Vec2 s{controlChildWidth ? pref.x : cur.x, controlChildHeight ? pref.y : cur.y};
        main += _horizontal ? s.x : s.y;
        cross = std::max(cross, _horizontal ? s.y : s.x);
        ++count;
    }
    if (count > 1) main += spacing * static_cast<float>(count - 1);
    if (_horizontal) return {main + padding.left + padding.right, cross + padding.top + padding.bottom};
    return {cross + padding.left + padding.right, main + padding.top + padding.bottom};
}

void LayoutGroup::Arrange() {
    Node& self = GetNode();
    std::vector<Node*> children;
    std::vector<Vec2> sizes;
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        Node& child = *self.Child(i);
        if (!TakesPart(child)) continue;
        const Vec2 pref = PreferredSize(child), cur = child.Size();
        children.push_back(&child);
        sizes.push_back({controlChildWidth ? pref.x : cur.x, controlChildHeight ? pref.y : cur.y});
    }
    if (children.empty()) return;

    const Vec2 size = self.Size();
    const Vec2 pivot = self.Pivot();
    const float innerW = size.x - padding.left - padding.right;
    const float innerH = size.y - padding.top - padding.bottom;
    const float innerMain = _horizontal ? innerW : innerH;
    const float innerCross = _horizontal ? innerH : innerW;
    const bool controlMain = _horizontal ? controlChildWidth : controlChildHeight;
    const bool controlCross = _horizontal ? controlChildHeight : controlChildWidth;
    const bool expandMain = _horizontal ? forceExpandWidth : forceExpandHeight;
    const bool expandCross = _horizontal ? forceExpandHeight : forceExpandWidth;
    const int n = static_cast<int>(children.size());

    float total = spacing * static_cast<float>(n - 1);
    for (const Vec2& s : sizes) total += _horizontal ? s.x : s.y;
    float extraPerChild = 0;
    // Only spare room is shared; children are not shrunk when they overflow. With 100 inside and
    // two children of 30 spaced by 10, each gets (100 - 70) / 2 = 15. The total then equals the
    // inner length, so main-axis alignment has no effect.
    if (expandMain && innerMain > total) {
        extraPerChild = (innerMain - total) / static_cast<float>(n);
        total = innerMain;
    }
    if (controlCross && expandCross)
        for (Vec2& s : sizes) (_horizontal ? s.y : s.x) = innerCross;

    // The alignment value is read as a cell of a 3 by 3 grid, row by row from the top left: 5
    // gives column 2, row 1, the right edge at middle height.
    const int col = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
    const float mainAlign = _horizontal ? col * 0.5f : row * 0.5f;  // 0 start, 0.5 middle, 1 end
    const float crossAlign = _horizontal ? row * 0.5f : col * 0.5f;
    float cursor = (innerMain - total) * mainAlign;
    // Overflowing content starts at the leading edge and runs out only at the far end.
    if (cursor < 0) cursor = 0;

    const float left = -pivot.x * size.x + padding.left;  // inner box, parent space
    const float top = (1 - pivot.y) * size.y - padding.top;
    for (int i = 0; i < n; ++i) {
        Node& child = *children[i];
        Vec2 s = sizes[i];
        float slot = _horizontal ? s.x : s.y;
        // A controlled child grows with its slot. Otherwise only the slot grows and the child sits
        // in its middle: a child of 30 in a slot of 45 starts 7.5 in.
        if (expandMain) {
            if (controlMain)
                (_horizontal ? s.x : s.y) += extraPerChild, slot += extraPerChild;
            else
                slot += extraPerChild;
        }
        if (controlChildWidth || controlChildHeight) {
            const Vec2 cur = child.Size();
            child.SetSize({controlChildWidth ? s.x : cur.x, controlChildHeight ? s.y : cur.y});
        }
        const float childMain = _horizontal ? s.x : s.y;
        const float childCross = _horizontal ? s.y : s.x;
        const float mainStart =
            cursor + (slot - childMain) * 0.5f * (expandMain && !controlMain ? 1.0f : 0.0f);
        const float crossStart = (innerCross - childCross) * crossAlign;
        float x0, yTop;
        if (_horizontal) {
            x0 = left + mainStart;
            yTop = top - crossStart;
        } else {
            x0 = left + crossStart;
            yTop = top - mainStart;
        }
        const Vec2 cp = child.Pivot();
        // Local y grows upwards, so the child's bottom is its top minus its height, and the pivot
        // offset is added to that: top 50, height 20 and pivot 0.5 give 40.
        child.SetLocalPosition(Vec2{x0 + cp.x * s.x, yTop - s.y + cp.y * s.y});
        cursor += slot + spacing;
    }
}

void ContentSizeFitter::Apply() {
    Node& node = GetNode();
    if (horizontalFit != FitMode::Unconstrained) {
        const Vec2 pref = PreferredSize(node);
        node.SetWidth(pref.x);
    }
    if (verticalFit != FitMode::Unconstrained) {
        // Measured again after the width was set, so a preferred height that depends on the width
        // uses the new one.
        const Vec2 pref = PreferredSize(node);
        node.SetHeight(pref.y);
    }
}

}  // namespace engine
