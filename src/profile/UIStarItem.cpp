/*
 * Wires a star's button to a sound followed by the caller's callback and switches two images, the
 * lit one's active flag being the record IsLit reads back.
 */
#include "profile/UIStarItem.h"

#include "engine/scene/Node.h"
#include "ui/SimpleButton.h"
#include "ui/UIServices.h"

void UIStarItem::Init(std::function<void()> callback, bool fill) {
    if (button)
        button->Initialize([callback = std::move(callback)] {
            UIServices::PlaySound("tap_click");
            if (callback) callback();
        });
    SetStar(fill);
}

void UIStarItem::SetStar(bool fill) {
    if (fillStar) fillStar->SetActive(fill);
    if (emptyStar) emptyStar->SetActive(!fill);
}

bool UIStarItem::IsLit() const {
    return fillStar && fillStar->ActiveSelf();
}
