#pragma once
// One day of the daily-bonus calendar (the shop popup's row of days): its number, its coins and
// one panel per state (taken, available, locked), exactly one of them shown.
//
// - Init hides the take button, keeps the data, writes the coins into every reward text and the
//   day into every day text, and shows the state's panel.
// - PlayTakeAnimation brings the Taken panel in: transparent, at half scale, it grows to full
//   scale in 0.5 s (overshooting ease-out) and fades in over 1 s; when the fade ends every other
//   panel is hidden. Replaying it on a day already taken replays the appearance. Its tweens belong
//   to the panel and die with it.

#include <vector>

#include "core/IDailyRewardItem.h"
#include "engine/scene/Component.h"
#include "progression/DailyRewardItemPanel.h"

namespace engine {
class Text;
}
class SimpleButton;

class UIDailyRewardItem : public engine::Component, public IDailyRewardItem {
  public:
    static constexpr double TAKE_SCALE_TIME = 0.5;
    static constexpr double TAKE_FADE_TIME = 1.0;

    void Setup(std::vector<DailyRewardItemPanel> panels, SimpleButton* takeButton,
               std::vector<engine::Text*> rewardCount, std::vector<engine::Text*> dayTexts);

    void Init(DailyRewardData data, DailyRewardItemPanelType state) override;
    void SetState(DailyRewardItemPanelType state) override;
    void PlayTakeAnimation() override;

    const DailyRewardData& Data() const override { return _data; }
    // True when the panel of `state` is the only one shown (not while the take animation runs).
    bool Shows(DailyRewardItemPanelType state) const;
    engine::Node* Panel(DailyRewardItemPanelType state) const;

  private:
    std::vector<DailyRewardItemPanel> _panels;
    SimpleButton* _takeButton = nullptr;
    std::vector<engine::Text*> _rewardCount;
    std::vector<engine::Text*> _dayTexts;
    DailyRewardData _data;
};
