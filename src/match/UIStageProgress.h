#pragma once
// A row of dots, one per difference of a picture. Initialize(count) destroys the dots it has and
// makes `count` new ones from the dot template, sizing the row to (count x dot size, dot size);
// SetFounded(id) marks dot `id` (0-based; an id outside the row is ignored).

#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Node;
}
class UIDifferenceStatus;

class UIStageProgress : public engine::Component {
  public:
    static constexpr float DOT_SIZE = 30;
    // Builds one dot under the row and returns it.
    using DotTemplate = std::function<UIDifferenceStatus&(engine::Node& row)>;

    void Setup(DotTemplate differenceTemplate) { _differenceTemplate = std::move(differenceTemplate); }
    // The side of one dot as the template makes it (DOT_SIZE unless told).
    void SetDotSize(float size) { _dotSize = size; }
    void Initialize(int count);
    void SetFounded(int id);
    int Count() const { return static_cast<int>(_instantiatedDifferences.size()); }
    UIDifferenceStatus* Dot(int id) const {
        return id >= 0 && id < Count() ? _instantiatedDifferences[id] : nullptr;
    }

  private:
    DotTemplate _differenceTemplate;
    float _dotSize = DOT_SIZE;
    std::vector<UIDifferenceStatus*> _instantiatedDifferences;
};
