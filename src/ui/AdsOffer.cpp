/*
 * Shows or hides the rewarded video offer according to the profile's remaining count, and animates
 * its entrance. Setup stores the parts and, with auto start, also applies the visibility and wires
 * the button. Refresh makes the visibility decision for both Setup and PlayAppearAnimation.
 */
#include "ui/AdsOffer.h"

#include "core/ColorUtil.h"
#include "core/Entry.h"
#include "core/IAdsManager.h"
#include "data/Content.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/tween/NodeTweens.h"
#include "engine/tween/Ease.h"
#include "platform/AdsRewardType.h"
#include "ui/SimpleButton.h"
#include "ui/UIServices.h"

void AdsOffer::Setup(SimpleButton* watchButton, engine::Text* titleLabel, engine::Image* adsIcon,
                     bool enableAutoStart) {
    _watchButton = watchButton;
    _titleLabel = titleLabel;
    _adsIcon = adsIcon;
    _enableAutoStart = enableAutoStart;
    // Without auto start only the pointers are stored: the visibility and the button's click are
    // left to the owner.
    if (!_enableAutoStart) return;
    Refresh();
    if (_watchButton)
        _watchButton->Initialize([] {
            UIServices::PlaySound("tap_click");
            if (IAdsManager* ads = Entry::Ads())
                ads->ShowRewardedVideo(static_cast<std::int32_t>(AdsRewardType::COINS));
        });
}

bool AdsOffer::Refresh() {
    const ::Content* content = Entry::Content();
    // Missing content or a missing profile counts as no videos left, so the offer is hidden.
    const bool left = content && content->Profile && content->Profile->RewardedAdsCount > 0;
    GetNode().SetActive(left);
    return left;
}

void AdsOffer::PlayAppearAnimation() {
    if (!Refresh()) return;
    engine::TweenManager& tweens = UIServices::Tweens();
    auto* buttonImage = _watchButton ? _watchButton->GetNode().GetComponent<engine::Image>() : nullptr;
    // Any entry may be null; both loops skip it.
    engine::Graphic* parts[] = {_titleLabel, _adsIcon, buttonImage};
    for (engine::Graphic* part : parts)
        if (part) {
            // Start values are set before the tweens are created, so playing the animation again
            // begins from the same state.
            ColorUtil::SetAlpha(part, 0);
            part->GetNode().SetLocalScale(engine::Vec3{0.4f, 0.4f, 0});
        }
    engine::Node& offer = GetNode();
    offer.SetPivot({0, 0.5f});
    offer.SetLocalScale(engine::Vec3{0, 1, 1});
    engine::TweenScale(tweens, offer, engine::Vec3{1, 1, 1}, 0.4);
    double delay = 0.25;
    for (engine::Graphic* part : parts) {
        if (part) {
            engine::TweenScale(tweens, part->GetNode(), engine::Vec3{1, 1, 1}, 0.15)
                .SetEase(engine::Ease::OutBack)
                .SetDelay(delay);
            engine::TweenAlpha(tweens, *part, 1.0f, 0.15).SetDelay(delay);
        }
        // Grows for a missing part too, so the others keep their times: title at 0.25 s, icon at
        // 0.30 s, button at 0.35 s, the last ending at 0.50 s.
        delay += 0.05;
    }
}
