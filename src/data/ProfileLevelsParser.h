#pragma once
// Rebuilds the player's levels from the level map, copying the content's pictures, and asks the
// bundle manager to preload each level.

#include "data/ProfileDataParser.h"

class ProfileLevelsParser : public ProfileDataParser {
  public:
    using ProfileDataParser::ProfileDataParser;
    bool Parse(const ServerProfile& data, std::string& error) override;
};
