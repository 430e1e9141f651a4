#pragma once
// Something the back key can close: a window or a popup.

class IClosable {
  public:
    virtual ~IClosable() = default;
    virtual void Close() = 0;
};
