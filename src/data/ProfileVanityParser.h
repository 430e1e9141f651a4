#pragma once
// Merges the owned vanity items into the content's items.

#include "data/ProfileDataParser.h"

class ProfileVanityParser : public ProfileDataParser {
  public:
    using ProfileDataParser::ProfileDataParser;
    bool Parse(const ServerProfile& data, std::string& error) override;
};
