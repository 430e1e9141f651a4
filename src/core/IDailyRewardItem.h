#pragma once
// One day of the daily-bonus calendar as the shop popup uses it. The day itself (its template,
// registered under TEMPLATE_PATH, and its component) stands with the daily rewards in
// progression/; the shop instantiates the template and reaches the day through this contract.

#include "core/DailyRewardData.h"
#include "core/DailyRewardItemPanelType.h"

class IDailyRewardItem {
  public:
    static constexpr const char* TEMPLATE_PATH = "Prefabs/UI/DailyRewardItem";

    virtual ~IDailyRewardItem() = default;
    virtual void Init(DailyRewardData data, DailyRewardItemPanelType state) = 0;
    virtual void SetState(DailyRewardItemPanelType state) = 0;
    virtual void PlayTakeAnimation() = 0;
    virtual const DailyRewardData& Data() const = 0;
};
