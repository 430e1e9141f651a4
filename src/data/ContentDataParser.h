#pragma once
// The base of the parsers of a ServerContent record.

#include "data/ContentHolder.h"
#include "data/IParser.h"
#include "protocol/ServerContent.h"

class ContentDataParser : public ContentHolder, public IParserOf<ServerContent> {
  public:
    using ContentHolder::ContentHolder;
};
