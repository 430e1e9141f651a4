#pragma once
// One tappable difference area of a picture copy. Its id (1-based) and type come from the
// picture's layout; the two copies of a picture carry areas with the same ids and types.
//
// - Initialize(enableDifferences, onFound): the altered detail is opaque in the copy with the
//   differences and fully transparent in the other; the ring is hidden. A tap on an area not yet
//   found plays "tap_click", calls onFound(area) and opens it. A found area ignores taps.
// - Open(): once only. Removes the hint effect pointing at it, marks it found and sweeps the ring
//   ("diff_frame") in: the ring is opaque at once, its radial fill (origin 2) stays at 0 for
//   RING_DELAY seconds and then runs to 1 over RING_TIME seconds. The sweep is the ring's own
//   fill, which plays the part of the mask ("white") that reveals the ring.
// - OpenHint() / OpenTutorialHint(): on a found area, logs "Can't found differece which was
//   already founded" (not critical) and does nothing; otherwise marks the area hinted, spawns
//   "hint_effect" and lets the ring glow faintly until the area is found.

#include <functional>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "match/DifferenceType.h"

namespace engine {
class Image;
class Node;
}  // namespace engine
class SimpleButton;
class VisualEffect;

class UIDifference : public engine::Component {
  public:
    static constexpr double RING_DELAY = 0.5;
    static constexpr double RING_TIME = 1.0;
    static constexpr float HINT_RING_ALPHA = 0.45f;
    static constexpr const char* FOUND_HINT_MESSAGE = "Can't found differece which was already founded";

    bool WasFounded = false;
    bool WasfoundedAsHint = false;

    void Setup(int id, DifferenceType type, engine::Image* image, engine::Image* frame, engine::Image* mask,
               SimpleButton* button);

    int ID() const { return _id; }
    DifferenceType Type() const { return _differenceType; }
    // Returns the id.
    int Initialize(bool enableDifferences, std::function<void(UIDifference&)> onFound);
    void Open();
    void OpenHint();
    void OpenTutorialHint();

    engine::Image* Image() const { return _image; }
    engine::Image* Frame() const { return _frame; }
    SimpleButton* Button() const { return _button; }
    bool HasHintEffect() const { return _effect != nullptr; }

  private:
    bool StartHint(bool fromHintButton);
    void RemoveHintEffect();

    int _id = 0;
    engine::Image* _image = nullptr;
    engine::Image* _frame = nullptr;
    engine::Image* _mask = nullptr;
    SimpleButton* _button = nullptr;
    DifferenceType _differenceType = DifferenceType::EASY;
    VisualEffect* _effect = nullptr;
    int _effectUid = -1;
    std::function<void(UIDifference&)> _onFound;
};
