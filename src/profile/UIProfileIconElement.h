#pragma once
// One avatar of the editor's carousel. Its size follows its distance from the carousel's centre:
// with x that distance in world units (a slot of SLOT_WIDTH reference units is SLOT_WORLD_WIDTH of
// them, so _distance is one slot) clamped to [-_distance, _distance], the factor is s = (1 - |x / _distance|)
// * 0.7 + 1 (SCALE_MAX_VALUE at the centre, SCALE_MIN_VALUE from _distance slots away); the element's size
// becomes its initial size times s, and its image's offsets follow the size. With s / 1.7 above 0.8 the
// element selects itself; with s / 1.7 at least 0.7 it is drawn over its neighbours (sorting order 300).
//
// UpdateElement does this when the element's position changed since the last call (the editor
// calls it every frame).

#include <functional>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Canvas;
class Node;
}  // namespace engine

class UIProfileIconElement : public engine::Component {
  public:
    static constexpr float SCALE_MAX_VALUE = 1.7f;
    static constexpr float SCALE_MIN_VALUE = 1.0f;
    static constexpr float SLOT_WIDTH = 258.75f;
    static constexpr float SLOT_WORLD_WIDTH = 3.0f;
    static constexpr int SELECTED_SORTING_ORDER = 300;

    void Setup(engine::Image* image, int id, std::string resourceId, engine::Node* centre,
               std::function<void(UIProfileIconElement*)> onSelect);
    // The frame's update; `force` recomputes even when the element has not moved.
    void UpdateElement(bool force = false);
    // The factor for a distance of `x` world units from the centre.
    float ScaleFor(float x) const;

    int ID = 0;
    std::string ResourceID;
    engine::Vec2 initialLayoutSize{200, 200};
    float _distance = 3;
    float Scale() const { return _scale; }
    engine::Image* image = nullptr;

  private:
    engine::Node* _centre = nullptr;
    engine::Canvas* _layer = nullptr;
    std::function<void(UIProfileIconElement*)> _onSelect;
    engine::Vec2 _lastPosition{1e9f, 1e9f};
    engine::Vec2 _imageInset;
    float _scale = 1;
};
