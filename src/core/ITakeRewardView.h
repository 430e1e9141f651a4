#pragma once
// A screen or popup that hands out a reward with an animation of its own (the quests popup, the
// shop popup, the league screen). The main screen's reward check calls it with the reward's coin
// value and takes the reward from the server once `onComplete` has run.

#include <functional>

class ITakeRewardView {
  public:
    virtual ~ITakeRewardView() = default;
    virtual void TakeRewardAnimation(int rewardAmount, std::function<void()> onComplete) = 0;
};
