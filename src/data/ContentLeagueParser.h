#pragma once
// Replaces the league ladder when the record carries any.

#include "data/ContentDataParser.h"

class ContentLeagueParser : public ContentDataParser {
  public:
    using ContentDataParser::ContentDataParser;
    bool Parse(const ServerContent& data, std::string& error) override;
};
