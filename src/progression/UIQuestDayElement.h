#pragma once
// One day of the quest calendar: "Day N", its coins, and the look of its status (completed,
// today, to come).
//
// The claim animation (the day's reward handed out): after CLAIM_DELAY seconds the Completed look
// appears transparent at 0.75 of its scale, grows to full scale over 0.3 s (overshooting ease-out)
// while it fades in over 0.3 s; when the fade ends every other look is hidden and `onComplete`
// runs. The tweens belong to the look and die with it (and `onComplete` with them).

#include <functional>
#include <memory>
#include <vector>

#include "data/QuestData.h"
#include "engine/scene/Component.h"
#include "progression/QuestDayElementPanel.h"

namespace engine {
class Text;
}

class UIQuestDayElement : public engine::Component {
  public:
    static constexpr double CLAIM_DELAY = 0.5;
    static constexpr double CLAIM_TIME = 0.3;

    void Setup(std::vector<QuestDayElementPanel> panels, std::vector<engine::Text*> dayText,
               std::vector<engine::Text*> rewardCount);
    void Init(std::shared_ptr<::QuestData> data);
    void PlayClaimAnimation(std::function<void()> onComplete);
    bool Shows(QuestStatus status) const;

    std::shared_ptr<::QuestData> QuestData;

  private:
    std::vector<QuestDayElementPanel> _panels;
    std::vector<engine::Text*> _dayText;
    std::vector<engine::Text*> _rewardCount;
};
