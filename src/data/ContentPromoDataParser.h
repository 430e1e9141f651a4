#pragma once
// Replaces the promotions (empty when the record has none; each needs its positions).

#include "data/ContentDataParser.h"

class ContentPromoDataParser : public ContentDataParser {
  public:
    using ContentDataParser::ContentDataParser;
    bool Parse(const ServerContent& data, std::string& error) override;
};
