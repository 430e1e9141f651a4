/*
 * Switches a match's picture area between the template's portrait layout and a side-by-side
 * landscape one. Setup records the portrait placements and starts a per-frame check of the root's
 * size; when the shape changes, or the size does in landscape, everything is laid out again. Each
 * layout starts from the recorded placements, then places the holders and the container by the
 * same step, so the shown picture stays in view. Slides between pictures use that step too, and a
 * layout change finishes a running slide first.
 */
#include "match/UIGameScreenLandscape.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/runtime/Runtime.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/tween/NodeTweens.h"
#include "match/MatchTemplates.h"
#include "match/UIPictureHolder.h"
#include "ui/UIServices.h"

namespace {

using engine::Node;
using engine::Vec2;
using MatchTemplates::HEADER_HEIGHT;
using MatchTemplates::PICTURE_HEIGHT;
using MatchTemplates::PICTURE_WIDTH;

// The side-by-side pair in its own units (the area's, before its scale).
constexpr Vec2 PAIR{2 * PICTURE_WIDTH + UIGameScreenLandscape::COPY_GAP, PICTURE_HEIGHT};
constexpr float AREA_TOP = HEADER_HEIGHT + UIGameScreenLandscape::TOP_GAP;

// Uses one point for both anchors, so the size is the node's own and does not stretch with the
// parent.
void PlaceNode(Node& node, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size, float scale = 1) {
    node.SetRect(anchor, anchor, pivot, position, size);
    node.SetLocalScale(scale);
}

}  // namespace

// The tighter of width and height wins, so the pair fits between the side margins and leaves at
// least STRIP_MIN_HEIGHT below. The 0.1 floor keeps the scale positive on a tiny canvas.
float UIGameScreenLandscape::AreaScale(Vec2 canvas) {
    const float byWidth = (canvas.x - 2 * SIDE_MARGIN) / PAIR.x;
    const float byHeight = (canvas.y - AREA_TOP - STRIP_MIN_HEIGHT) / PAIR.y;
    return std::max(0.1f, std::min(byWidth, byHeight));
}

UIGameScreenLandscape::Place UIGameScreenLandscape::Remember(Node& node) {
    return {&node,
            node.AnchorMin(),
            node.AnchorMax(),
            node.Pivot(),
            node.AnchoredPosition(),
            node.SizeDelta(),
            node.LocalScale()};
}

void UIGameScreenLandscape::Restore(const Place& p) {
    p.node->SetRect(p.anchorMin, p.anchorMax, p.pivot, p.position, p.size);
    p.node->SetLocalScale(p.scale);
}

// Must run while the nodes still have their portrait placement, because whatever they hold now is
// what Restore later brings back. Absent nodes are skipped.
void UIGameScreenLandscape::Setup(Nodes nodes) {
    _nodes = nodes;
    _portrait.clear();
    for (Node* node : {_nodes.frame, _nodes.area, _nodes.container, _nodes.bottom, _nodes.questsPanel})
        if (node) _portrait.push_back(Remember(*node));
    // Of the strip's widgets only these two move; the others keep what their own code gives them
    // (the progress sizes its background to its dots).
    if (_nodes.bottom)
        for (const char* name : {"Scores", "Stars"})
            if (Node* widget = _nodes.bottom->Find(name)) _portrait.push_back(Remember(*widget));
    if (engine::Runtime* runtime = UIServices::Runtime())
        _frame =
            runtime->Loop().On(engine::FramePhase::Update, [this](const engine::FrameContext&) { Follow(); });
}

// Cheap enough for every frame: portrait ignores size changes, while landscape is computed from
// the canvas and reruns on each one. A root without a size yet is ignored.
void UIGameScreenLandscape::Follow() {
    if (!_nodes.root) return;
    const Vec2 canvas = _nodes.root->Size();
    if (canvas.x <= 0 || canvas.y <= 0) return;
    const bool landscape = IsLandscape(canvas);
    if (landscape == _landscape && (!landscape || canvas == _canvas)) return;
    _canvas = canvas;
    Apply(landscape);
}

