#pragma once
// Replaces the quest calendar and the quest goals, each when the record carries any.

#include "data/ContentDataParser.h"

class ContentQuestParser : public ContentDataParser {
  public:
    using ContentDataParser::ContentDataParser;
    bool Parse(const ServerContent& data, std::string& error) override;
};
