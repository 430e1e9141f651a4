#include "platform/AdsManager.h"

#include "core/Entry.h"
#include "core/IQuestManager.h"
#include "platform/CloudAnalytics.h"
#include "platform/LocalRewardedVideo.h"

AdsManager::AdsManager(LocalRewardedVideo* video, CloudAnalytics* analytics)
    : _video(video), _analytics(analytics) {}

// The video service outlives this object and its handlers hold `this`, so they are removed here.
AdsManager::~AdsManager() {
    if (_video) {
        _video->onShown = {};
        _video->onFinished = {};
        _video->onClosed = {};
        _video->onFailed = {};
        _video->onLoaded = {};
    }
}

void AdsManager::Init() {
    if (isInited) return;
    if (!_video) {
        Entry::Log(LogErrorType::Warning, "Rewarded video: no video service on this device");
        return;
    }
    // A desktop's stand-in has no location check, no ad networks to turn off and no consent to
    // ask for: the mediation's settings end at its key.
    _video->onShown = [this] { Unlock(); };
    _video->onFinished = [this](double, const std::string&) {
        Unlock();
        // Zero means no reward is waiting. Clearing it after the payout keeps a second finish
        // report from paying again.
        if (_pendingType != 0) RewardForAds(static_cast<AdsRewardType>(_pendingType));
        _pendingType = 0;
    };
    _video->onClosed = [this](bool finished) {
        Unlock();
        if (!finished) Entry::Log(LogErrorType::Info, "Rewarded video closed before its end: no reward");
        // After an early close this drops the waiting reward; after a full view it is normally
        // zero already.
        _pendingType = 0;
    };
    _video->onFailed = [this] { Unlock(); };
    _video->onLoaded = [](bool) {};
    _video->Initialize(APPODEAL_API_KEY);
    isInited = true;
}

bool AdsManager::IsReady() const {
    // Without an `online` service the device counts as online.
    const bool online = _services.online ? _services.online() : true;
    return isInited && _video && _video->IsLoaded() && online;
}

void AdsManager::ShowRewardedVideo(std::int32_t type) {
    if (!IsReady()) {
        if (_services.showMessage) _services.showMessage(NOT_READY_KEY, NOT_READY_SECONDS);
        return;
    }
    const std::string placement = GetVideoRewardPlacement(type);
    // Set before Show, because the service may call the handlers from inside it.
    _pendingType = type;
    _video->Show(placement);
    // The service may already have answered (shown): the lock holds until the video ends.
    if (_video->IsShowing() && _services.lockInterface) _services.lockInterface(true);
    if (_analytics) _analytics->LogEvent(STARTED_EVENT, {{"placement", placement}});
}

std::string AdsManager::GetVideoRewardPlacement(std::int32_t type) {
    switch (static_cast<AdsRewardType>(type)) {
        case AdsRewardType::COINS:
            return additionalCurrencyPlacement;
        case AdsRewardType::ENERGY:
            return energyPlacement;
    }
    // An unknown type has an empty placement.
    return {};
}

void AdsManager::RewardForAds(AdsRewardType rewardType) {
    // The daily quests count the video and its coins; they are reached through the entry like
    // every other caller of theirs, so no composition has to remember to connect them.
    if (IQuestManager* quests = Entry::Quests()) {
        quests->IncrementGoal(QuestGoalType::WatchVideoAds, 1);
        quests->IncrementGoal(QuestGoalType::CollectCoins, 3);
    }
    if (_services.takeVideoReward) _services.takeVideoReward(rewardType);
    if (_services.reportAdFinish)
        _services.reportAdFinish(_services.coinsForVideo ? _services.coinsForVideo() : 0);
}

void AdsManager::Unlock() {
    if (_services.lockInterface) _services.lockInterface(false);
}
