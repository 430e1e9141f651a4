#pragma once
// Replaces the rewards waiting to be taken (each needs its positions).

#include "data/ProfileDataParser.h"

class ProfileRewardParser : public ProfileDataParser {
  public:
    using ProfileDataParser::ProfileDataParser;
    bool Parse(const ServerProfile& data, std::string& error) override;
};
