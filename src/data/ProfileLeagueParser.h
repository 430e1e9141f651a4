#pragma once
// Replaces the league standing when the profile carries one.

#include "data/ProfileDataParser.h"

class ProfileLeagueParser : public ProfileDataParser {
  public:
    using ProfileDataParser::ProfileDataParser;
    bool Parse(const ServerProfile& data, std::string& error) override;
};
