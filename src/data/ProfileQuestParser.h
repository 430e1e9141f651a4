#pragma once
// Sets today's quest, the calendar's statuses and the progress of today's goals.

#include "data/ProfileDataParser.h"

class ProfileQuestParser : public ProfileDataParser {
  public:
    using ProfileDataParser::ProfileDataParser;
    bool Parse(const ServerProfile& data, std::string& error) override;
};
