#pragma once
// The game screen's two shapes. In a window taller than wide the screen stands as its template
// builds it (the copies stacked, the pictures of a round stacked downwards, sliding up). In a window
// wider than tall it is laid out for the desktop: the copy without the differences on the left and
// the copy with them on the right, side by side below the header and as large as the window allows
// (the picture area is scaled up whole, so taps, rings, the zoom and the lock stay where they
// belong); below them a strip with the progress in the middle, the score panels on the left, the
// stars, the hint and the quests on the right; the pictures of a round stand side by side and the
// next pair slides in from the right.
//
// The shape follows the canvas on every frame, so a resize switches it live, also mid-match: the
// screen's nodes are re-placed (the portrait places are remembered as built), every holder's copies
// are re-arranged, and the container shows the same picture (a slide under way ends at once).
// Nothing of the match lives in these nodes' places, so the match, its found rings and its timers
// go on untouched.

#include <functional>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Node;
}

class UIGameScreenLandscape : public engine::Component {
  public:
    ~UIGameScreenLandscape() override { _slide.Kill(); }

    // Room around the side-by-side copies (reference units, before the area's scale) and the
    // least height left for the strip below them.
    static constexpr float COPY_GAP = 24;
    static constexpr float SIDE_MARGIN = 40;
    static constexpr float TOP_GAP = 20;
    static constexpr float STRIP_MIN_HEIGHT = 420;
    // The strip's widgets stand this much larger than in the portrait screen.
    static constexpr float STRIP_SCALE = 1.4f;

    struct Nodes {
        engine::Node* root = nullptr;
        engine::Node* frame = nullptr;      // the picture frame drawn behind the area
        engine::Node* area = nullptr;       // the clipped picture area
        engine::Node* container = nullptr;  // the holders' sliding container
        engine::Node* bottom = nullptr;     // the strip of progress, panels, stars, hint, quests
        engine::Node* questsPanel = nullptr;
    };
    void Setup(Nodes nodes);

    // Whether a canvas of this size is laid out landscape.
    static bool IsLandscape(engine::Vec2 canvas) { return canvas.x > canvas.y; }
    bool Landscape() const { return _landscape; }
    // Follows the canvas's shape now (also called every frame).
    void Follow();

    // A new holder in the container: its copies arranged for the shape, placed by its order.
    void PlaceHolder(engine::Node& holder, int order);
    // Slides the container to show the picture of `order` after `delay` over `time`; onDone when
    // it stands there (at once, too, if a switch of shape ends the slide).
    void SlideTo(int order, double delay, double time, std::function<void()> onDone);
    int ShownOrder() const { return _shownOrder; }

    // The area's scale in the landscape shape for a canvas of this size.
    static float AreaScale(engine::Vec2 canvas);

  private:
    struct Place {
        engine::Node* node = nullptr;
        engine::Vec2 anchorMin, anchorMax, pivot, position, size;
        engine::Vec3 scale;
    };
    static Place Remember(engine::Node& node);
    static void Restore(const Place& place);
    void Apply(bool landscape);
    void ArrangeHolder(engine::Node& holder, bool landscape) const;
    engine::Vec2 HolderStep() const;
    void ShowOrder(int order);

    Nodes _nodes;
    std::vector<Place> _portrait;
    bool _landscape = false;
    engine::Vec2 _canvas;
    int _shownOrder = 1;
    engine::Tween _slide;
    std::function<void()> _onSlideDone;
    engine::FrameSubscription _frame;
};
