#pragma once
// Replaces the vanity items (required, with every item's grades and every grade's costs).

#include "data/ContentDataParser.h"

class ContentVanityParser : public ContentDataParser {
  public:
    using ContentDataParser::ContentDataParser;
    bool Parse(const ServerContent& data, std::string& error) override;
};
