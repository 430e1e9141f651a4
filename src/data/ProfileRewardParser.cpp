/*
 * Converts the server's rewards into new records in a local list that reaches the profile after
 * the last one has passed, so a failure leaves the earlier rewards untouched.
 */
#include "data/ProfileRewardParser.h"

#include "data/Content.h"

bool ProfileRewardParser::Parse(const ServerProfile& data, std::string& error) {
    // An absent list keeps the old rewards, whereas an empty one clears them.
    if (!data.p_rewards) return true;
    auto rewards = MakeDataList<std::shared_ptr<RewardData>>();
    for (std::size_t i = 0; i < data.p_rewards->size(); ++i) {
        const ServerProfileRewards& server = (*data.p_rewards)[i];
        // Empty positions are accepted; missing ones fail the whole parse, with the reward's index
        // counted from 0 in the message.
        if (!server.positions) {
            error = "p_rewards[" + std::to_string(i) + "].positions is missing";
            return false;
        }
        auto reward = std::make_shared<RewardData>();
        reward->Id = server.id;
        reward->Type = static_cast<RewardType>(server.type);
        reward->Positions = MakeDataList<std::shared_ptr<RewardPosition>>();
        for (const ServerProfileRewardPosition& position : *server.positions) {
            auto record = std::make_shared<RewardPosition>();
            record->Type = static_cast<RewardPositionType>(position.type);
            record->Value = position.value;
            record->Parameters = position.parameters;
            reward->Positions->push_back(std::move(record));
        }
        rewards->push_back(std::move(reward));
    }
    Data.Profile->Rewards = std::move(rewards);
    return true;
}
