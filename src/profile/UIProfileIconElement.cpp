/*
 * Turns an avatar's horizontal offset from the carousel's centre into its size, selection and
 * drawing order. Setup records the unscaled sizes and has to come first. UpdateElement multiplies
 * those recorded sizes by the factor from ScaleFor, so repeated updates do not compound.
 */
#include "profile/UIProfileIconElement.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Canvas.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

void UIProfileIconElement::Setup(engine::Image* img, int id, std::string resourceId, engine::Node* centre,
                                 std::function<void(UIProfileIconElement*)> onSelect) {
    image = img;
    ID = id;
    ResourceID = std::move(resourceId);
    _centre = centre;
    _onSelect = std::move(onSelect);
    initialLayoutSize = GetNode().SizeDelta();
    if (image) _imageInset = initialLayoutSize - image->GetNode().SizeDelta();
    _layer = &GetNode().GetOrAddComponent<engine::Canvas>();
    _layer->SetOverrideSorting(false);
}

// _distance must be above 0. Half a slot away, 1.5 of 3, gives 0.5 * 0.7 + 1 = 1.35; without the
// clamp, distances beyond _distance would shrink below SCALE_MIN_VALUE.
float UIProfileIconElement::ScaleFor(float distance) const {
    const float x = std::clamp(distance, -_distance, _distance);
    return (1 - std::abs(x / _distance)) * (SCALE_MAX_VALUE - SCALE_MIN_VALUE) + SCALE_MIN_VALUE;
}

void UIProfileIconElement::UpdateElement(bool force) {
    const engine::Vec2 position = GetNode().WorldRect().Center();
    // Only the element's own position is compared, so a moved centre line needs `force`.
    if (!force && position.x == _lastPosition.x && position.y == _lastPosition.y) return;
    _lastPosition = position;
    const float centre = _centre ? _centre->WorldRect().Center().x : 0;
    _scale = ScaleFor((position.x - centre) / SLOT_WIDTH * SLOT_WORLD_WIDTH);
    const engine::Vec2 size = initialLayoutSize * _scale;
    GetNode().SetSizeDelta(size);
    // The image keeps its margins in proportion to the element.
    if (image) image->GetNode().SetSizeDelta(size - _imageInset * _scale);
    // The threshold is a factor of 1.36; midway between two slots both neighbours have 1.35, so
    // neither calls back.
    if (_scale / SCALE_MAX_VALUE > 0.8f && _onSelect) _onSelect(this);
    if (_layer) {
        if (_scale / SCALE_MAX_VALUE >= 0.7f)
            _layer->SetSortingOrder(SELECTED_SORTING_ORDER);
        else
            _layer->SetOverrideSorting(false);
    }
}
