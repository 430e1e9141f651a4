#pragma once
// Replaces the pictures when the record carries any; a damaged picture (no differences) keeps
// its previous record.

#include "data/ContentDataParser.h"

class ContentPictureParser : public ContentDataParser {
  public:
    using ContentDataParser::ContentDataParser;
    bool Parse(const ServerContent& data, std::string& error) override;
};
