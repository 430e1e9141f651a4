#pragma once
// Replaces the balance when the record carries one (its three cost records are then required).

#include "data/ContentDataParser.h"

class ContentBalanceParser : public ContentDataParser {
  public:
    using ContentDataParser::ContentDataParser;
    bool Parse(const ServerContent& data, std::string& error) override;
};
