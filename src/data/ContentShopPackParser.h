#pragma once
// Replaces the shop packs when the record carries any, highest discount first.

#include "data/ContentDataParser.h"

class ContentShopPackParser : public ContentDataParser {
  public:
    using ContentDataParser::ContentDataParser;
    bool Parse(const ServerContent& data, std::string& error) override;
};
