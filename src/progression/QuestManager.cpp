/*
 * Counts play events towards today's quest goals in the profile held by Entry::Content, changing
 * the goals in place and sending the server each increment. GoalIcon stands apart: it is a fixed
 * mapping that reads no state.
 */
#include "progression/QuestManager.h"

#include "core/Entry.h"
#include "data/Content.h"
#include "server/ServerManager.h"

void QuestManager::IncrementGoal(QuestGoalType type, int progress) {
    if (!isInited || progress <= 0) return;
    const ::Content* content = Entry::Content();
    // A null at any link of this chain means there is nothing to count, so the event is dropped
    // without a report.
    if (!content || !content->Profile || !content->Profile->Quest || !content->Profile->Quest->Goals) return;
    ServerManager* server = Entry::Server();
    for (const auto& goal : *content->Profile->Quest->Goals) {
        if (!goal || goal->Type != type || !goal->Active || goal->CurrentProgress >= goal->MaxProgress)
            continue;
        // The sum is widened before the clamp so that a large increment cannot overflow int. With
        // 8 of 10 and a progress of 5, total is 13, 10 is stored, and the server is still sent 5.
        const long long total = static_cast<long long>(goal->CurrentProgress) + progress;
        goal->CurrentProgress =
            static_cast<std::int32_t>(total < goal->MaxProgress ? total : goal->MaxProgress);
        if (server) server->UpdateQuestGoal(goal->Id, progress, {});
    }
}

std::string QuestManager::GoalIcon(QuestGoalType type) {
    switch (type) {
        case QuestGoalType::FindDifferences:
            return "find_differences_icon";
        case QuestGoalType::CompletePictures:
            return "complete_pictures_icon";
        case QuestGoalType::CollectMedals:
            return "collect_medals_icon";
        case QuestGoalType::CollectStars:
            return "collect_stars_icon";
        case QuestGoalType::CompleteLevels:
            return "complete_levels_icon";
        case QuestGoalType::UseHints:
            return "use_hints_icon";
        case QuestGoalType::WatchVideoAds:
            return "watch_video_ads_icon";
        case QuestGoalType::CollectCoins:
            return "collect_coins_icon";
        default:
            return {};
    }
}
