#pragma once
// The advertising service's contract: rewarded videos for coins (or energy). Reached through
// Entry::Ads().
//
// Init: once; later calls do nothing. IsReady: initialised, a video loaded and the device online.
// ShowRewardedVideo(type): with a video ready, shows it and grants the reward of `type` when it was
// watched to the end; otherwise tells the player the video is not ready. `type` is an
// AdsRewardType (1 coins, 2 energy); other values show a video at the empty placement.

#include <cstdint>

class IAdsManager {
  public:
    virtual ~IAdsManager() = default;

    virtual void Init() = 0;
    virtual bool IsReady() const = 0;
    virtual void ShowRewardedVideo(std::int32_t type) = 0;
};
