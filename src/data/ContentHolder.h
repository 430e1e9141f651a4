#pragma once
// The base of the parsers: the content root they write into, given at construction (the root
// outlives its parsers: it owns them).

class Content;

class ContentHolder {
  public:
    explicit ContentHolder(Content& data) : Data(data) {}
    virtual ~ContentHolder() = default;
    ContentHolder(const ContentHolder&) = delete;
    ContentHolder& operator=(const ContentHolder&) = delete;

    Content& Data;
};
