#pragma once
// A queued tooltip: shown when its turn in the tooltip queue comes.

class IToolTip {
  public:
    virtual ~IToolTip() = default;
    virtual void Show() = 0;
};
