/*
 * Builds today's quest from the server record and writes the day statuses and goal progress
 * straight into the content's shared records, which therefore have to be loaded first.
 */
#include "data/ProfileQuestParser.h"

#include <cmath>
#include <limits>

#include "data/Content.h"

namespace {
// The progress truncated toward zero (2.9 is 2), within the range of an int.
std::int32_t Truncate(float progress) {
    // NaN and infinity become 0, as converting them to an integer is undefined.
    if (!std::isfinite(progress)) return 0;
    const double value = std::trunc(static_cast<double>(progress));
    if (value >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
}  // namespace

bool ProfileQuestParser::Parse(const ServerProfile& data, std::string& error) {
    if (!data.quests) return true;
    const ServerProfileQuest& server = *data.quests;
    // Checked before anything is changed, so a failed parse leaves the quest and the calendar as
    // they were.
    if (!server.goals) {
        error = "quests.goals is missing";
        return false;
    }
    auto quest = std::make_shared<ProfileQuestData>();
    quest->CurrentDay = server.current_day;
    quest->Finished = server.finished;
    quest->RemainSeconds = server.remain_seconds;
    quest->Goals = MakeDataList<std::shared_ptr<QuestGoalData>>();
    Data.Profile->Quest = quest;
    // With current day 3, days 1 and 2 become completed, day 3 current (or completed once
    // finished) and day 4 future.
    for (const auto& day : *Data.Quests) {
        if (day->Day < server.current_day) {
            day->Status = QuestStatus::Completed;
        } else if (day->Day == server.current_day) {
            day->Status = server.finished ? QuestStatus::Completed : QuestStatus::Current;
        } else {
            day->Status = QuestStatus::Future;
        }
    }
    for (const ServerProfileQuestGoal& progress : *server.goals) {
        const auto goal = Data.GetQuestGoal(progress.id);
        // A goal id the content doesn't know is left out of the quest without failing the parse.
        if (!goal) continue;
        goal->Active = true;
        goal->CurrentProgress = Truncate(progress.progress);
        quest->Goals->push_back(goal);
    }
    return true;
}
