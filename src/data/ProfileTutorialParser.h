#pragma once
// Replaces the completed tutorial steps and tells the tutorial manager about each.

#include "data/ProfileDataParser.h"

class ProfileTutorialParser : public ProfileDataParser {
  public:
    using ProfileDataParser::ProfileDataParser;
    bool Parse(const ServerProfile& data, std::string& error) override;
};