void UIGameScreenLandscape::Apply(bool landscape) {
    // A slide under way ends where it was going.
    if (_slide.IsActive()) {
        _slide.Kill();
        // The callback is taken out of its field before it is called, so it runs only once and
        // whoever waits for the slide is not left waiting.
        if (auto done = std::exchange(_onSlideDone, nullptr)) done();
    }
    _landscape = landscape;
    // Landscape overwrites only some properties, such as the position alone for Scores and Stars,
    // so the rest must come from the portrait values even when going from one landscape size to
    // another.
    for (const Place& place : _portrait) Restore(place);
    // The frame's middle lies under the opaque pictures: in the large landscape frame it is not
    // drawn at all, which spares the software renderer a third of the window's pixels.
    if (_nodes.frame)
        if (auto* image = _nodes.frame->GetComponent<engine::Image>()) image->SetFillCenter(!landscape);
    if (landscape) {
        const float scale = AreaScale(_canvas);
        const Vec2 shown = PAIR * scale;
        const Vec2 top{0.5f, 1};
        if (_nodes.area) PlaceNode(*_nodes.area, top, top, {0, -AREA_TOP}, PAIR, scale);
        // Ten units larger than the pictures on every side: 20 more in each dimension, raised by
        // 10.
        if (_nodes.frame) PlaceNode(*_nodes.frame, top, top, {0, -AREA_TOP + 10}, shown + Vec2{20, 20});
        if (_nodes.container) _nodes.container->SetSizeDelta(PAIR);
        const float strip = _canvas.y - AREA_TOP - shown.y - 10;
        // The node's scale multiplies its size, so the size is divided by STRIP_SCALE to cover
        // exactly the pictures' width and the remaining height.
        if (_nodes.bottom) {
            // The strip spans the pictures' width; its widgets keep their corners in it.
            PlaceNode(*_nodes.bottom, {0.5f, 0}, {0.5f, 0}, {0, 0}, Vec2{shown.x, strip} / STRIP_SCALE,
                      STRIP_SCALE);
            if (Node* scores = _nodes.bottom->Find("Scores")) scores->SetAnchoredPosition({24, -24});
            if (Node* stars = _nodes.bottom->Find("Stars")) stars->SetAnchoredPosition({-64, -48});
        }
        // Shifts left by one side's free width: a canvas 1600 wide with pictures 1200 wide gives
        // -200.
        if (_nodes.questsPanel) _nodes.questsPanel->SetAnchoredPosition({-(_canvas.x - shown.x) / 2, strip});
    }
    if (_nodes.container)
        for (std::size_t i = 0; i < _nodes.container->ChildCount(); ++i) {
            Node& child = *_nodes.container->Child(i);
            if (auto* holder = child.GetComponent<UIPictureHolder>()) PlaceHolder(child, holder->Order());
        }
    // The step between holders has changed with the shape, so the container's old offset would
    // show the wrong place.
    ShowOrder(_shownOrder);
}

void UIGameScreenLandscape::ArrangeHolder(Node& holder, bool landscape) const {
    Node* without = holder.Find("WithoutDifferences");
    Node* with = holder.Find("WithDifferences");
    Node* divider = holder.Find("Divider");
    const Vec2 centre{0.5f, 0.5f};
    const Vec2 copy{PICTURE_WIDTH, PICTURE_HEIGHT};
    if (landscape) {
        holder.SetSizeDelta(PAIR);
        // Centres end up one picture width plus COPY_GAP apart, leaving exactly the gap between
        // the inner edges.
        const float x = (PICTURE_WIDTH + COPY_GAP) / 2;
        if (without) PlaceNode(*without, centre, centre, {-x, 0}, copy);
        if (with) PlaceNode(*with, centre, centre, {x, 0}, copy);
        if (divider) PlaceNode(*divider, centre, centre, {0, 0}, {COPY_GAP, PICTURE_HEIGHT});
    } else {
        holder.SetSizeDelta({PICTURE_WIDTH, 2 * PICTURE_HEIGHT});
        if (without) PlaceNode(*without, centre, centre, {0, PICTURE_HEIGHT / 2}, copy);
        if (with) PlaceNode(*with, centre, centre, {0, -PICTURE_HEIGHT / 2}, copy);
        if (divider) PlaceNode(*divider, centre, centre, {0, 0}, {PICTURE_WIDTH, 8});
    }
}

Vec2 UIGameScreenLandscape::HolderStep() const {
    // From one picture of the round to the next: down in portrait, to the right in landscape.
    return _landscape ? Vec2{PAIR.x, 0} : Vec2{0, -2 * PICTURE_HEIGHT};
}

// Orders count from 1: the first holder sits at the origin, the third two steps away.
void UIGameScreenLandscape::PlaceHolder(Node& holder, int order) {
    ArrangeHolder(holder, _landscape);
    const Vec2 at = HolderStep() * static_cast<float>(order - 1);
    holder.SetLocalPosition(engine::Vec3{at.x, at.y, 0});
}

// Moves the container opposite to the holders: for order 3 it goes back two steps, bringing that
// holder to where the first one started.
void UIGameScreenLandscape::ShowOrder(int order) {
    _shownOrder = order;
    if (!_nodes.container) return;
    _nodes.container->SetAnchoredPosition(HolderStep() * -static_cast<float>(order - 1));
}

void UIGameScreenLandscape::SlideTo(int order, double delay, double time, std::function<void()> onDone) {
    if (_slide.IsActive()) {
        _slide.Kill();
        if (auto done = std::exchange(_onSlideDone, nullptr)) done();
    }
    // Set before the movement starts, so a layout change during the delay or the slide lands on
    // the target picture.
    _shownOrder = order;
    if (!_nodes.container) {
        // With nothing to move, completion is reported at once, inside this call.
        if (onDone) onDone();
        return;
    }
    _onSlideDone = std::move(onDone);
    const Vec2 end = HolderStep() * -static_cast<float>(order - 1);
    _slide = engine::TweenAnchoredPosition(UIServices::Tweens(), *_nodes.container, end, time)
                 .SetDelay(delay)
                 .OnComplete([this] {
                     if (auto done = std::exchange(_onSlideDone, nullptr)) done();
                 });
}
