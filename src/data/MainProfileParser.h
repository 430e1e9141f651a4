#pragma once
// The profile's own fields: identity, resources, counters, timers, the server clock's deviation
// and the active promotion.

#include <functional>

#include "data/ProfileDataParser.h"

class MainProfileParser : public ProfileDataParser {
  public:
    using ProfileDataParser::ProfileDataParser;
    bool Parse(const ServerProfile& data, std::string& error) override;

  private:
    double _lastServerTime = 0;  // the last server time used for the deviation
};
