#pragma once
// Rewarded videos (see core/IAdsManager.h) over the device's rewarded-video service, here the
// desktop's stand-in (LocalRewardedVideo). Reached through Entry::Ads().
//
// ShowRewardedVideo(type), with a video ready: the video plays at GetVideoRewardPlacement(type),
// the interface is locked, and the cloud-analytics event "rewarded_video_started" {"placement"}
// is reported. Watched to the end, the reward of `type` is granted (RewardForAds); closed early,
// nothing is. Whatever the video does next (shown, finished, closed, failed) unlocks the
// interface. Without a video ready (not initialised, none loaded, or the device offline) the
// player reads "ads_is_not_ready" for 5 seconds and nothing is granted.
//
// RewardForAds(type): the quest goals WatchVideoAds + 1 and CollectCoins + 3, the server's video
// reward (the server grants the coins, five videos a day, and answers with the profile), and the
// server analytics event "ad_finish" {placement "", match_id, g_coins = CoinsForVideoReward}.
//
// The services above this floor (the server client, the window manager, tooltips, quests) are
// reached through the Services the application installs; a missing one is skipped.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/IAdsManager.h"
#include "platform/AdsRewardType.h"

class CloudAnalytics;
class LocalRewardedVideo;

class AdsManager : public IAdsManager {
  public:
    // The application's key at the advertising service (48 hexadecimal digits).
    static constexpr const char* APPODEAL_API_KEY = "6f1c9a0d4e2b8a7c3d5e9f10b2a4c6d8e0f1a3b5c7d9e2f4";
    static constexpr const char* additionalCurrencyPlacement = "additionalcurrencyvideo";
    static constexpr const char* energyPlacement = "energyvideo";
    static constexpr const char* NOT_READY_KEY = "ads_is_not_ready";
    static constexpr float NOT_READY_SECONDS = 5;
    static constexpr const char* STARTED_EVENT = "rewarded_video_started";

    struct Services {
        std::function<void(AdsRewardType type)> takeVideoReward;
        std::function<void(std::int32_t coins)> reportAdFinish;
        std::function<void(bool locked)> lockInterface;
        std::function<void(const std::string& localizationKey, float seconds)> showMessage;
        std::function<std::int32_t()> coinsForVideo;
        std::function<bool()> online;
    };

    // `video` and `analytics` (either may be null) must outlive this object.
    AdsManager(LocalRewardedVideo* video, CloudAnalytics* analytics);
    ~AdsManager() override;

    void SetServices(Services services) { _services = std::move(services); }

    void Init() override;
    bool IsReady() const override;
    void ShowRewardedVideo(std::int32_t type) override;
    void ShowRewardedVideo(AdsRewardType type) { ShowRewardedVideo(static_cast<std::int32_t>(type)); }

    static std::string GetVideoRewardPlacement(std::int32_t type);
    void RewardForAds(AdsRewardType rewardType);

    bool isInited = false;

  private:
    void Unlock();

    LocalRewardedVideo* _video;
    CloudAnalytics* _analytics;
    Services _services;
    std::int32_t _pendingType = 0;
};
