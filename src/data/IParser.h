#pragma once
// The parser contracts. IParser marks a parser; IParserOf<T> parses one kind of server record.
// Parse returns false with `error` set when the record lacks something the parser requires; the
// dispatcher then stops and runs no further parser.

#include <string>

class IParser {
  public:
    virtual ~IParser() = default;
};

template <class T>
class IParserOf : public IParser {
  public:
    virtual bool Parse(const T& data, std::string& error) = 0;
};
