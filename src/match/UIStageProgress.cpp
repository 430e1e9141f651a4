/*
 * Rebuilds a picture's row of dots from the installed template and marks single dots as found,
 * looking them up through the bounds-checked Dot.
 */
#include "match/UIStageProgress.h"

#include "engine/scene/Node.h"
#include "match/UIDifferenceStatus.h"

void UIStageProgress::Initialize(int count) {
    for (UIDifferenceStatus* dot : _instantiatedDifferences) dot->GetNode().Destroy();
    _instantiatedDifferences.clear();
    _instantiatedDifferences.reserve(10);
    engine::Node& row = GetNode();
    for (int i = 0; i < count && _differenceTemplate; ++i) {
        UIDifferenceStatus& dot = _differenceTemplate(row);
        dot.Reset();
        _instantiatedDifferences.push_back(&dot);
    }
    // With the default dot size, three dots make a row 90 wide and 30 high.
    row.SetSizeDelta({static_cast<float>(count) * _dotSize, _dotSize});
}

void UIStageProgress::SetFounded(int id) {
    if (UIDifferenceStatus* dot = Dot(id)) dot->SetFounded();
}
