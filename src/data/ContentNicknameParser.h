#pragma once
// Loads the nicknames of simulated opponents from the text resource "nickname_database"; ignores
// the server record.

#include "data/ContentDataParser.h"

class ContentNicknameParser : public ContentDataParser {
  public:
    using ContentDataParser::ContentDataParser;
    bool Parse(const ServerContent& data, std::string& error) override;
};
