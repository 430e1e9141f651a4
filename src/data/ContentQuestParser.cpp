/*
 * Rebuilds the quest calendar and the quest goals as two independent halves. Each is swapped in
 * only when its section has entries, so a record carrying goals alone leaves the calendar
 * untouched, and an empty section cannot clear a list.
 */
#include "data/ContentQuestParser.h"

#include "data/Content.h"

bool ContentQuestParser::Parse(const ServerContent& data, std::string&) {
    if (data.quests && !data.quests->empty()) {
        auto quests = MakeDataList<std::shared_ptr<QuestData>>();
        for (const ServerQuest& server : *data.quests) {
            auto quest = std::make_shared<QuestData>();
            quest->Day = server.day;
            quest->RewardCoins = server.reward;
            // Every quest starts as Future, so replacing the calendar also discards the statuses
            // held by the old records.
            quest->Status = QuestStatus::Future;
            quests->push_back(std::move(quest));
        }
        Data.Quests = std::move(quests);
    }
    if (data.quest_goals && !data.quest_goals->empty()) {
        auto goals = MakeDataList<std::shared_ptr<QuestGoalData>>();
        for (const ServerQuestGoal& server : *data.quest_goals) {
            auto goal = std::make_shared<QuestGoalData>();
            goal->Id = server.id;
            goal->Description = server.description;
            goal->Difficulty = server.difficulty;
            goal->Type = server.type;
            goal->MaxProgress = server.max_count;
            goal->Parameters = server.parameters;
            goals->push_back(std::move(goal));
        }
        Data.QuestGoals = std::move(goals);
    }
    return true;
}
