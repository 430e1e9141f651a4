#pragma once
// The base of the parsers of a ServerProfile record.

#include "data/ContentHolder.h"
#include "data/IParser.h"
#include "protocol/ServerProfile.h"

class ProfileDataParser : public ContentHolder, public IParserOf<ServerProfile> {
  public:
    using ContentHolder::ContentHolder;
};
