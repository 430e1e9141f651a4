#pragma once
// The marker of everything that observes a match component.

class IObserver {
  public:
    virtual ~IObserver() = default;
};
