#pragma once
// The offer of a rewarded video where the player may watch one (the match result after a loss):
// a watch button, a title and an icon, shown only while the profile has videos left today
// (RewardedAdsCount above 0). With _enableAutoStart the offer sets itself up when built; the
// watch button plays "tap_click" and starts a video for coins.
//
// PlayAppearAnimation: hidden without videos left; otherwise the offer grows from the left (pivot
// (0, 0.5), horizontal scale 0 to 1 in 0.4 s) while its parts, transparent and at scale 0.4, come
// in one after another: after 0.25 s the title (scale 1 in 0.15 s out-back, fade in 0.15 s), 0.05 s
// later the icon the same way, 0.05 s later the button.

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class SimpleButton;

class AdsOffer : public engine::Component {
  public:
    void Setup(SimpleButton* watchButton, engine::Text* titleLabel, engine::Image* adsIcon,
               bool enableAutoStart);
    // Shows the offer when videos are left; returns whether it is shown.
    bool Refresh();
    void PlayAppearAnimation();

    SimpleButton* _watchButton = nullptr;
    engine::Text* _titleLabel = nullptr;
    engine::Image* _adsIcon = nullptr;
    bool _enableAutoStart = false;
};
